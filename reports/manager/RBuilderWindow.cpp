// The "Report Management" window: the report list with its row editor, the
// tool bar with the navigator and the record counter, the grid menu, and the
// window's own events.
#include "reports/manager/RBuilderWindow.h"

#include "reports/exports/ExportData.h"

#include "common/forms/DetailBindings.h"
#include "common/forms/GridRoutines.h"
#include "common/forms/NavigatorBar.h"
#include "common/forms/WindowLayouts.h"

#include "platform/grid/omGridView.h"
#include "platform/ui/omNamed.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using omui::named;

// The steps depend on each other: the navigator made in buildToolBar needs View1 from
// buildOverviewPage, and buildMenu puts btnNew from buildToolBar into the grid menu. sqlReports
// and editReportGroup must exist before the call, because the pages use them without creating
// them.
void TfrmRBuilder::buildWindow()
{
    setWindowTitle(QStringLiteral("Report Management"));
    PageControl1 = named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(buildOverviewPage(), QStringLiteral(" Overview"));
    PageControl1->addTab(buildDataViewPage(), QStringLiteral(" Data View"));
    // Connected after both tabs are in place: adding the first tab to an empty QTabWidget already
    // emits currentChanged, and PageControl1Change compares the page with tabData, which
    // buildDataViewPage has not set by then.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    setCentralWidget(PageControl1);
    buildToolBar();
    buildMenu();
    // The client area is 621 x 520; the tool bar sits above it.
    resize(621, 520 + barMain->sizeHint().height());
}

QWidget *TfrmRBuilder::buildOverviewPage()
{
    tabOverview = named(new QWidget, "tabOverview");
    auto *layout = new QVBoxLayout(tabOverview);
    gridData = named(new QWidget(tabOverview), "gridData");
    auto *grid = new QVBoxLayout(gridData);
    grid->setContentsMargins(0, 0, 0, 0);
    View1 = named(new omgrid::GridTableView(gridData), "View1");
    // Rows are not edited in the grid itself; a double click leads to the Data View page, whose
    // editors are bound to the same query.
    View1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View1->setFindPrompt(QStringLiteral("Enter text to find..."));
    View1->setDataSet(sqlReports);
    View1->gridModel()->setFilterCaseInsensitive(true);
    buildGridColumns();
    View1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt reports this position in viewport coordinates, so it is mapped
    // through the viewport; mapping it through View1 would misplace the menu by the height of the
    // header. The menu pointer is read when the lambda runs, which is why buildMenu can come
    // later.
    connect(View1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { menuReportsManagement->popup(View1->viewport()->mapToGlobal(pos)); });
    connect(View1, &QTreeView::doubleClicked, this, [this] { View1CellDblClick(); });
    // Connected after setDataSet and buildGridColumns, so that a signal raised while they run does
    // not reach the handler: it writes to lbCount, which exists only once buildToolBar has run.
    connect(View1, &omgrid::GridTableView::dataChangedInView, this, [this] { View1FocusedRecordChanged(); });
    grid->addWidget(View1);
    layout->addWidget(gridData);
    return tabOverview;
}

void TfrmRBuilder::buildGridColumns()
{
    omdata::GridModel &model = *View1->gridModel();
    // Returns the column by value, so a caller can still adjust it before addColumn. The column
    // name is "View1" plus the field name: ReportName becomes View1ReportName.
    const auto column = [](const char *field, const char *caption, int width, bool visible) {
        omdata::GridColumn c;
        c.name = QStringLiteral("View1") + QLatin1String(field);
        c.fieldName = QLatin1String(field);
        c.caption = QLatin1String(caption);
        c.width = width;
        c.visible = visible;
        return c;
    };
    omdata::GridColumn name = column("ReportName", "", 285, true);
    name.filterOperator = omdata::FilterOperator::Contains;
    // Sort place 0 with ascending order starts the list sorted by report name; the other columns
    // are given no sort place here.
    name.sortIndex = 0;
    name.sortOrder = Qt::AscendingOrder;
    model.addColumn(name);
    model.addColumn(column("ReportGroup", "", 137, true));
    model.addColumn(column("EmailList", "", 217, true));
    model.addColumn(column("HasEmails", "", 100, false));
    model.addColumn(column("RecordNumber", "", 100, false));
    model.addColumn(column("fdDef", "FD Def", 100, false));
}

QWidget *TfrmRBuilder::buildDataViewPage()
{
    tabData = named(new QWidget, "tabData");
    auto *form = new QFormLayout(tabData);
    editReportName = named(new QLineEdit(tabData), "editReportName");
    // Unlike the other editors, the group box already exists at this point and is only moved onto
    // the page, so that whatever was done to it earlier is kept.
    editReportGroup->setParent(tabData);
    editConverted = named(new QComboBox(tabData), "editConverted");
    // The first text is what the user sees, the second is the item's data: "Yes" carries "Y" and
    // "No" carries "N".
    editConverted->addItem(QStringLiteral("Yes"), QStringLiteral("Y"));
    editConverted->addItem(QStringLiteral("No"), QStringLiteral("N"));
    editEmailList = named(new QPlainTextEdit(tabData), "editEmailList");
    auto *emailCaption = new QLabel(QStringLiteral("Email List\n(each on a\nseparate line)"), tabData);
    form->addRow(QStringLiteral("Report Name"), editReportName);
    form->addRow(QStringLiteral("Report Group"), editReportGroup);
    form->addRow(QStringLiteral("Converted"), editConverted);
    form->addRow(emailCaption, editEmailList);

    // The bindings are made last because each one needs its finished editor. They work on
    // sqlReports, the query View1 also shows, so list and row editor share one set of rows. The
    // window is passed as the parent.
    FBindings = new DetailBindings(sqlReports, this);
    FBindings->bind(editReportName, QStringLiteral("ReportName"));
    FBindings->bindPickList(editReportGroup, QStringLiteral("ReportGroup"));
    FBindings->bindPickList(editConverted, QStringLiteral("Converted"));
    FBindings->bind(editEmailList, QStringLiteral("EmailList"));
    return tabData;
}

void TfrmRBuilder::buildToolBar()
{
    barMain = named(new QToolBar(QStringLiteral("Main"), this), "barMain");
    barMain->setMovable(false);
    barMain->setFloatable(false);
    barMain->toggleViewAction()->setEnabled(false);  // not customizable
    addToolBar(Qt::TopToolBarArea, barMain);

    navData = named(new NavigatorBar(View1, barMain), "navData");
    navData->addCustomButton(QStringLiteral("Search"), QStringLiteral("Search data"));
    // The answer decides whether the navigator carries on with its own action for the button;
    // false means the click has been dealt with here.
    navData->onButtonClick = [this](int index) { return navDataButtonsButtonClick(index); };
    barMain->addWidget(navData);
    lbCount = named(new QLabel(QStringLiteral("0 Records"), barMain), "lbCount");
    // A fixed width keeps the actions to the right of the counter in place when its text grows or
    // shrinks.
    lbCount->setFixedWidth(86);
    barMain->addWidget(lbCount);
    btnNew = named(barMain->addAction(QStringLiteral("New Report")), "btnNew");
    btnHelp = named(barMain->addAction(QStringLiteral("Help")), "btnHelp");
    dxBarButton3 = named(barMain->addAction(QStringLiteral("Close")), "dxBarButton3");
    connect(btnNew, &QAction::triggered, this, &TfrmRBuilder::btnNewClick);
    connect(btnHelp, &QAction::triggered, this, &TfrmRBuilder::btnHelpClick);
    connect(dxBarButton3, &QAction::triggered, this, &TfrmRBuilder::dxBarButton3Click);
}

void TfrmRBuilder::buildMenu()
{
    menuReportsManagement = named(new QMenu(this), "menuReportsManagement");
    // Makes one action owned by the window and wires it to a member function without arguments;
    // the checked flag that triggered carries is dropped. The action appears nowhere until it is
    // added to a menu or bar.
    const auto item = [this](const char *name, const char *caption, void (TfrmRBuilder::*handler)()) {
        auto *action = named(new QAction(QLatin1String(caption), this), name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    btnFilter = item("btnFilter", "Filter", &TfrmRBuilder::btnFilterClick);
    dxBarButton5 = item("dxBarButton5", "Delete Report", &TfrmRBuilder::dxBarButton5Click);
    ExportToFileMenu2 =
        item("ExportToFileMenu2", "Export Selected Report to File", &TfrmRBuilder::ExportToFileMenu2Click);
    ExportAllReportsToFile1 = item("ExportAllReportsToFile1", "Export All Reports to Single File",
                                   &TfrmRBuilder::ExportAllReportsToFile1Click);
    ExportAllReportsToSeperateFiles1 = item("ExportAllReportsToSeperateFiles1", "Export All Reports to Separate Files",
                                            &TfrmRBuilder::ExportAllReportsToSeperateFiles1Click);
    ExportAllWorkOrderReports1 = item("ExportAllWorkOrderReports1", "Export All WO Reports to File",
                                      &TfrmRBuilder::ExportAllWorkOrderReports1Click);
    ExportAllPurchaseOrderReports1 = item("ExportAllPurchaseOrderReports1", "Export All PO Reports to File",
                                          &TfrmRBuilder::ExportAllPurchaseOrderReports1Click);
    ImportFromFileMenu2 =
        item("ImportFromFileMenu2", "Import Report(s) from File", &TfrmRBuilder::ImportFromFileMenu2Click);
    btnUnconvert = item("btnUnconvert", "Set All Reports to Unconverted", &TfrmRBuilder::btnUnconvertClick);
    dxBarButton4 = item("dxBarButton4", "Convert Report to Latest Version", &TfrmRBuilder::dxBarButton4Click);
    dxBarButton1 = item("dxBarButton1", "Export Grid Data", &TfrmRBuilder::dxBarButton1Click);
    dxBarButton2 = item("dxBarButton2", "Reset Grid Layout", &TfrmRBuilder::dxBarButton2Click);
    btnExportAll = item("btnExportAll", "Export All", &TfrmRBuilder::btnExportAllClick);
    btnSearch = item("btnSearch", "Search", &TfrmRBuilder::btnSearchClick);
    btnPrint = item("btnPrint", "Print Report", &TfrmRBuilder::btnPrintClick);
    btnPrint->setShortcut(QKeySequence::Print);
    // The print action is in no menu or bar, and Qt honours a shortcut only for an action that
    // belongs to a widget. Adding it to the window is what makes the print key work.
    addAction(btnPrint);
    menuReportsManagement->addAction(btnFilter);
    menuReportsManagement->addSeparator();
    // btnNew is the same action object as on the tool bar, so enabling or disabling it takes
    // effect in both places.
    menuReportsManagement->addActions({btnNew, dxBarButton5});
    menuReportsManagement->addSeparator();
    menuReportsManagement->addActions({ExportToFileMenu2, ExportAllReportsToFile1, ExportAllReportsToSeperateFiles1,
                                       ExportAllWorkOrderReports1, ExportAllPurchaseOrderReports1});
    menuReportsManagement->addSeparator();
    menuReportsManagement->addAction(ImportFromFileMenu2);
    menuReportsManagement->addSeparator();
    menuReportsManagement->addActions({btnUnconvert, dxBarButton4});
    menuReportsManagement->addSeparator();
    menuReportsManagement->addActions({dxBarButton1, dxBarButton2});
}

// ---- hooks of the report list's events -------------------------------------------

void TfrmRBuilder::showDataView()
{
    // A real change of page emits currentChanged, so PageControl1Change runs as part of this call.
    PageControl1->setCurrentWidget(tabData);
}

void TfrmRBuilder::focusReportNameEditor()
{
    // Qt gives focus to a hidden editor only once it becomes visible, so the Data View page has to
    // be in front for this to take effect at once.
    editReportName->setFocus();
}

bool TfrmRBuilder::focusedRowIsGroup() const
{
    return View1->focusedRowIsGroup();
}

// ---- window events ---------------------------------------------------------------------

// Over the window the user was in (the main window, which opens this one),
// or the middle of the screen.
void TfrmRBuilder::centreOnOpeningWindow()
{
    const QWidget *opener = QApplication::activeWindow();
    // This window itself does not count as the opener, since centring it on itself would leave it
    // where it is. With no opener the screen's usable area is taken, and with no screen either the
    // invalid empty rectangle makes the window stay put.
    const QRect around = opener && opener != this ? opener->frameGeometry()
                         : screen()               ? screen()->availableGeometry()
                                                  : QRect();
    // Subtracting half the window's own size turns the centre into a top left corner. For an area
    // of 1000 x 800 at 0,0 and a window of 621 x 560, the centres are 499,399 and 310,279, so the
    // window moves to 189,120.
    if (around.isValid())
        move(around.center() - rect().center());
}

void TfrmRBuilder::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Centring happens on the first show only; later shows keep the place the user gave the
    // window.
    if (!FShownOnce) {
        FShownOnce = true;
        centreOnOpeningWindow();
    }
    // Checked again on each show because RunHelp is a public member that the owner may set after
    // construction.
    btnHelp->setEnabled(bool(RunHelp));
    PageControl1->setCurrentWidget(tabOverview);
}

void TfrmRBuilder::closeEvent(QCloseEvent *event)
{
    // Layouts is not owned and may be null, in which case nothing is stored and the window still
    // closes.
    if (Layouts)
        Layouts->save(this, vAppInfo, FSearchPanels);
    QMainWindow::closeEvent(event);
}

void TfrmRBuilder::PageControl1Change()
{
    // Entering the Data View page needs a record for its editors, so a focused group row in the
    // list is expanded first. Going back to the list needs no such step.
    if (PageControl1->currentWidget() == tabData)
        ExpandFocusedGroupRow(View1);
}

void TfrmRBuilder::View1CellDblClick()
{
    PageControl1->setCurrentWidget(tabData);
}

void TfrmRBuilder::View1FocusedRecordChanged()
{
    UpdateRecordCounter(View1, lbCount);
}

// Answers the navigator: true lets it perform the button's own action, false stops it. Filter and
// Search bring the Overview page forward because the filter row and the find panel belong to the
// grid there.
bool TfrmRBuilder::navDataButtonsButtonClick(int buttonIndex)
{
    if (buttonIndex == FilterButtonIndex) {
        PageControl1->setCurrentWidget(tabOverview);
        // The result is turned round: when ToggleFilterRow returns true the navigator gets false
        // and leaves the click alone.
        return !ToggleFilterRow(View1, buttonIndex);
    }
    if (buttonIndex == NavigatorBar::Custom) {
        btnSearchClick();
        return false;
    }
    // Reports are deleted from the Data View page only.
    return buttonIndex != NavigatorBar::Delete || PageControl1->currentWidget() == tabData;
}

// ---- commands -----------------------------------------------------------------------------

void TfrmRBuilder::btnFilterClick()
{
    ToggleFilterRow(View1, FilterButtonIndex);
}

void TfrmRBuilder::btnSearchClick()
{
    // Must be worked out before the page is switched, or the first test could no longer succeed.
    // From the Data View page the panel is shown even if it was already open; on the Overview page
    // an open panel is closed and a closed one opened.
    const bool show = PageControl1->currentWidget() != tabOverview || !View1->findPanelVisible();
    PageControl1->setCurrentWidget(tabOverview);
    View1->setFindPanelVisible(show);
}

void TfrmRBuilder::dxBarButton1Click()
{
    ShowExportDataDialog(View1, FDefaults);
}

void TfrmRBuilder::dxBarButton2Click()
{
    if (Layouts)
        Layouts->reset(this, View1, true);
}

void TfrmRBuilder::btnHelpClick()
{
    // Tested here as well as in showEvent, since the button's state dates from the last show and
    // calling an empty std::function throws.
    if (RunHelp)
        RunHelp(QStringLiteral("ReportsSetup"));
}

void TfrmRBuilder::dxBarButton3Click()
{
    // close goes through closeEvent, so the layout is saved just as with the window's own close
    // button.
    close();
}

// The main window's controls: status bar, the overview page with status
// list, date range and request grid, the detail page, menus and navigator.
#include "request/mainwindow/MainWindow.h"

#include "reports/manager/RBuilderWindow.h"
#include "request/base/FittedLineEdit.h"
#include "request/base/NoteLinks.h"
#include "request/data/RequestDataModule.h"
#include "request/mainwindow/MainWindowLog.h"
#include "request/mainwindow/MainWindowLookups.h"
#include "request/mainwindow/RequestStatusActions.h"
#include "request/mainwindow/StatusImages.h"
#include "request/notes/NotesSpelling.h"

#include "common/forms/AppInfo.h"
#include "common/forms/DetailBindings.h"
#include "common/forms/NavigatorBar.h"
#include "common/forms/NullableDateEdit.h"
#include "common/omGlobals.h"

#include "platform/data/omField.h"
#include "platform/htmledit/omHtmlEditor.h"
#include "platform/ui/omNamed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcMainWindow, "om.request.window")

QPointer<TfrmOpen> frmOpen;

using omui::named;

namespace {

// A panel of the status bar: it takes its share of the bar, so the bar
// never holds the window wide, and shortens its text with "..." when the
// share is narrower than the text (the whole text is its hint).
class StatusPanel final : public QLabel {
public:
    explicit StatusPanel(const QString &text, QWidget *parent) : QLabel(text, parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // A label's own minimum would be as wide as its text; a width of 0 lets the panel shrink below
    // that, while the height still follows the font.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // Answers the tooltip event itself instead of storing a tooltip, so the hint is the label's
    // text at the moment of hovering and needs no update when the text changes.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip) {
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text(), this);
            return true;
        }
        return QLabel::event(e);
    }
    // Draws the text in place of QLabel. It is shortened anew at each paint and the stored text
    // stays whole, so it reappears in full when the window is widened.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, area.width()), foregroundRole());
    }
};

}  // namespace

// Builds what needs no data: status bar, both pages, menus and the spelling helper. The grid's
// dataset, the navigator and the field bindings follow in AttachDataModule, which finds several of
// these widgets by object name.
TfrmOpen::TfrmOpen(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmOpen"));
    setWindowTitle(ApplicationTitle);
    resize(1100, 700);
    frmOpen = this;

    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    const std::array<std::pair<int, const char *>, 5> panels{
        {{170, "Version:"}, {225, "Server:"}, {225, "Database:"}, {150, "User:"}, {125, "Theme:"}}};
    // Each panel's share of the bar follows its designed width.
    for (size_t i = 0; i < panels.size(); ++i) {
        StatusPanels[i] = new StatusPanel(QLatin1String(panels[i].second), StatusBar1);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // The second argument of addWidget is a stretch factor, not a width. The five add up to
        // 895, so with 1100 pixels to share out the version panel gets 170/895 of them, about 209,
        // and the server panel 225/895, about 277.
        StatusBar1->addWidget(StatusPanels[i], panels[i].first);
    }
    setStatusBar(StatusBar1);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // Both pages are added before the signal is connected, so the first page becoming current as
    // it is added does not run the check of a page change. FPreviousPage starts at 0, which is the
    // overview.
    tabOverview = buildOverviewPage();
    tabData = buildDetailPage();
    PageControl1->addTab(tabOverview, QStringLiteral(" Overview"));
    PageControl1->addTab(tabData, QStringLiteral(" Request"));
    setCentralWidget(PageControl1);
    // QTabWidget reports a change only after making it, so the handler undoes it, asks, and then
    // makes it again. From page 0 to page 1: the call comes with 1, page 0 is put back and
    // PageControl1Changing(1) is asked. On true page 1 is shown, FPreviousPage becomes 1 and
    // PageControl1Change(1) runs; on false page 0 stays.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == FPreviousPage)
            return;
        // The old page stays in view while the change is checked, so a
        // refusal's message shows over the page being kept.
        const auto showPage = [this](int page) {
            // Without the blocker each switch made here would raise currentChanged and enter this
            // handler again.
            const QSignalBlocker block(PageControl1);
            PageControl1->setCurrentIndex(page);
        };
        showPage(FPreviousPage);
        if (!PageControl1Changing(index))
            return;
        showPage(index);
        // Stored before PageControl1Change runs, so a page change started from there is compared
        // with the page now shown and not with the one just left.
        FPreviousPage = index;
        PageControl1Change(index);
    });
    buildMenus();
    Spelling = new NotesSpelling(this);
}

TfrmOpen::~TfrmOpen()
{
    // The report manager works on the data module's connections: it goes
    // first.
    delete frmRBuilder.data();
    // AttachDataModule gave the data module a pointer to this window; it is taken back here,
    // before the window's parts are destroyed.
    if (DataModule1)
        DataModule1->setWindow(nullptr);
    // The unit box reports its list closing when the window hides its
    // children on the way out, after this window's own part is gone.
    editUnit->onCloseUp = nullptr;
    editUnit->onDropDown = nullptr;
}

// ---- construction of the window ------------------------------------------------

QWidget *TfrmOpen::buildOverviewPage()
{
    // The page is made without a parent; QTabWidget takes ownership when the constructor adds it
    // as a tab. The same holds for the detail page.
    auto *page = named(new QWidget, "tabOverview");
    auto *layout = new QHBoxLayout(page);

    auto *left = new QVBoxLayout;
    listStatus = named(new QListWidget(page), "listStatus");
    listStatus->setIconSize(QSize(16, 16));
    for (const auto &[caption, image] : kStatusListItems)
        listStatus->addItem(new QListWidgetItem(StatusImage(image), caption));
    listStatus->setSelectionMode(QAbstractItemView::SingleSelection);
    listStatus->setMaximumWidth(160);
    // currentItemChanged covers a selection by keyboard or by code but is silent when the current
    // item is clicked again, which itemClicked reports. A click on another item raises both, the
    // change first. The change can also come with a null item, when the list loses its current
    // one.
    connect(listStatus, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { listStatusChange(item); });
    connect(listStatus, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { listStatusClick(item); });
    btnWorkOrder = named(new QPushButton(QStringLiteral("Work Order"), page), "btnWorkOrder");
    left->addWidget(listStatus, 1);
    left->addWidget(btnWorkOrder);
    layout->addLayout(left);

    auto *right = new QVBoxLayout;
    panelSearch = named(new QWidget(page), "panelSearch");
    auto *search = new QHBoxLayout(panelSearch);
    editFromDate = named(new QDateEdit(panelSearch), "editFromDate");
    editThruDate = named(new QDateEdit(panelSearch), "editThruDate");
    for (QDateEdit *e : {editFromDate, editThruDate}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(FormatSettings.ShortDateFormat);
    }
    btnRunSearch = named(new QPushButton(QStringLiteral("Search"), panelSearch), "btnRunSearch");
    connect(btnRunSearch, &QPushButton::clicked, this, &TfrmOpen::btnRunSearchClick);
    search->addWidget(new QLabel(QStringLiteral("From Date"), panelSearch));
    search->addWidget(editFromDate);
    search->addWidget(new QLabel(QStringLiteral("Thru Date"), panelSearch));
    search->addWidget(editThruDate);
    search->addWidget(btnRunSearch);
    search->addStretch();
    right->addWidget(panelSearch);

    gridData = named(new QWidget(page), "gridData");
    auto *grid = new QVBoxLayout(gridData);
    grid->setContentsMargins(0, 0, 0, 0);
    View1 = named(new omgrid::GridTableView(gridData), "View1");
    View1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    View1->setFindPrompt(QStringLiteral("Enter text to find..."));
    connect(View1, &QTreeView::doubleClicked, this, [this] { gridDataDblClick(); });
    connect(View1, &omgrid::GridTableView::dataChangedInView, this, &TfrmOpen::View1DataChanged);
    grid->addWidget(View1);
    right->addWidget(gridData, 1);
    layout->addLayout(right, 1);
    return page;
}

QWidget *TfrmOpen::buildDetailPage()
{
    auto *page = named(new QWidget, "tabData");
    auto *form = new QFormLayout(page);
    const auto combo = [page](const char *name) { return named<QComboBox>(new LookupComboBox(page), name); };
    const auto shownOnly = [page](const char *name) {
        auto *edit = named(new QLineEdit(page), name);
        edit->setReadOnly(true);
        return edit;
    };
    // The boxes for request number, request date and requester name are kept only in local
    // variables. AttachDataModule finds them again by object name to bind them, so a name changed
    // here must be changed there too.
    auto *requestNumber = shownOnly("editRequestNumber");
    // As wide as the longest stamp, at whatever font size the user chose.
    auto *dateRequested =
        named<QLineEdit>(new FittedLineEdit({omdata::variantText(QDateTime(QDate(2026, 12, 28), QTime(0, 58, 58))),
                                             omdata::variantText(QDateTime(QDate(2026, 12, 28), QTime(12, 58, 58)))},
                                            page),
                         "editDateRequested");
    dateRequested->setReadOnly(true);
    editStatus = named(new StatusImageBox(page), "editStatus");
    auto *requesterName = shownOnly("editRequesterName");
    editRequestor = combo("editRequestor");
    editUnit = named(new UnitLookupCombo(page), "editUnit");
    editService = combo("editService");
    editPriority = named<QComboBox>(new omlookup::LookupCombo(page), "editPriority");
    editReference = named<QComboBox>(new omlookup::LookupCombo(page), "editReference");
    editCostCenter = combo("editCostCenter");
    editDateDesired = named(new NullableDateEdit(page), "editDateDesired");
    auto *notesPanel = named(new QWidget(page), "notesPanel");
    auto *notesLayout = new QVBoxLayout(notesPanel);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->setSpacing(0);
    DBHtmlNotes = named<QTextEdit>(new omhtml::HtmlEditor(notesPanel), "DBHtmlNotes");
    notesLayout->addWidget(DBHtmlNotes);
    // In a scroll area the mouse events go to the viewport and not to the editor itself, so the
    // filter that looks for a Ctrl+click is installed there; eventFilter compares with the same
    // object.
    DBHtmlNotes->viewport()->installEventFilter(this);
    DBHtmlNotes->setToolTip(QStringLiteral("Ctrl+click a link to open it."));
    btnChange = named(new QPushButton(QStringLiteral("Change Status"), page), "btnChange");
    btnChange->hide();  // shown for a request whose status the requester may still change

    lMgmtOfChange = named(new QLabel(QStringLiteral("Mgmt Of Change"), page), "lMgmtOfChange");
    cbMgmtOfChange = named(new QCheckBox(page), "cbMgmtOfChange");
    arrowMgmtOfChange = named(new QLabel(QStringLiteral("\u2190"), page), "arrowMgmtOfChange");
    stMgmtOfChg =
        named(new QLabel(QStringLiteral("Check box if request is not for a repair or direct replacement."), page),
              "stMgmtOfChg");
    auto *mgmt = new QHBoxLayout;
    mgmt->addWidget(cbMgmtOfChange);
    mgmt->addWidget(arrowMgmtOfChange);
    mgmt->addWidget(stMgmtOfChg, 1);

    auto *request = new QHBoxLayout;
    request->addWidget(requestNumber);
    request->addWidget(new QLabel(QStringLiteral("Date Requested"), page));
    request->addWidget(dateRequested);
    request->addWidget(new QLabel(QStringLiteral("Status"), page));
    request->addWidget(editStatus, 1);
    form->addRow(QStringLiteral("Request Number"), request);
    form->addRow(QStringLiteral("Requester"), requesterName);
    form->addRow(QStringLiteral("Sub Requester"), editRequestor);
    form->addRow(QStringLiteral("Unit"), editUnit);
    form->addRow(QStringLiteral("Service"), editService);
    form->addRow(QStringLiteral("Priority"), editPriority);
    form->addRow(QStringLiteral("Date Desired"), editDateDesired);
    form->addRow(QStringLiteral("Reference"), editReference);
    form->addRow(QStringLiteral("Cost Center"), editCostCenter);
    form->addRow(lMgmtOfChange, mgmt);
    form->addRow(QStringLiteral("Notes"), notesPanel);
    form->addRow(QString(), btnChange);
    // The row starts hidden, its caption and the three widgets beside it one by one. The casts
    // give the list a common element type.
    for (QWidget *w : {static_cast<QWidget *>(lMgmtOfChange), static_cast<QWidget *>(cbMgmtOfChange),
                       static_cast<QWidget *>(arrowMgmtOfChange), static_cast<QWidget *>(stMgmtOfChg)})
        w->setVisible(false);
    return page;
}

// Creates the menus, the commands and the main tool bar, and calls buildCommands last, when these
// exist. Some actions get only the window as parent here and enter the grid's menu later, in
// AttachDataModule.
void TfrmOpen::buildMenus()
{
    // Every item's hint is its caption.
    const auto item = [](QWidget *menu, const char *name, const char *caption) {
        auto *action = new QAction(QLatin1String(caption), menu);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(action->text());
        action->setStatusTip(action->text());
        menu->addAction(action);
        return action;
    };
    const auto submenu = [this](const char *name, const char *caption) {
        QMenu *menu = named(menuBar()->addMenu(QLatin1String(caption)), name);
        // A QMenu does not show its actions' tooltips unless told to, so without this the hints
        // set by item would not pop up over the entries.
        menu->setToolTipsVisible(true);
        menu->menuAction()->setToolTip(menu->title());
        return menu;
    };

    // Printing waits for the report manager, which the start-up creates.
    dxBarSubItem1 = submenu("dxBarSubItem1", "Print Options");
    dxBarSubItem1->setEnabled(false);
    btnPrintRequest = item(dxBarSubItem1, "btnPrintRequest", "Print Request");
    btnPrintList = item(dxBarSubItem1, "btnPrintList", "Print List");

    btnEmailOptions = submenu("btnEmailOptions", "Email Options");
    btnEmailRequest = item(btnEmailOptions, "btnEmailRequest", "Email Request to Recipients");
    btnViewRecipients = item(btnEmailOptions, "btnViewRecipients", "View Email Recipient List");
    btnEmailTest = item(btnEmailOptions, "btnEmailTest", "Email Test");

    btnSetup = submenu("btnSetup", "Setup");
    btnChangeRequester = item(btnSetup, "btnChangeRequester", "Change Requester");
    btnViewAll = item(btnSetup, "btnViewAll", "View All Requests");
    btnViewAll->setVisible(false);
    dxBarButton5 = item(btnSetup, "dxBarButton5", "Set Units Lookup List");
    btnRefreshLookupLists = item(btnSetup, "btnRefreshLookupLists", "Refresh Lookup Tables");
    btnAppProperties = item(btnSetup, "btnAppProperties", "Application Preferences");
    btnConnectionInfo = item(btnSetup, "btnConnectionInfo", "View Connection Info");
    btnAbout = item(btnSetup, "btnAbout", "About OrvaneRequest");

    btnHelp = item(menuBar(), "btnHelp", "Help");
    btnExit = item(menuBar(), "btnExit", "Exit");
    GetHelp = named(new QAction(QStringLiteral("Get Help"), this), "GetHelp");
    GetHelp->setShortcut(QKeySequence(Qt::Key_F1));
    // A shortcut works only while its action belongs to a widget. This one is put in no menu here,
    // so it is added to the window itself.
    addAction(GetHelp);

    // Items of the request grid's menu.
    dxBarButton8 = named(new QAction(QStringLiteral("View Work Order Info"), this), "dxBarButton8");
    btnFilter = named(new QAction(QStringLiteral("Filter Requests"), this), "btnFilter");
    btnFilter->setToolTip(QStringLiteral("Filter data"));
    btnFind = named(new QAction(QStringLiteral("Find Requests"), this), "btnFind");

    QToolBar *bar = named(addToolBar(QStringLiteral("Main")), "barMain");
    btnSearch = named(bar->addAction(QStringLiteral("Search Date Range")), "btnSearch");
    btnSearch->setToolTip(QStringLiteral("Show / hide search options"));
    lbCount = named(new QLabel(QStringLiteral("0 Records"), bar), "lbCount");
    lbSendingEmail = named(new QLabel(QStringLiteral("Sending Email..."), bar), "lbSendingEmail");
    // The navigator needs the request dataset; it joins the bar once the data
    // module exists (AttachDataModule).
    navData = nullptr;
    bar->addSeparator();
    bar->addWidget(lbCount);
    bar->addSeparator();
    // addWidget returns the action that stands for the label in the bar. It is kept because a tool
    // bar shows and hides its widgets through that action, as setSendingEmailVisible does.
    FSendingEmail = bar->addWidget(lbSendingEmail);
    buildCommands();
}

// Connects the built window to the data module. DataModule1 must exist, since it is dereferenced
// at once, and buildMenus must have run, since its bar, mail menu and grid commands are used here.
// A second call would create another navigator and another set of bindings.
void TfrmOpen::AttachDataModule()
{
    TDataModule1 &dm = *DataModule1;
    dm.setWindow(this);
    omdata::Query *requests = dm.sqlRequests;

    View1->setDataSet(requests);
    buildGridColumns();

    navData = new NavigatorBar(View1, this);
    navData->setObjectName(QStringLiteral("navData"));
    navData->addCustomButton(QStringLiteral("Search"), QStringLiteral("Search"));
    navData->onButtonClick = [this](int index) { return navDataButtonsButtonClick(index); };
    if (auto *bar = findChild<QToolBar *>(QStringLiteral("barMain")))
        bar->insertWidget(bar->actions().value(0), navData);

    AttachLookupLists();
    // The grid's menu carries the status actions and the mail commands.
    BuildStatusMenus(*this);
    // The menu is looked up by object name after BuildStatusMenus has run; when none is found the
    // commands are left out without an error. btnSearch and the mail submenu are the same objects
    // as on the main bar and the menu bar, so disabling one acts in both places.
    if (auto *gridMenu = findChild<QMenu *>(QStringLiteral("menuPopup"))) {
        gridMenu->addAction(dxBarButton8);
        gridMenu->addSeparator();
        gridMenu->addActions({btnSearch, btnFilter, btnFind});
        gridMenu->addSeparator();
        gridMenu->addMenu(btnEmailOptions);
    }

    // Each call pairs one editor with a field of the request query by name, so a renamed field
    // must be changed here and, where it has a column, in buildGridColumns. ServiceNotes and
    // MgmtOfChange have no column there.
    FBindings = new DetailBindings(requests, this);
    FBindings->bind(findChild<QLineEdit *>(QStringLiteral("editRequestNumber")), QStringLiteral("RecordNumber"));
    FBindings->bind(findChild<QLineEdit *>(QStringLiteral("editDateRequested")), QStringLiteral("DateRequested"));
    FBindings->bindChoice(editStatus, QStringLiteral("Status"));
    FBindings->bind(findChild<QLineEdit *>(QStringLiteral("editRequesterName")), QStringLiteral("Requester"));
    FBindings->bind(editRequestor, QStringLiteral("SubRequester"));
    FBindings->bind(editUnit, QStringLiteral("UnitName"));
    FBindings->bind(editService, QStringLiteral("Service"));
    FBindings->bind(editPriority, QStringLiteral("Priority"));
    FBindings->bind(editDateDesired, QStringLiteral("DateDesired"));
    FBindings->bind(editReference, QStringLiteral("Reference"));
    FBindings->bind(editCostCenter, QStringLiteral("CostCenter"));
    FBindings->bind(DBHtmlNotes, QStringLiteral("ServiceNotes"));
    FBindings->bind(cbMgmtOfChange, QStringLiteral("MgmtOfChange"));
    AttachNotes();
}

// Adds the grid's columns in a fixed order: first the visible ones, then those of the hidden list,
// which are in the model with visible set to false. Clearing the model first lets a repeated call
// replace the columns instead of doubling them.
void TfrmOpen::buildGridColumns()
{
    omdata::GridModel &model = *View1->gridModel();
    model.clearColumns();
    // Fills the common part of a column. The name is the field name after "View1", so UnitName
    // becomes View1UnitName, and RequestGridLookup is asked with each field name.
    const auto column = [](const char *field, const char *caption, bool visible = true) {
        omdata::GridColumn c;
        c.name = QStringLiteral("View1") + QLatin1String(field);
        c.fieldName = QLatin1String(field);
        c.caption = QLatin1String(caption);
        c.visible = visible;
        c.lookup = RequestGridLookup(c.fieldName);
        return c;
    };
    omdata::GridColumn reply = column("ReviewerChanged", "Reply");
    // This column shows pictures instead of the value. They are keyed by the value as text: "1"
    // gives the marker, "0" the transparent picture.
    reply.kind = omdata::ColumnKind::Image;
    reply.width = 40;
    reply.images.insert(QStringLiteral("1"), StatusImage(12));
    QPixmap plain(16, 16);  // keeps every row as tall as one with the marker
    plain.fill(Qt::transparent);
    reply.images.insert(QStringLiteral("0"), QIcon(plain));
    model.addColumn(reply);
    model.addColumn(column("UnitName", ""));
    model.addColumn(column("Service", ""));
    model.addColumn(column("Requester", ""));
    omdata::GridColumn requested = column("DateRequested", "Date Requested");
    // Of the columns set up here, only the request date is given a sort index.
    requested.sortIndex = 0;
    requested.width = 140;
    model.addColumn(requested);
    omdata::GridColumn desired = column("DateDesired", "Date Desired");
    desired.width = 140;
    model.addColumn(desired);
    for (const char *f : {"Priority", "Status", "Location"})
        model.addColumn(column(f, ""));
    model.addColumn(column("WorkOrder", "Work Order"));
    model.addColumn(column("AssignedDate", "Assigned Date"));
    model.addColumn(column("AssignedBy", "Assigned By"));
    model.addColumn(column("CompletedDate", "Completed Date"));
    model.addColumn(column("UnitNumber", ""));
    const std::pair<const char *, const char *> hidden[] = {{"Site", ""},
                                                            {"RequesterChanged", "Requester Changed"},
                                                            {"CostCenter", "Cost Center"},
                                                            {"CreatedTime", "Created Time"},
                                                            {"SubRequester", "Sub Requester"},
                                                            {"WinLogin", "Win Login"},
                                                            {"Reference", ""},
                                                            {"SubStatus", "Sub Status"},
                                                            {"Unit", "Unit Record"},
                                                            {"RecordNumber", "Request Number"}};
    for (const auto &[field, caption] : hidden)
        model.addColumn(column(field, caption, false));
}

// Acts only on a release of the left button with Ctrl held over a link, and then returns true so
// the editor does not get the release. Other events go on to QMainWindow, so a plain click still
// places the cursor in the notes.
bool TfrmOpen::eventFilter(QObject *watched, QEvent *event)
{
    // A Ctrl+click on a link of the notes opens it.
    if (watched == DBHtmlNotes->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // anchorAt expects viewport coordinates, which this event has because it was sent to the
        // viewport. The result is empty where there is no link.
        const QString href = DBHtmlNotes->anchorAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier) && !href.isEmpty()) {
            OpenNoteLink(href);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- seams the data module uses ---------------------------------------------------

void TfrmOpen::showDetailPage()
{
    PageControl1->setCurrentWidget(tabData);
}

// While a page change is being checked this still answers for the old page. On the way from the
// detail page to the overview the handler has put page 1 back before PageControl1Changing(0) runs,
// so the result there is true.
bool TfrmOpen::detailPageShown() const
{
    return PageControl1->currentWidget() == tabData;
}

bool TfrmOpen::focusedRowIsGroup() const
{
    return View1->focusedRowIsGroup();
}

// One flag governs two controls: with false the "Change Status" button disappears, while the unit
// box stays in its row but takes no input.
void TfrmOpen::setStatusChangeAllowed(bool allowed)
{
    btnChange->setVisible(allowed);
    editUnit->setEnabled(allowed);
}

// isVisible is also false while the tab with the box is not the current one, so a call made from
// the overview leaves the focus where it is instead of aiming it at a box out of view.
void TfrmOpen::focusRequesterBox()
{
    if (editRequestor->isVisible() && editRequestor->isEnabled())
        editRequestor->setFocus();
}

void TfrmOpen::setSendingEmailVisible(bool visible)
{
    FSendingEmail->setVisible(visible);
}

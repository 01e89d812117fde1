// The "Report Management" window shown: pages, tool bar, navigator, record
// counter, row editor, grid menu commands with their messages, help, close
// and the window's layout.
#include "tests/reports/manager/ReportsFixture.h"
#include "tests/support/omNamedRows.h"

#include "reports/exports/ExportData.h"
#include "request/prefs/StoredLayouts.h"

#include "common/forms/NavigatorBar.h"

#include "platform/grid/omGridView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace omtest;

namespace {

// Drives a real TfrmRBuilder against a small database of three reports in two groups. A test calls
// showWindow() when its data is ready, then acts through navigator clicks, triggered actions or
// emitted widget signals. Results are checked on three sides: the widgets, the sqlReports dataset,
// and the tables themselves through scalar() and reportValue(). Questions and file dialogs are
// answered from values set beforehand in messages and dialogs, so these answers must be in place
// before the action runs.
class ManagerWindowTest : public ReportsTest {
public:
    void SetUp() override
    {
        // The base fixture goes first, as the lines below already need its database and dm.
        ReportsTest::SetUp();
        // Expected values below rest on these three rows. Sorted by name they are Requests Item,
        // Requests List, Work Order, which differs from the order of adding. By group there are
        // two in Requests, one in WO and none in PO.
        addReport(QStringLiteral("Requests List"), QStringLiteral("Requests"), QStringLiteral("list"));
        addReport(QStringLiteral("Requests Item"), QStringLiteral("Requests"), QStringLiteral("item"));
        addReport(QStringLiteral("Work Order"), QStringLiteral("WO"), QStringLiteral("wo"));
        identifyAnn();
        // Runs before a window is built. The test that closes and reopens the window repeats this
        // call between its two windows, after the first has stored its layout.
        dm->GetUserDefinitions(1);
    }
    void TearDown() override
    {
        // The window was built on dm's connection and user query, so it must be gone before the
        // base fixture tears down.
        window.reset();
        ReportsTest::TearDown();
    }

    // Kept out of SetUp() so that a test can change the database first, or build a second window
    // later. A failed ASSERT_TRUE here returns from this helper, not from the calling test.
    void showWindow()
    {
        window = std::make_unique<TfrmRBuilder>(nullptr, *dm->ADO1, *dm->sqlUsers, dir.path());
        // The layout store is assigned before FormCreate() so that it is already there while the
        // form sets itself up.
        window->Layouts = &StoredWindowLayouts();
        window->FormCreate();
        window->show();
        // Qt reports a focus widget for the active window, which the check of
        // QApplication::focusWidget() after an insert depends on.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Returned as a pointer, to be compared with tabOverview or tabData.
    QWidget *page() const { return window->PageControl1->currentWidget(); }
    QString currentName() const { return omdata::fieldText(*window->sqlReports, "ReportName"); }
    // Counts rows in the table, not in the dataset, so a record that was inserted but not posted
    // does not count.
    int reportCount() { return scalar(QStringLiteral("select count(*) from Reports")).toInt(); }
    void click(int button) { window->navData->click(button); }

    // Built by showWindow() and released in TearDown(). The reopening test releases it earlier to
    // start a second window.
    std::unique_ptr<TfrmRBuilder> window;
};

// Writes separators as "-", so one list comparison covers the texts, their order and the grouping
// of a menu.
QStringList captions(const QList<QAction *> &actions)
{
    QStringList out;
    for (const QAction *a : actions)
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

}  // namespace

TEST_F(ManagerWindowTest, ShowsItsPagesToolBarColumnsAndMenu)
{
    showWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Report Management"));
    EXPECT_EQ(window->centralWidget()->size(), QSize(621, 520));
    ASSERT_EQ(window->PageControl1->count(), 2);
    EXPECT_EQ(window->PageControl1->tabText(0), QStringLiteral(" Overview"));
    EXPECT_EQ(window->PageControl1->tabText(1), QStringLiteral(" Data View"));
    EXPECT_EQ(page(), window->tabOverview);

    // One expected grid column. The width is compared for visible columns alone, so the 0 given
    // for hidden ones is just a filler.
    struct Column {
        const char *field;
        int width;
        bool visible;
        const char *header;
    };
    const Column expected[] = {{"ReportName", 285, true, "Report Name"},   {"ReportGroup", 137, true, "Report Group"},
                               {"EmailList", 217, true, "Email List"},     {"HasEmails", 0, false, "Has Emails"},
                               {"RecordNumber", 0, false, "RecordNumber"}, {"fdDef", 0, false, "FD Def"}};
    const omdata::GridModel &model = *window->View1->gridModel();
    // Has to be an ASSERT: the loop below uses the model's column number as an index into
    // expected, and a surplus column would read past its end.
    ASSERT_EQ(model.columns().size(), std::size(expected));
    for (int c = 0; c < model.columns().size(); ++c) {
        const Column &e = expected[c];
        EXPECT_EQ(model.column(c).fieldName, QLatin1String(e.field));
        if (e.visible) {
            EXPECT_EQ(model.column(c).width, e.width) << e.field;
        }
        EXPECT_EQ(model.column(c).visible, e.visible) << e.field;
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), QLatin1String(e.header));
    }
    // The first column is the first sort key, which is why row 0 holds Requests Item although
    // Requests List was added before it.
    EXPECT_EQ(model.column(0).sortIndex, 0);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Requests Item"));

    QStringList bar;
    // QToolBar::widgetForAction() also returns a button for ordinary actions, so a widget alone
    // does not tell the two kinds apart. An empty text does: navData and lbCount are listed by
    // object name, while New Report, Help and Close are listed by text.
    for (QAction *a : window->barMain->actions())
        if (QWidget *w = window->barMain->widgetForAction(a); w && !a->isSeparator() && a->text().isEmpty())
            bar << w->objectName();
        else
            bar << a->text();
    EXPECT_EQ(bar, (QStringList{"navData", "lbCount", "New Report", "Help", "Close"}));
    EXPECT_FALSE(window->barMain->isMovable());
    EXPECT_EQ(window->lbCount->width(), 86);
    auto *search = window->navData->findChild<QAction *>(QStringLiteral("navButton16"));
    ASSERT_TRUE(search);
    EXPECT_EQ(search->toolTip(), QStringLiteral("Search data"));

    // The whole menu is compared in order, so adding, moving or regrouping a command means
    // changing this list too.
    EXPECT_EQ(captions(window->menuReportsManagement->actions()),
              (QStringList{"Filter", "-", "New Report", "Delete Report", "-", "Export Selected Report to File",
                           "Export All Reports to Single File", "Export All Reports to Separate Files",
                           "Export All WO Reports to File", "Export All PO Reports to File", "-",
                           "Import Report(s) from File", "-", "Set All Reports to Unconverted",
                           "Convert Report to Latest Version", "-", "Export Grid Data", "Reset Grid Layout"}));
    EXPECT_EQ(window->editReportGroup->parentWidget(), window->tabData);
}

namespace {

// One grid-menu command: what the dialogs and questions answer, and the
// messages it shows (%1 stands for the temporary folder).
struct MenuCase {
    const char *name;
    const char *action;
    const char *fileAnswer;  // null: the file dialog is cancelled
    // Replies for the questions the command asks; empty for a command that asks none.
    QList<omui::Button> answers;
    // The complete list in order of appearance. An extra message fails the case just as a lost one
    // does, and an empty list means the command stays silent.
    QStringList messages;
    // Stays at 3 except where the deletion is confirmed, which leaves 2.
    int reportsAfter;
};

// Inherits the three reports and the window helper, and builds them anew for each row, so a
// deletion in one case does not affect the next.
class MenuCommandTest : public ManagerWindowTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuCommandTest, ShowsItsMessages)
{
    const MenuCase &c = GetParam();
    showWindow();
    // Delete and the single export work on the current record, so it is fixed here; the export
    // message then names Requests Item.
    window->sqlReports->locate(QStringLiteral("ReportName"), QStringLiteral("Requests Item"));
    // A null answer becomes a null string, which stands for cancelling. Otherwise %1 becomes the
    // temporary folder, so "%1/item.rtm" is a file inside it.
    dialogs.answer = c.fileAnswer ? QString(c.fileAnswer).arg(dir.path()) : QString();
    messages.answers = c.answers;
    auto *action = window->findChild<QAction *>(QLatin1String(c.action));
    ASSERT_TRUE(action);
    // Finding the action on the form does not show that a user can get to it from the grid, hence
    // the second check.
    ASSERT_TRUE(window->menuReportsManagement->actions().contains(action)) << "reached from the grid menu";
    action->trigger();
    QStringList expected;
    // The same replacement as for the file answer. A text without %1, such as the delete question,
    // comes through arg() unchanged.
    for (const QString &m : c.messages)
        expected << QString(m).arg(dir.path());
    EXPECT_EQ(messages.texts(), expected);
    EXPECT_EQ(reportCount(), c.reportsAfter);
}

// Joins the lines of the export and reset messages. The missing-file message differs: it has a
// lone carriage return before the path.
const QString kCrLf = QStringLiteral("\r\n");

// Export counts follow from the fixture: 3 for all reports, 1 for WO and 0 for PO, where an empty
// group still ends with the completion message. Exporting to separate files is answered with a
// folder instead of a file name. A missing import file gives two messages in a row, first the
// cause and then the outcome.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuCommandTest,
    ::testing::Values(
        MenuCase{"delete declined",
                 "dxBarButton5",
                 nullptr,
                 {omui::Button::No},
                 {"Are you sure you want to delete this report?"},
                 3},
        MenuCase{"delete confirmed",
                 "dxBarButton5",
                 nullptr,
                 {omui::Button::Yes},
                 {"Are you sure you want to delete this report?"},
                 2},
        MenuCase{"export selected",
                 "ExportToFileMenu2",
                 "%1/item.rtm",
                 {},
                 {"Report: Requests Item" + kCrLf + "File Name: %1/item.rtm" + kCrLf + kCrLf + "Export Completed."},
                 3},
        MenuCase{"export selected cancelled", "ExportToFileMenu2", nullptr, {}, {}, 3},
        MenuCase{"export all single",
                 "ExportAllReportsToFile1",
                 "%1/all.rtm",
                 {},
                 {"Reports Exported: 3" + kCrLf + "File Name: %1/all.rtm" + kCrLf + kCrLf + "Export Complete."},
                 3},
        MenuCase{
            "export all separate", "ExportAllReportsToSeperateFiles1", "%1", {}, {"Finished: 3 Reports exported."}, 3},
        MenuCase{"export work orders",
                 "ExportAllWorkOrderReports1",
                 "%1/wo.rtm",
                 {},
                 {"Reports Exported: 1" + kCrLf + "File Name: %1/wo.rtm" + kCrLf + kCrLf + "Export Complete."},
                 3},
        MenuCase{"export purchase orders",
                 "ExportAllPurchaseOrderReports1",
                 "%1/po.rtm",
                 {},
                 {"Reports Exported: 0" + kCrLf + "File Name: %1/po.rtm" + kCrLf + kCrLf + "Export Complete."},
                 3},
        MenuCase{"import missing file",
                 "ImportFromFileMenu2",
                 "%1/none.rtm",
                 {},
                 {"The specified file was not found.\r%1/none.rtm", "Unable to Import report from file."},
                 3},
        MenuCase{
            "set all unconverted", "btnUnconvert", nullptr, {}, {"All reports have been flagged as unconverted."}, 3},
        MenuCase{
            "convert current", "dxBarButton4", nullptr, {}, {"The report has been converted to latest version."}, 3},
        MenuCase{"reset grid layout declined",
                 "dxBarButton2",
                 nullptr,
                 {omui::Button::No},
                 {"Reset Grid Layout requires closing this form." + kCrLf + "Do you want to proceed?"},
                 3}),
    RowName());

}  // namespace

TEST_F(ManagerWindowTest, ExportGridDataOpensTheExportDialogOverTheGridInTheExportFolder)
{
    exec(QStringLiteral("update Defaults set ExportsFolder = :p0"), {dir.filePath(QStringLiteral("exports"))});
    // The update went straight to the table, so the dataset is reopened to pick up the new folder
    // before setDefaults() reads it.
    dm->sqlDefaults->close();
    dm->sqlDefaults->open();
    showWindow();
    window->setDefaults(*dm->sqlDefaults);
    TfrmExportData *shown = nullptr;
    QString proposed;
    // Must be queued before the trigger, which does not return while the modal dialog is open. The
    // dialog's own event loop runs this lambda, which notes the proposed name and rejects the
    // dialog. If another kind of window is up, shown stays null and the assertion below reports
    // it.
    QTimer::singleShot(0, [&] {
        if ((shown = qobject_cast<TfrmExportData *>(QApplication::activeModalWidget()))) {
            proposed = shown->fileNameEdit()->text();
            shown->reject();
        }
    });
    window->dxBarButton1->trigger();
    ASSERT_NE(shown, nullptr) << "the export dialog came up";
    EXPECT_EQ(proposed, dir.filePath(QStringLiteral("exports/DataExport.xlsx")));
    delete shown;  // the next window's dialog starts from its own Defaults row
}

TEST_F(ManagerWindowTest, ResetGridLayoutConfirmedClosesTheWindowAndForgetsTheStoredLayout)
{
    showWindow();
    window->View1->gridModel()->setColumnWidth(0, 150);
    window->close();  // stores the layout
    // Makes sure there is a stored row to begin with; without this the final count of 0 would
    // prove nothing.
    ASSERT_EQ(
        scalar(QStringLiteral("select count(*) from EmployeeDefs where Form='frmRBuilder' and Name='View1'")).toInt(),
        1);
    window->show();
    // Answers the question about closing the form, which the reset command asks first.
    messages.answers = {omui::Button::Yes};
    window->dxBarButton2->trigger();
    EXPECT_FALSE(window->isVisible());
    // Closing normally stores the layout, as the first half of the test shows. A count of 0 after
    // this close means the reset row was not written back.
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from EmployeeDefs where Form='frmRBuilder' and Name='View1'")).toInt(),
        0);
}

TEST_F(ManagerWindowTest, FilterAndSearchToggleTheFilterRowAndTheFindPanelOnTheOverview)
{
    showWindow();
    // Starts on the other page to show that the filter button also brings the Overview to the
    // front.
    window->PageControl1->setCurrentWidget(window->tabData);
    click(NavigatorBar::Filter);
    EXPECT_EQ(page(), window->tabOverview);
    EXPECT_TRUE(window->View1->filterRowVisible());
    // The menu action and the navigator button switch the same filter row: the click showed it,
    // this hides it.
    window->btnFilter->trigger();
    EXPECT_FALSE(window->View1->filterRowVisible());

    click(NavigatorBar::Custom);
    EXPECT_TRUE(window->View1->findPanelVisible());
    window->btnSearch->trigger();
    EXPECT_FALSE(window->View1->findPanelVisible());
    // Leaves the panel visible before the page changes. A plain toggle from the data page would
    // then hide it, so the last check can tell showing from toggling.
    window->btnSearch->trigger();
    window->PageControl1->setCurrentWidget(window->tabData);
    window->btnSearch->trigger();
    EXPECT_EQ(page(), window->tabOverview);
    EXPECT_TRUE(window->View1->findPanelVisible()) << "from the other page the panel is shown, not toggled";
}

TEST_F(ManagerWindowTest, RecordCounterAndDoubleClickFollowTheFocusedReport)
{
    showWindow();
    // First and then Next lands on the second of three names in sort order, Requests List, which
    // gives "Record 2 of 3".
    click(NavigatorBar::First);
    click(NavigatorBar::Next);
    EXPECT_EQ(window->lbCount->text(), QStringLiteral("Record 2 of 3"));
    EXPECT_EQ(currentName(), QStringLiteral("Requests List"));
    // The signal is emitted directly with the current index, so no mouse position has to be worked
    // out.
    emit window->View1->doubleClicked(window->View1->currentIndex());
    EXPECT_EQ(page(), window->tabData);
    EXPECT_EQ(window->editReportName->text(), QStringLiteral("Requests List"));
    EXPECT_EQ(window->editReportGroup->currentText(), QStringLiteral("Requests"));
}

TEST_F(ManagerWindowTest, NavigatorDeletesOnlyFromTheDataViewPageAndWithoutAQuestion)
{
    showWindow();
    // On the Overview page the button leaves all three rows alone. On the data page the same click
    // removes one at once, unlike the menu command, which asks first.
    click(NavigatorBar::Delete);
    EXPECT_EQ(reportCount(), 3);
    window->PageControl1->setCurrentWidget(window->tabData);
    click(NavigatorBar::Delete);
    EXPECT_EQ(reportCount(), 2);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(ManagerWindowTest, RowEditorChangesTheCurrentReport)
{
    showWindow();
    window->sqlReports->locate(QStringLiteral("ReportName"), QStringLiteral("Work Order"));
    window->PageControl1->setCurrentWidget(window->tabData);
    EXPECT_EQ(window->editConverted->currentText(), QStringLiteral("Yes"));
    EXPECT_FALSE(window->editReportGroup->isEditable()) << "a group is chosen from the list";
    QStringList groups;
    for (int i = 0; i < window->editReportGroup->count(); ++i)
        groups << window->editReportGroup->itemText(i);
    EXPECT_EQ(groups, (QStringList{"Requests", "WO"}));

    // Selects the old name so that the typed text replaces it instead of being added to it.
    window->editReportName->selectAll();
    QTest::keyClicks(window->editReportName, QStringLiteral("Work Order Form"));
    // Typing alone puts the dataset into edit mode, and this must not switch the page.
    EXPECT_TRUE(window->sqlReports->isEditing());
    EXPECT_EQ(page(), window->tabData);
    // Emitting activated() passes an index to the handlers without moving the box itself. Index 0
    // is Requests in the list checked above, and index 1 of editConverted is stored as N.
    emit window->editReportGroup->activated(0);
    emit window->editConverted->activated(1);
    window->editEmailList->setPlainText(QStringLiteral("a@example.com\nb@example.com"));
    click(NavigatorBar::Post);

    EXPECT_EQ(reportValue(QStringLiteral("Work Order Form"), "ReportGroup").toString(), QStringLiteral("Requests"));
    EXPECT_EQ(reportValue(QStringLiteral("Work Order Form"), "Converted").toString(), QStringLiteral("N"));
    EXPECT_EQ(reportValue(QStringLiteral("Work Order Form"), "EmailList").toString(),
              QStringLiteral("a@example.com\nb@example.com"));
    // Not set by the test: it follows from the addresses entered above. The insert test shows the
    // other side, where a report without addresses gets N.
    EXPECT_EQ(reportValue(QStringLiteral("Work Order Form"), "HasEmails").toString(), QStringLiteral("Y"));
    // The old name is gone, so posting renamed the row and did not add a second one.
    EXPECT_FALSE(reportValue(QStringLiteral("Work Order"), "ReportName").isValid());
}

TEST_F(ManagerWindowTest, InsertOpensTheRowEditorOnTheNameWithItsDefaults)
{
    showWindow();
    click(NavigatorBar::Insert);
    EXPECT_EQ(page(), window->tabData);
    EXPECT_EQ(QApplication::focusWidget(), window->editReportName);
    EXPECT_EQ(window->editConverted->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(window->editReportName->text(), QString());
    // Posts while the name is still empty, so the table keeps its 3 rows and the next insert
    // starts afresh.
    click(NavigatorBar::Post);
    EXPECT_EQ(reportCount(), 3) << "a report without a name is not stored";

    click(NavigatorBar::Insert);
    // The new name is typed into an empty editor, so nothing needs selecting first.
    QTest::keyClicks(window->editReportName, QStringLiteral("Labels"));
    emit window->editReportGroup->activated(1);
    click(NavigatorBar::Post);
    EXPECT_EQ(reportValue(QStringLiteral("Labels"), "ReportGroup").toString(), QStringLiteral("WO"));
    EXPECT_EQ(reportValue(QStringLiteral("Labels"), "HasEmails").toString(), QStringLiteral("N"));
}

TEST_F(ManagerWindowTest, HelpOpensTheReportsTopicAndCloseKeepsTheLayoutForTheNextWindow)
{
    showWindow();
    EXPECT_FALSE(window->btnHelp->isEnabled()) << "no help to open";
    window->close();
    QStringList topics;
    // Set while the window is closed; the button is found enabled after the next show(). The list
    // is captured by reference and outlives this window, which is released further down.
    window->RunHelp = [&topics](const QString &topic) { topics << topic; };
    window->show();
    ASSERT_TRUE(window->btnHelp->isEnabled());
    window->btnHelp->trigger();
    EXPECT_EQ(topics, QStringList{"ReportsSetup"});

    // Differs from the 137 that column 1 has by default, so finding 60 in the second window proves
    // that it was restored.
    window->View1->gridModel()->setColumnWidth(1, 60);
    window->dxBarButton3->trigger();
    EXPECT_FALSE(window->isVisible());
    window.reset();
    // Reads the definitions again now that the first window has stored its layout, and before the
    // second window is built.
    dm->GetUserDefinitions(1);
    showWindow();
    EXPECT_EQ(window->View1->gridModel()->column(1).width, 60);
    EXPECT_EQ(page(), window->tabOverview);
}

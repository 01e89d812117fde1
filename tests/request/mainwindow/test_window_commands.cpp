// The main window's set-up, help, grid, work-order and exit commands, the
// unit box's list and the notes bar with its spelling.
#include "tests/request/mainwindow/CommandsFixture.h"

#include "request/data/RequestDataModule.h"
#include "request/mainwindow/AboutWindow.h"
#include "request/mainwindow/ConnectionInfoWindow.h"
#include "request/notes/NotesBar.h"
#include "request/notes/NotesEditorWindow.h"
#include "request/notes/NotesSpelling.h"
#include "request/prefs/LookupListPropertiesDialog.h"
#include "request/prefs/PreferencesWindow.h"
#include "request/workorders/WorkOrderWindow.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"

#include "platform/data/omQuery.h"
#include "platform/grid/omFilterBuilder.h"
#include "platform/lookup/omLookupCombo.h"
#include "platform/spell/omSpellHighlighter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>
#include <QTreeWidget>

using omui::Button;

namespace omtest {
namespace {

// Drives the main window's commands as a user would and checks the windows, messages, web
// addresses and data that result. Most tests prepare rows first, call start() to bring the window
// up on them, and then trigger an action or call the method behind it. Modal windows are examined
// from a callback while they are open, and modeless ones are reached through their global pointers
// afterwards. Message boxes and opened addresses are recorded, so the tests compare lists instead
// of looking at the screen. TearDown closes the dialogs that a test left open.
class WindowCommandsTest : public CommandsTest {
public:
    void TearDown() override
    {
        // Modeless dialogs outlive the command that opened them. The main window is skipped here
        // and left to the base class.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != window && w->isVisible() && w->inherits("QDialog"))
                w->close();
        // Deletes at once the objects waiting for a deferred delete, so closed dialogs are gone
        // before the base class takes down what they may still refer to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CommandsTest::TearDown();
    }
    omdata::Query &requests() { return *DataModule1->sqlRequests; }
    QStringList captions(QMenu *menu)
    {
        QStringList texts;
        // Hidden actions are skipped as well as separators, so the expected lists hold just what
        // the user can see.
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->isVisible())
                texts << a->text();
        return texts;
    }
};

TEST_F(WindowCommandsTest, MainBarCarriesTheCommandsWithTheirCaptionsAsHints)
{
    start();
    EXPECT_EQ(captions(window->dxBarSubItem1), (QStringList{"Print Request", "Print List"}));
    EXPECT_EQ(captions(window->btnEmailOptions),
              (QStringList{"Email Request to Recipients", "View Email Recipient List", "Email Test"}));
    EXPECT_EQ(captions(window->btnSetup),
              (QStringList{"Change Requester", "Set Units Lookup List", "Refresh Lookup Tables",
                           "Application Preferences", "View Connection Info", "About OrvaneRequest"}));
    QStringList bar;
    for (QAction *a : window->menuBar()->actions()) {
        bar << a->text();
        EXPECT_EQ(a->toolTip(), a->text());
    }
    // Fixes only the first five entries and their order; further entries on the bar do not disturb
    // the test.
    EXPECT_EQ(bar.mid(0, 5), (QStringList{"Print Options", "Email Options", "Setup", "Help", "Exit"}));
    for (QMenu *menu : {window->dxBarSubItem1, window->btnEmailOptions, window->btnSetup})
        for (QAction *a : menu->actions())
            EXPECT_EQ(a->toolTip(), a->text());
    EXPECT_EQ(window->GetHelp->shortcut(), QKeySequence(Qt::Key_F1));

    auto *grid = window->findChild<QMenu *>(QStringLiteral("menuPopup"));
    ASSERT_TRUE(grid);
    const QStringList items = captions(grid);
    // Checks for presence only, since this popup also holds entries that other code adds, and
    // their order is not the point here.
    for (const char *item :
         {"View Work Order Info", "Search Date Range", "Filter Requests", "Find Requests", "Email Options"})
        EXPECT_TRUE(items.contains(QLatin1String(item))) << item;
}

// Topics are trimmed and lower-cased before they become a page name, and an empty topic gives the
// root address.
TEST_F(WindowCommandsTest, HelpOpensTheRootOrTheLowerCasedTopicPage)
{
    start();
    window->btnHelp->trigger();
    window->GetHelp->trigger();
    window->RunHelp(QStringLiteral("  Set-Lookup-Lists "));
    // Set after the window has started, so the prefix has to be looked up when help is asked for.
    // With it, EmailSettings becomes the prefix followed by emailsettings.htm.
    qputenv("OM_HELP_TOPIC_PREFIX", "https://help.example.com/oq/");
    window->RunHelp(QStringLiteral("EmailSettings"));
    // Removed before the expected addresses are built, since HelpAddress would use the prefix too.
    // The variable belongs to the whole process and would also reach later tests.
    qunsetenv("OM_HELP_TOPIC_PREFIX");
    const QUrl root(TfrmOpen::HelpAddress(QString()));
    EXPECT_EQ(urls.opened, (QList<QUrl>{root, root, QUrl(TfrmOpen::HelpAddress("set-lookup-lists")),
                                        QUrl("https://help.example.com/oq/emailsettings.htm")}));
    EXPECT_TRUE(TfrmOpen::HelpAddress("ReportsSetup").endsWith("/reportssetup.htm"));
    EXPECT_TRUE(messages.shown.isEmpty()) << "web addresses open without a question";
    // The answer is the same for known group names and for an empty one.
    for (const char *group : {"Requests", "", "Administration"})
        EXPECT_EQ(window->UserAccessSetting(QLatin1String(group)), "R");
}

TEST_F(WindowCommandsTest, HelpWithoutABrowserSaysSoAndNamesTheAddress)
{
    start();
    // A handler without the slot the desktop calls: nothing takes the address.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "noBrowserHere");
    // The menu command and the F1 command must both report the failure, so each gets its own pass
    // with a cleared message list.
    for (QAction *command : {window->btnHelp, window->GetHelp}) {
        SCOPED_TRACE(command->objectName().toStdString());
        messages.shown.clear();
        command->trigger();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.first().icon, omui::Icon::Information);
        // The address stands on a line of its own at the end, where the user can copy it into a
        // browser by hand.
        EXPECT_TRUE(messages.shown.first().text.endsWith("\r\n" + TfrmOpen::HelpAddress(QString())))
            << messages.shown.first().text.toStdString();
    }
    // Handlers are registered for the whole process, so the working one is put back. The same
    // command must then stay silent.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "open");
    messages.shown.clear();
    window->btnHelp->trigger();
    EXPECT_TRUE(messages.shown.isEmpty()) << "a browser took it";
}

TEST_F(WindowCommandsTest, RefreshLookupTablesReadsTheListsAgain)
{
    start();
    // Inserted after start-up, when the unit list has already been read, so only a fresh read can
    // bring this unit into the dataset.
    exec("insert into Units (Name, Unit, Site, Status, RequestAvailable) values ('Boiler 2', 'B2', 'North', 'A', 'Y')");
    window->btnRefreshLookupListsClick();
    EXPECT_EQ(messages.texts(), QStringList{"Lookup tables have been refreshed."});
    EXPECT_TRUE(DataModule1->sqlUnits->locate(QStringLiteral("Name"), QStringLiteral("Boiler 2")));
}

TEST_F(WindowCommandsTest, SetUnitsLookupListOpensANewPropertiesDialogEachTime)
{
    start();
    // Moves the user list off the requester's row on purpose; the command has to bring it back to
    // employee 1, as checked below.
    DataModule1->sqlUsers->last();
    window->dxBarButton5->trigger();
    // A guarded pointer, which turns null if the dialog is deleted, so the later comparison never
    // works with a stale address.
    QPointer<TfrmGridProperties> first = frmGridProperties;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->vSelectList, "SelectUnitsR");
    EXPECT_EQ(first->vDataSet, DataModule1->sqlUnits);
    EXPECT_EQ(first->vAppInfo.Employee, AppInfo.Employee);
    EXPECT_EQ(DataModule1->sqlUsers->fieldByName("EmployeeRecord").asInteger(), 1) << "on the requester's row";

    // A second call makes a new dialog and repoints the global. This list name comes without a
    // dataset, where the units list was given sqlUnits.
    window->SetListProperties(AppInfo, QStringLiteral("SelectServices"));
    ASSERT_TRUE(frmGridProperties);
    EXPECT_NE(frmGridProperties.data(), first.data());
    EXPECT_EQ(frmGridProperties->vDataSet, nullptr);
    frmGridProperties->RunHelp(QStringLiteral("set-lookup-lists"));
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(TfrmOpen::HelpAddress("set-lookup-lists"))});
}

TEST_F(WindowCommandsTest, SetupCommandsOpenTheirWindows)
{
    start();
    // The trigger does not return while the modal window is open, so the check runs in the
    // callback. The result tells whether a modal window came up at all.
    EXPECT_TRUE(
        whileModal([this] { window->btnAbout->trigger(); }, [](QWidget &w) { EXPECT_EQ(&w, frmAbout.data()); }));
    EXPECT_TRUE(whileModal([this] { window->btnConnectionInfo->trigger(); },
                           [](QWidget &w) { EXPECT_EQ(&w, frmInfo.data()); }));

    window->btnAppProperties->trigger();
    ASSERT_TRUE(frmAppSettings);
    EXPECT_TRUE(frmAppSettings->isVisible());
    EXPECT_FALSE(frmAppSettings->isModal());
    QPointer<TfrmAppSettings> settings = frmAppSettings;
    // Unlike the list properties dialog, the preferences window exists once: asking again while it
    // is open gives the same object.
    window->btnAppProperties->trigger();
    EXPECT_EQ(frmAppSettings.data(), settings.data()) << "reused while open";
    frmAppSettings->close();
}

TEST_F(WindowCommandsTest, WorkOrderOfTheCurrentRequestOpensOrIsExplained)
{
    // The work order exists from the start, but the request does not refer to it yet, so the first
    // attempt must end in the explanation.
    exec("insert into WoMaster (Numbered, UnitName, Site) values (5001, 'Boiler 1', 'North')");
    addRequest();
    start();
    ASSERT_FALSE(requests().isEmpty());
    window->dxBarButton8->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"This request has not been assigned to a work order."});

    // Changes the stored row only. The list still holds the request without a work order until the
    // search below reads it again.
    exec("update Requests set WorkOrder=5001, Status='Assigned'");
    window->listStatus->setCurrentRow(5);
    window->RunSearch(QStringLiteral("Assigned"));
    ASSERT_FALSE(requests().isEmpty());
    ASSERT_TRUE(window->btnWorkOrder->isEnabled());
    // This time the button on the page is used instead of the menu entry, and the window must open
    // on the order named by the request.
    EXPECT_TRUE(whileModal([this] { window->btnWorkOrder->click(); },
                           [](QWidget &w) {
                               EXPECT_EQ(&w, frmWo.data());
                               EXPECT_EQ(frmWo->sqlWkOrders->fieldByName("Numbered").asInteger(), 5001);
                           }));
}

TEST_F(WindowCommandsTest, FilterAndFindOpenTheGridsTools)
{
    addRequest();
    // A second request that differs in unit, status and priority, so that a filter on Drafts takes
    // the count from 2 to 1.
    exec(QStringLiteral("insert into Requests (Requester, DateRequested, UnitName, Status, Priority, Site) values "
                        "('Ann Smith', '%1', 'Pump', 'Drafts', 'Low', 'North')")
             .arg(clock.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))));
    start();
    window->RunSearch(QStringLiteral("All"));
    ASSERT_EQ(window->View1->filteredRecordCount(), 2);

    // "Filter Requests": the filter builder, its values listed as the detail page lists them
    EXPECT_TRUE(whileModal([this] { window->btnFilter->trigger(); },
                           [](QWidget &w) {
                               auto *builder = qobject_cast<omgrid::FilterBuilderDialog *>(&w);
                               ASSERT_NE(builder, nullptr);
                               QTest::mouseClick(builder->findChild<QPushButton *>("btnAddCondition"), Qt::LeftButton);
                               // The first child of the top item is the condition just added; its
                               // editors live in the item's widget, not in the tree itself.
                               QWidget *row = builder->tree()->itemWidget(builder->tree()->topLevelItem(0)->child(0), 0);
                               auto *column = row->findChild<QComboBox *>("Column");
                               column->setCurrentIndex(column->findText("Priority"));
                               // The row's widget is fetched again after each change of column or
                               // operator, because the value editor depends on both and the
                               // earlier pointer may no longer be the one shown.
                               row = builder->tree()->itemWidget(builder->tree()->topLevelItem(0)->child(0), 0);
                               auto *priority = row->findChild<omlookup::LookupCombo *>("Value0");
                               ASSERT_NE(priority, nullptr);
                               priority->showPopup();
                               // The Pump request has priority Low, yet the list offers only High:
                               // the choices come from the priority codes and not from the values
                               // found in the requests.
                               EXPECT_EQ(priority->model()->rowCount(), 1);  // the priority codes
                               EXPECT_EQ(priority->itemText(0), "High");
                               priority->hidePopup();

                               column = row->findChild<QComboBox *>("Column");
                               column->setCurrentIndex(column->findText("Status"));
                               row = builder->tree()->itemWidget(builder->tree()->topLevelItem(0)->child(0), 0);
                               auto *op = row->findChild<QComboBox *>("Operator");
                               op->setCurrentIndex(op->findText("equals"));
                               row = builder->tree()->itemWidget(builder->tree()->topLevelItem(0)->child(0), 0);
                               auto *status = row->findChild<QComboBox *>("Value0");
                               // All the statuses are offered, although the two requests use only
                               // a few of them.
                               EXPECT_EQ(status->count(), 8);
                               status->setCurrentIndex(status->findText("Drafts"));
                               builder->accept();
                           }));
    // The filter hides rows in the grid, and the dataset's current row follows it to the one
    // request left, the Pump.
    EXPECT_EQ(window->View1->filteredRecordCount(), 1);
    EXPECT_EQ(named<QLabel>("lbCount")->text(), "Record 1 of 1");
    EXPECT_EQ(requests().fieldByName("UnitName").asString(), "Pump");
    EXPECT_EQ(window->View1->findChild<QLabel *>("FilterBoxText")->text(), "[Status] = 'Drafts'");
    // a new search keeps the filter
    window->RunSearch(QStringLiteral("All"));
    EXPECT_EQ(window->View1->filteredRecordCount(), 1);
    // Asks for the box's own hidden flag, since isVisible would also be false whenever the window
    // itself is not on screen.
    EXPECT_FALSE(window->View1->findChild<QWidget *>("FilterBox")->isHidden());

    EXPECT_FALSE(window->View1->findPanelVisible());
    window->btnFind->trigger();
    EXPECT_TRUE(window->View1->findPanelVisible());
}

TEST_F(WindowCommandsTest, UnitListShowsTheRequestersColumnsAndTheNameOnceClosed)
{
    exec("update Units set Make='Acme', Model='X1' where Name='Boiler 1'");
    addRequest();
    start();
    UnitLookupCombo *unit = window->editUnit;
    ASSERT_EQ(unit->currentText(), "Boiler 1");
    unit->showPopup();
    QStringList columns;
    for (const omlookup::ListColumn &c : unit->listColumns())
        columns << c.caption;
    EXPECT_EQ(columns, (QStringList{"Site", "Name", "Unit", "Make", "Model", "Rec Num"}));
    // The list field changes with the popup: 0, the first column, while it is open, and 1, the
    // unit name, once it is closed, so that the box shows a name and not a site.
    EXPECT_EQ(unit->listFieldIndex(), 0);
    unit->hidePopup();
    EXPECT_EQ(unit->listFieldIndex(), 1);
    EXPECT_GE(unit->findText("Boiler 1"), 0) << "the box shows unit names again";

    // One line per column, each with its field, caption and width. Here Model comes first and Name
    // second, in place of the default columns.
    exec("update EmployeeDefs set Definition='FieldName=Model;DisplayName=Model No;DisplayWidth=10;\r\n"
         "FieldName=Name;DisplayName=Unit Name;DisplayWidth=30;' where Name='SelectUnitsR' and EmployeeRecord=1");
    // An update that matches no row succeeds quietly, so this makes sure there was a definition to
    // change.
    ASSERT_EQ(scalar("select count(*) from EmployeeDefs where Name='SelectUnitsR'").toInt(), 1);
    // The definitions are held in memory; without this reload the popup would still show the old
    // columns.
    DataModule1->GetUserDefinitions(AppInfo.Employee);
    unit->showPopup();
    columns.clear();
    for (const omlookup::ListColumn &c : unit->listColumns())
        columns << c.caption;
    // Rec Num is listed last although the definition does not name it, so the box adds that column
    // itself.
    EXPECT_EQ(columns, (QStringList{"Model No", "Unit Name", "Rec Num"}));
    unit->hidePopup();
    // Name is the second column in this layout too, so the closed box is again on index 1.
    EXPECT_EQ(unit->listFieldIndex(), 1);
    EXPECT_EQ(requests().state(), omdata::DataSetState::Browse) << "opening and closing edits nothing";
    unit->setFocus();
    // Sends the focus change straight to the inner line edit, so the leave handling runs without
    // depending on which window the desktop has made active.
    QFocusEvent leave(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(unit->lineEdit(), &leave);
    EXPECT_EQ(requests().state(), omdata::DataSetState::Browse) << "leaving the box after a look edits nothing";

    window->setStatusChangeAllowed(false);
    // The popup handler refuses by returning false, and showPopup must respect that and leave the
    // list closed.
    EXPECT_FALSE(window->editUnitPropertiesInitPopup()) << "a read-only box does not open";
    unit->showPopup();
    EXPECT_FALSE(unit->view()->isVisible());
}

TEST_F(WindowCommandsTest, NotesBarSpellingAndFullWindowEditorAreWired)
{
    addRequest();
    start();
    ASSERT_TRUE(HTMLEditor_VCL) << "created at start-up";
    ASSERT_TRUE(window->barNotes);
    // The bar and the notes box have to share a parent for the bar to be laid out next to the text
    // it works on.
    EXPECT_EQ(window->barNotes->parentWidget(), window->DBHtmlNotes->parentWidget());

    window->show();  // the first showing sets up the spelling
    EXPECT_EQ(window->Spelling->fCurrentHtmlEditor.data(), window->DBHtmlNotes);
    EXPECT_TRUE(window->Spelling->fHSPNotesSpellAdpt);
    EXPECT_EQ(HTMLEditor_VCL->Spelling, window->Spelling);

    // Clearing the notes asks first, so the answer is queued before the command runs.
    messages.answers << Button::Yes;
    window->barNotes->btnClear->trigger();
    EXPECT_TRUE(requests().isEditing());
    // A cleared note is not an empty string but one paragraph holding a non-breaking space. The
    // change is only pending in the edit at this point.
    EXPECT_EQ(requests().fieldByName("ServiceNotes").asString(), "<p>&nbsp;</p>");
    // Drops the pending change so that the full window editor is opened on a request that is not
    // being edited.
    requests().cancel();

    window->barNotes->btnEditor->trigger();
    EXPECT_TRUE(HTMLEditor_VCL->isVisible());
    // The editor keeps a link to the notes box it was opened from, which is how it knows whose
    // text it shows.
    EXPECT_EQ(HTMLEditor_VCL->Source.data(), window->DBHtmlNotes);
    // Hidden rather than destroyed, because the one editor is created at start-up and shared
    // through its global pointer.
    HTMLEditor_VCL->hide();
}

TEST_F(WindowCommandsTest, ExitClosesTheWindowUnlessARequestIsBeingEdited)
{
    addRequest();
    start();
    window->show();
    // An open edit is enough to block the exit, even though no field has been changed.
    ASSERT_TRUE(requests().edit());
    window->btnExit->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(messages.texts().last(), "Please post or cancel the current request record before closing.");
    // Once the edit is cancelled nothing is pending, and the same command must close the window.
    requests().cancel();
    window->btnExit->trigger();
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace omtest

// Start-up of the request client: identification of the requester, the
// diagnostics mode, the first search's status and dates, the four ends, the
// close query and the exception handler.
#include "tests/request/mainwindow/WindowFixture.h"
#include "tests/support/omNamedRows.h"

#include "request/data/RequestDataModule.h"
#include "request/mainwindow/SelectRequesterDialog.h"
#include "request/mainwindow/SplashWindow.h"
#include "request/prefs/UserPreferences.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"

#include "platform/ui/omProgramEnd.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

using omui::Button;

namespace omtest {

// ---- identification --------------------------------------------------------------

struct IdentifyCase {
    const char *name;
    QString computer;
    QString login;
    const char *sql;     // changes to the fixture
    QString dialogPick;  // the dialog's answer; empty: Cancel; null: not expected
    QString requester;   // identified; empty: none
    QString site;
    QStringList messages;
};

namespace {

// Null and empty differ here: a null pick means the dialog must stay away, while "" in a row is
// empty but not null and means Cancel. It stands above the table because the rows copy it during
// initialisation, which runs in the order of definition.
const QString noDialog;  // null: the dialog must not show

// On DESK1 the login skips the dialog only when it equals the requester's full name exactly: "Bob
// Jones" is taken at once, while "bob" and "bob jones" leave the choice to the dialog. A single
// row is taken whatever the login says.
const IdentifyCase identifyCases[] = {
    {"no requester for this computer",
     "DESK1",
     "ann",
     "update Employees set Requester='N'",
     noDialog,
     "",
     "",
     {"There are no requesters setup for this computer."}},
    {"one row, taken without asking",
     "OTHER",
     "nobody",
     "delete from EmployeeAuthorizations where Item='Requests'",
     noDialog,
     "Ann Smith",
     "North",
     {}},
    {"several rows, the login names the requester", "DESK1", "Bob Jones", "", noDialog, "Bob Jones", "South~East", {}},
    {"several rows, login equal to Login only: the dialog decides",
     "DESK1",
     "bob",
     "",
     "Bob Jones",
     "Bob Jones",
     "South~East",
     {}},
    {"one requester with two authorizations: the dialog decides",
     "OTHER",
     "ann",
     "",
     "Ann Smith",
     "Ann Smith",
     "North",
     {}},
    {"login differing in case does not match", "DESK1", "bob jones", "", "Ann Smith", "Ann Smith", "North", {}},
    {"dialog cancelled", "DESK1", "x", "", "", "", "", {}},
    {"no computer name: requesters of every computer only",
     "",
     "Bob Jones",
     "delete from EmployeeAuthorizations where Item='Requests'",
     noDialog,
     "Ann Smith",
     "North",
     {}},
};

class IdentificationTest : public WindowTest, public ::testing::WithParamInterface<IdentifyCase> {};

// The computer, the login and the table changes are all set before start(), because the
// identification reads them while the start-up runs.
TEST_P(IdentificationTest, FindsTheRequester)
{
    const IdentifyCase &c = GetParam();
    host.computer = c.computer;
    host.user = c.login;
    // An empty text has its terminator as first character, so rows without changes run no
    // statement.
    if (*c.sql)
        exec(QLatin1String(c.sql));
    bool dialogShown = false;
    QStringList listed;
    // The answer runs inside start() and has to be in place before it. It writes to the locals
    // captured by reference, which are checked once start() has returned.
    SetRequesterDialogAnswer([&](TfrmRequesters &d) {
        dialogShown = true;
        for (int i = 0; i < d.editRequester->count(); ++i)
            listed << d.editRequester->item(i)->text();
        // Null counts as empty too, so a dialog that shows against a noDialog row is cancelled
        // here and the dialogShown check below reports it.
        if (c.dialogPick.isEmpty()) {
            d.btnCancelClick();
            return;
        }
        // value(0) gives a null pointer when no name matches, where indexing an empty list would
        // be out of range.
        d.editRequester->setCurrentItem(d.editRequester->findItems(c.dialogPick, Qt::MatchExactly).value(0));
        d.btnProceedClick();
    });
    start();
    // For the row "dialog cancelled" the pick is "", which is not null: the dialog has to show,
    // and the requester, the site and the messages all stay empty.
    EXPECT_EQ(dialogShown, !c.dialogPick.isNull());
    EXPECT_EQ(GlobalRecord.UserFullName, c.requester);
    EXPECT_EQ(window->vSite, c.site);
    // The whole list is compared, so one unexpected box fails a row that otherwise finds the right
    // requester.
    EXPECT_EQ(messages.texts(), c.messages);
    EXPECT_EQ(window->StatusPanels[3]->text(), QStringLiteral("User: ") + c.requester);
    if (!c.requester.isEmpty()) {
        EXPECT_EQ(DataModule1->sqlUsers->fieldByName("RequesterName").asString(), c.requester);
        // Each row that identifies someone expects Ann Smith or Bob Jones, so two employee numbers
        // are enough. A new row with a third name needs this line changed.
        EXPECT_EQ(AppInfo.Employee, c.requester == "Ann Smith" ? 1.0 : 2.0);
    }
    // The names are compared for the DESK1 rows only; the one OTHER row that shows the dialog
    // checks just the pick and its outcome.
    if (dialogShown && c.computer == "DESK1") {
        EXPECT_EQ(listed, (QStringList{"Ann Smith", "Bob Jones"}));
    }
}

INSTANTIATE_TEST_SUITE_P(WindowTest, IdentificationTest, ::testing::ValuesIn(identifyCases), RowName());

}  // namespace

// The dialog is built by hand after the start and filled through FormCreate, so its list can be
// read without running it modally.
TEST_F(WindowTest, DialogListsNamedRequestersAndPreselectsTheCurrentOne)
{
    // Each added employee must be left out for a reason of its own: 3 has an empty name, 4 a null
    // name, and 5 belongs to another computer.
    exec("insert into Employees (RecordNumber, RequesterName, Requester, RequesterComputer) values "
         "(3, '', 'Y', '<All>'), (4, null, 'Y', '<All>'), (5, 'Cleo Park', 'Y', 'DESK9')");
    // Bob is second in the list, so a dialog that merely selected its first entry would fail.
    host.user = QStringLiteral("Bob Jones");
    start();
    TfrmRequesters dialog;
    ASSERT_TRUE(dialog.FormCreate());
    QStringList listed;
    for (int i = 0; i < dialog.editRequester->count(); ++i)
        listed << dialog.editRequester->item(i)->text();
    EXPECT_EQ(listed, (QStringList{"Ann Smith", "Bob Jones"}));
    EXPECT_EQ(dialog.editRequester->currentItem()->text(), "Bob Jones");
}

// ---- start-up steps ---------------------------------------------------------------

TEST_F(WindowTest, StartsFromTheSettingsFileOfTheCurrentFolder)
{
    QFile ini(flagDir.filePath("OrvaneMaintenance.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Database Configuration]\r\ndriver=SQLite3\r\nserver=local\r\ndatabase=%1\r\n"
                             "username=demo\r\npassword=demo\r\ntimeout=5\r\n")
                  .arg(db->path())
                  .toUtf8());
    ini.close();
    // Drops the connection the fixture prepared, so that the values checked below can only come
    // from the settings file.
    GlobalRecord = omGlobalRecord();
    // The current folder belongs to the whole process, so it is put back after the start for the
    // tests that follow.
    const QString before = QDir::currentPath();
    QDir::setCurrent(flagDir.path());
    window = new TfrmOpen;
    // An exception is recorded here as a failure and the test continues, so the line restoring the
    // current folder still runs.
    EXPECT_NO_THROW(window->FormCreate());
    QDir::setCurrent(before);
    EXPECT_EQ(GlobalRecord.UserFullName, "Ann Smith");
    EXPECT_EQ(window->StatusPanels[1]->text(), "Server: local        ");
    // Eight spaces pad the text after the value, as in the server panel above.
    EXPECT_EQ(window->StatusPanels[2]->text(), QStringLiteral("Database: ") + db->path() + QString(8, ' '));
    EXPECT_TRUE(DataModule1->FDConnMain->connected());
    EXPECT_TRUE(DataModule1->ADO1->connected());
}

// ---- the splash and the start-up's messages ------------------------------------------

struct SplashMessageCase {
    const char *name;
    const char *settings;  // the settings file; %1: the database
    const char *sql;       // changes to the fixture
    bool flagFile;
    QString first;  // the first message (%1: the database); empty: none
    bool ends;
};

// The first three rows report something and carry on; the last two end the start-up. In the last
// row %1 becomes the database's path, so /t/a.db would give /t/a.db.missing/x.db, in a folder
// nobody created. The same replacement is made in the expected message.
const SplashMessageCase splashMessageCases[] = {
    {"new installation", "[Database Configuration]\r\ndriver=SQLite3\r\nserver=local\r\ndatabase=%1\r\n",
     "delete from Reports", false, "This appears to be a new installation.\r\nAll Reports will now be imported.",
     false},
    {"no requester for this computer", "[Database Configuration]\r\ndriver=SQLite3\r\nserver=local\r\ndatabase=%1\r\n",
     "update Employees set Requester='N'", false, "There are no requesters setup for this computer.", false},
    {"diagnostics", "[Database Configuration]\r\ndriver=SQLite3\r\nserver=local\r\ndatabase=%1\r\n", "", true,
     "Error Checking is enabled.", false},
    {"settings of an older version", "[Connection Info]\r\nSQLServer=local\r\n", "", false,
     "Use OrvaneConfig to upgrade your INI config file to the current version.", true},
    {"no database behind the settings",
     "[Database Configuration]\r\ndriver=SQLite3\r\nserver=local\r\ndatabase=%1.missing/x.db\r\n", "", false,
     "OrvaneRequest will terminate since the database connection failed.\r\n"
     "The database file \"%1.missing/x.db\" does not exist",
     true},
};

class SplashMessagesTest : public WindowTest, public ::testing::WithParamInterface<SplashMessageCase> {};

// Notes, for every box, whether the splash was in sight; the fixture's
// double answers.
class SplashWitness final : public omui::MessageService {
public:
    // Takes the place of the current message service and keeps the one it displaced, which must
    // outlive this object. The destructor puts that one back, so witnesses have to be destroyed in
    // the reverse order of their creation.
    SplashWitness() : answers(omui::setMessageService(this)) {}
    ~SplashWitness() override { omui::setMessageService(answers); }
    omui::Button show(const omui::MessageRequest &request) override
    {
        // Noted before the box is passed on, so it is the state at the moment of asking. A splash
        // that doesn't exist counts as out of sight.
        splashInSight << (frmSplash && frmSplash->isVisible());
        return answers->show(request);
    }
    omui::MessageService *answers;
    QList<bool> splashInSight;
};

// Runs the whole start-up through StartMainWindow, because the splash belongs to that path, and
// lets the witness look at it at every box.
TEST_P(SplashMessagesTest, EveryStartUpMessageShowsWithTheSplashOutOfTheWay)
{
    const SplashMessageCase &c = GetParam();
    if (*c.sql)
        exec(QLatin1String(c.sql));
    // An empty file is enough to switch the diagnostics on; opening it for writing creates it and
    // the end of the block closes it.
    if (c.flagFile) {
        QFile flag(flagFile);
        ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    }
    QFile ini(flagDir.filePath("OrvaneMaintenance.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QString::fromLatin1(c.settings).replace(QStringLiteral("%1"), db->path()).toUtf8());
    ini.close();
    GlobalRecord = omGlobalRecord();
    const QString before = QDir::currentPath();
    QDir::setCurrent(flagDir.path());
    // Installed after the fixture's double, which it needs to find in place: the double still
    // supplies the answers and records the texts.
    SplashWitness witness;
    bool ended = false;
    try {
        StartMainWindow();
    } catch (const omui::ProgramEnd &) {
        // Noted instead of expected, since three of the five rows must come through without
        // ending.
        ended = true;
    }
    QDir::setCurrent(before);
    // The other tests create the window themselves; here StartMainWindow does the work, so the
    // fixture's pointer is taken from the global one afterwards.
    window = frmOpen;
    EXPECT_EQ(ended, c.ends);
    // Only the first message is pinned, as the diagnostics row shows many more. value(0) yields an
    // empty text when there was none.
    EXPECT_EQ(messages.texts().value(0), QString(c.first).replace(QStringLiteral("%1"), db->path()));
    // Expects one false for each box shown, so five boxes need five times false. A box that went
    // round the witness makes the lengths differ and fails as well.
    EXPECT_EQ(witness.splashInSight, QList<bool>(messages.shown.size(), false))
        << messages.texts().join(u'\n').toStdString();
    if (c.ends) {
        EXPECT_TRUE(frmSplash.isNull()) << "an ending start-up frees the splash";
    } else {
        ASSERT_FALSE(frmSplash.isNull());
        EXPECT_TRUE(frmSplash->isVisible()) << "the splash comes back after each box";
        // A start-up that goes on leaves the splash standing, so the test frees it.
        delete frmSplash.data();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowTest, SplashMessagesTest, ::testing::ValuesIn(splashMessageCases), RowName());

TEST_F(WindowTest, DiagnosticsReportEveryStepInOrder)
{
    QFile flag(flagFile);
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    flag.close();
    start();
    // The full list fixes both the order and the absence of further steps. The count of 3 is of
    // records, not people: the dialog lists two names for the same computer. No dialog is needed,
    // as the login is a requester's full name.
    EXPECT_EQ(
        messages.texts(),
        (QStringList{"Error Checking is enabled.", "Defaults Table Read.", "Computer Name: DESK1", "Opening User Info.",
                     "User Records Found: 3", "Getting Windows Login Name.", "Windows Login Name: Ann Smith",
                     "Extended Info Read.", "App Info Read.", "User Definitions Read.", "Default Values Applied.",
                     "Main Form Properties Applied.", "Setup Tables Opened.", "Theme Checked and Applied.",
                     "Report Builder and Editor Opened.", "Initial Search Completed."}));
    EXPECT_TRUE(window->vErrorChecking);
}

TEST_F(WindowTest, WithoutTheFlagFileNothingIsReported)
{
    start();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(window->vErrorChecking);
    // With nothing configured each panel holds its label, the label's space and the eight padding
    // spaces, hence nine after the colon.
    EXPECT_EQ(statusPanels().mid(0, 3), (QStringList{"Version: ", "Server:         ", "Database:         "}));
}

namespace {

struct DateRangeRow {
    const char *name;
    // Kept as text because it is put into the statement unquoted, which lets "null" become an SQL
    // null.
    const char *days;  // QueryRequestsDays of the Defaults row
    int back;          // days from the first search's start to today
};

class FirstSearchDateRangeTest : public WindowTest, public ::testing::WithParamInterface<DateRangeRow> {};

TEST_P(FirstSearchDateRangeTest, EndsTodayAndStartsTheSettingsDaysBack)
{
    const DateRangeRow &c = GetParam();
    exec(QStringLiteral("update Defaults set QueryRequestsDays=%1").arg(QLatin1String(c.days)));
    start();
    // Both dates are measured from the fixture's clock, so midnight can't shift them. With 30 the
    // search starts thirty days before that date; null, 0 and -5 all fall back to 365.
    EXPECT_EQ(named<QDateEdit>("editFromDate")->date(), clock.time.date().addDays(-c.back));
    EXPECT_EQ(named<QDateEdit>("editThruDate")->date(), clock.time.date());
    // Asks whether the panel would show if the window did. isVisible() is false for every child of
    // a window not on screen and would prove nothing.
    EXPECT_FALSE(named<QWidget>("panelSearch")->isVisibleTo(window));
    EXPECT_EQ(named<QTabWidget>("PageControl1")->currentWidget(), named<QWidget>("tabOverview"));
}

INSTANTIATE_TEST_SUITE_P(WindowTest, FirstSearchDateRangeTest,
                         ::testing::Values(DateRangeRow{"null is a year", "null", 365},
                                           DateRangeRow{"zero is a year", "0", 365},
                                           DateRangeRow{"negative is a year", "-5", 365},
                                           DateRangeRow{"thirty days", "30", 30}),
                         RowName());

struct FirstStatusRow {
    const char *name;
    const char *status;  // the requester's RequesterStatus
    QString selected;
};

class FirstStatusTest : public WindowTest, public ::testing::WithParamInterface<FirstStatusRow> {};

TEST_P(FirstStatusTest, IsTheRequestersDefault)
{
    const FirstStatusRow &c = GetParam();
    // The value is quoted here, so the empty row stores an empty text and not a null.
    exec(QStringLiteral("update Employees set RequesterStatus='%1'").arg(QLatin1String(c.status)));
    start();
    EXPECT_EQ(window->SelectedStatusCaption(false), c.selected);
}

INSTANTIATE_TEST_SUITE_P(WindowTest, FirstStatusTest,
                         ::testing::Values(FirstStatusRow{"submitted", "Submitted", "Submitted"},
                                           FirstStatusRow{"canceled", "Canceled", "Canceled"},
                                           FirstStatusRow{"unknown status shows the replies", "Nonsense", "Replies"},
                                           FirstStatusRow{"no status shows the replies", "", "Replies"}),
                         RowName());

}  // namespace

TEST_F(WindowTest, ThemesRefusedForceTheWindowsStyleOverThePreferences)
{
    exec("update Defaults set AllowThemes='N'");
    // Stores preferences for employee 1, Ann Smith, as Name=Value lines. The second line shows
    // that the rest of the record still counts: only the style gives way to the refusal.
    exec("insert into EmployeeDefs (Application, Form, Name, EmployeeRecord, Definition) values "
         "('OrvaneRequest', 'NA', 'OrvaneRequest', 1, 'AppStyle=Dark Room\r\nPromptClose=1\r\n')");
    start();
    EXPECT_EQ(AppInfo.AppStyle, "Windows");
    EXPECT_EQ(AppInfo.PromptClose, 1);
    EXPECT_EQ(AppInfo.Rap, 0);
    EXPECT_TRUE(DataModule1->sqlUserDefs->active());
}

// ---- the four ends ------------------------------------------------------------------

TEST_F(WindowTest, RequestConnectionNotOpenEndsAfterSayingWhy)
{
    // The folder is missing as well as the file, so the database can't be created on opening.
    const QString missing = flagDir.filePath("missing/none.db");
    GlobalRecord.DBConnStr = QStringLiteral("ODBCDriver=SQLite3;Database=") + missing + QStringLiteral(";DriverID=ODBC");
    window = new TfrmOpen;
    EXPECT_THROW(window->StartWithSettings(), omui::ProgramEnd);
    EXPECT_EQ(messages.texts(), QStringList{"OrvaneRequest will terminate since the database connection failed.\r\n"
                                            "The database file \"" + missing + "\" does not exist"});
    EXPECT_EQ(messages.shown[0].icon, omui::Icon::Error);
    // The start ends before anyone is identified.
    EXPECT_TRUE(GlobalRecord.UserFullName.isEmpty());
}

TEST_F(WindowTest, NoConnectionStringEndsAfterItsMessage)
{
    GlobalRecord.DBConnStr.clear();
    window = new TfrmOpen;
    EXPECT_THROW(window->StartWithSettings(), omui::ProgramEnd);
    EXPECT_EQ(messages.texts(),
              QStringList{"No database configuration detected. Please contact your system administrator."});
}

TEST_F(WindowTest, ShowingWithoutARequesterEnds)
{
    exec("update Employees set Requester='N'");
    start();
    // Without a requester, start() only reports and returns; the end comes on showing. Its message
    // is cleared so that the list below holds the ending's alone.
    messages.shown.clear();
    EXPECT_THROW(window->FormShow(), omui::ProgramEnd);
    EXPECT_EQ(messages.texts(), QStringList{"OrvaneRequest will terminate since no requester has been selected."});
}

TEST_F(WindowTest, ShowingWithARequesterFillsTheUserPanel)
{
    exec("update Defaults set MgmtOfChangeReq='Y'");
    start();
    AppInfo.MgmtOfChangeReqEnabled = QStringLiteral("Y");
    window->FormShow();
    EXPECT_EQ(window->StatusPanels[3]->text(), "User: Ann Smith");
    EXPECT_FALSE(named<QCheckBox>("cbMgmtOfChange")->isHidden());
    // Column 0 is a valid place, so the check is for zero or more.
    EXPECT_GE(window->View1->gridModel()->findColumn("View1MgmtOfChange"), 0);
}

// ---- closing and errors --------------------------------------------------------------

TEST_F(WindowTest, CloseQuery)
{
    start();
    omdata::Query &requests = *DataModule1->sqlRequests;
    // An unposted record refuses the close before any question is asked, and brings the data tab
    // forward so the user can see it.
    ASSERT_TRUE(requests.append());
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_EQ(messages.texts(), QStringList{"Please post or cancel the current request record before closing."});
    EXPECT_EQ(named<QTabWidget>("PageControl1")->currentWidget(), named<QWidget>("tabData"));
    // Leaves the insert state; otherwise the closes below would be refused for the same reason.
    requests.cancel();

    messages.shown.clear();
    AppInfo.PromptClose = 0;
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_TRUE(messages.shown.isEmpty());

    AppInfo.PromptClose = 1;
    // The answers are used up in order: No keeps the window open at the first close, Yes lets the
    // second go through.
    messages.answers = {Button::No, Button::Yes};
    EXPECT_FALSE(window->FormCloseQuery());
    EXPECT_TRUE(window->FormCloseQuery());
    EXPECT_EQ(messages.texts(),
              (QStringList{"Do you wish to exit OrvaneRequest?", "Do you wish to exit OrvaneRequest?"}));
}

TEST_F(WindowTest, PreferencesSavedOnCloseComeBackAtTheNextStart)
{
    start();
    AppInfo.AppStyle = QStringLiteral("Dark Room");
    AppInfo.GridFont = QStringLiteral("DejaVu Sans");
    AppInfo.GridFontSize = 11;
    AppInfo.ImagePosition = 2;
    AppInfo.PromptClose = 1;
    // The leading space is part of the value and has to survive being stored and read back.
    AppInfo.DefaultTab = QStringLiteral(" Overview");
    // Copied before closing, so the stored text is compared with the preferences as they were set.
    const TAppInfo saved = AppInfo;
    window->FormClose();
    const QString stored =
        scalar("select Definition from EmployeeDefs where Form='NA' and EmployeeRecord=1").toString();
    EXPECT_EQ(stored, UserPreferenceLines(saved));

    restart();
    EXPECT_EQ(AppInfo.AppStyle, "Dark Room");
    EXPECT_EQ(AppInfo.GridFont, "DejaVu Sans");
    EXPECT_EQ(AppInfo.GridFontSize, 11);
    EXPECT_EQ(AppInfo.ImagePosition, 2);
    EXPECT_EQ(AppInfo.PromptClose, 1);
    EXPECT_EQ(AppInfo.DefaultTab, " Overview");
    window->FormClose();
    // Closing again after the reload must write the same text into the same row: nothing is lost
    // on the way in and out, and no second row appears.
    EXPECT_EQ(scalar("select Definition from EmployeeDefs where Form='NA' and EmployeeRecord=1").toString(), stored);
    EXPECT_EQ(scalar("select count(*) from EmployeeDefs where Form='NA'").toInt(), 1);
}

TEST_F(WindowTest, ChangeRequesterWithNoRequesterLeftEnds)
{
    start();
    // Done after the start, which has already identified Ann Smith, so it is the new choice that
    // finds nobody.
    exec("update Employees set Requester='N'");
    EXPECT_THROW(window->btnChangeRequesterClick(), omui::ProgramEnd);
    EXPECT_EQ(messages.texts(), QStringList{"OrvaneRequest will terminate since no requester has been selected."});
}

TEST_F(WindowTest, UncaughtErrorsAreShownAndLogged)
{
    start();
    window->AppException(std::runtime_error("Disk full"));
    EXPECT_EQ(messages.texts(), QStringList{"Disk full"});
    EXPECT_EQ(messages.shown.first().icon, omui::Icon::Error);
    // Joining the two columns lets one value check both; a null in either would make the whole
    // null. The error is logged under System even though a requester is signed in.
    EXPECT_EQ(scalar("select ErrorUser || ':' || ErrorText from ErrorLog").toString(), "System:Disk full");
}

}  // namespace omtest

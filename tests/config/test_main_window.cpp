/*
 * Drives the configuration window through its own widgets and checks what a user would see:
 * captions, start-up values, driver choice, file naming, folder dialogs and help. Each test builds
 * a ConfigTestWindow, which holds the window together with a program folder and a record of shown
 * messages. Passing false as its second argument leaves FormCreate to the test, so that settings
 * files, the command line or the driver hooks can be put in place first. A RecordingFileDialogs
 * must be alive before a folder button is triggered; it records each request and hands back the
 * preset answer, an empty one standing for a cancelled dialog.
 */
#include "tests/config/omConfigTestWindow.h"
#include "tests/support/omRecordingFileDialogs.h"

#include "config/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>

#include <gtest/gtest.h>

using omtest::ConfigTestWindow;
using omtest::RecordingFileDialogs;

namespace {

// The install folder a new settings file names: the user's Documents folder
// (the settings of Windows name "C:\OrvaneTech\", a drive this computer has not).
QString documentsFolder()
{
    // The slash belongs to the expected text: writableLocation returns the path without one, and
    // the tests compare the field as an exact string.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/';
}

// Finds a widget by object name and type. EXPECT_NE is used because the ASSERT macros can't be
// used in a function that returns a value; a missing widget is reported by name and null comes
// back, so callers that dereference the result rely on the name and type being right.
template <typename W>
W *child(const ConfigTestWindow &t, const char *name)
{
    W *w = t.window->findChild<W *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

}  // namespace

// Pins the texts and start values of a new window that was given no command line and no settings
// file. The tables pair an object name with its exact caption, so renaming a widget or rewording a
// label needs a change here too.
TEST(ConfigMainWindow, ShowsEveryControlWithItsCaptionAndDefault)
{
    ConfigTestWindow t;
    t.window->show();
    EXPECT_EQ(t.window->windowTitle(), "OrvaneConfiguration");
    EXPECT_EQ(t.window->objectName(), "frmMain");

    const struct {
        const char *name;
        const char *caption;
    } buttons[] = {{"btnLoad", "Load Config File"},
                   {"btnTest", "Test Connection"},
                   {"btnSave", "Write Encrypted Config File"},
                   {"btnHelp", "&Help"},
                   {"btnClose", "Close"}};
    for (const auto &b : buttons)
        EXPECT_EQ(child<QPushButton>(t, b.name)->text(), b.caption);
    // The write button starts disabled, so a test that wants to save must enable it or call its
    // handler directly.
    EXPECT_FALSE(child<QPushButton>(t, "btnSave")->isEnabled());

    const struct {
        const char *name;
        const char *text;
    } labels[] = {{"lblFile", "Config File Name"},
                  {"lblApp", "Application Name"},
                  {"lblDriver", "Driver"},
                  {"lblServer", "Server Name"},
                  {"lblDatabase", "Database Name"},
                  {"lblLogin", "Login Account"},
                  {"lblPassword", "Login Password"},
                  {"lblTimeout", "Connect Timeout"},
                  {"lblInstallFolder", "Install Folder"},
                  {"lblWindowsLoginNote", "(for logging into application, if applicable)"}};
    for (const auto &l : labels)
        EXPECT_EQ(child<QLabel>(t, l.name)->text(), l.text);

    auto *app = child<QComboBox>(t, "editApp");
    EXPECT_EQ(app->currentText(), "OrvaneMaintenance");
    ASSERT_EQ(app->count(), 3);
    EXPECT_EQ(app->itemText(2), "OrvaneMaintenance - Mobile");
    EXPECT_EQ(child<QCheckBox>(t, "editWindowsAuth")->text(), "Use Windows Auth");
    EXPECT_EQ(child<QCheckBox>(t, "editWindowsLogin")->text(), "Use Windows Login");
    EXPECT_EQ(child<QLineEdit>(t, "editPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(child<QSpinBox>(t, "editTimeout")->value(), 10);
    EXPECT_EQ(child<QLineEdit>(t, "editInstallWorkFilesRootFolder")->text(), documentsFolder());
    EXPECT_EQ(child<QLabel>(t, "lbStatus")->text(), "");
    EXPECT_TRUE(child<QLabel>(t, "lblVersion")->text().startsWith("OrvaneConfig Version: "));
    EXPECT_TRUE(child<QLabel>(t, "lblCopyright")->text().startsWith("Copyright"));
    EXPECT_TRUE(
        child<QPlainTextEdit>(t, "memoInfo")
            ->toPlainText()
            .startsWith("This utility will write data to the configuration file for the selected application."));
    EXPECT_TRUE(child<QPlainTextEdit>(t, "memoInfo")->isReadOnly());
    EXPECT_NE(child<QToolButton>(t, "imgDB"), nullptr);
    // focusWidget() names the child that holds the focus within this window even when the window
    // is not the active one, so the check doesn't depend on the desktop activating it.
    EXPECT_EQ(t.window->focusWidget(), child<QLineEdit>(t, "editFile"));
}

// The address rows exist but take no part in the layout: the widgets stay hidden, the window is
// lower, and the row below them moves up.
TEST(ConfigMainWindow, ServiceAddressRowsStayHiddenAndTheWindowShrinks)
{
    ConfigTestWindow t;
    t.window->show();
    // The names cover line edits, buttons and labels, hence the lookup as plain QWidget. The
    // result is dereferenced at once, so each name must belong to an existing widget.
    for (const char *name : {"editOMAppBaseUrl", "editOMSrvBaseUrl", "editAuthAppBaseUrl", "editAuthSrvBaseUrl",
                             "btnOMAppTestUrl", "btnOMSrvTestUrl", "btnAuthAppTestUrl", "btnAuthSrvTestUrl",
                             "lblOMAppBaseUrl", "lblOMSrvBaseUrl", "lblAuthAppBaseUrl", "lblAuthSrvBaseUrl"})
        EXPECT_FALSE(t.window->findChild<QWidget *>(QLatin1String(name))->isVisible()) << name;
    // Hidden widgets keep their caption and placeholder.
    EXPECT_EQ(child<QPushButton>(t, "btnOMAppTestUrl")->text(), "Test Connection");
    EXPECT_FALSE(child<QLineEdit>(t, "editOMSrvBaseUrl")->placeholderText().isEmpty());
    // The counterpart of the loop above: isVisible() is true only when the parents are shown as
    // well, so this proves that the window is up and the hidden rows are hidden by themselves.
    EXPECT_TRUE(child<QLineEdit>(t, "editInstallWorkFilesRootFolder")->isVisible());
    // 507 pixels: the height loses 100 for the hidden rows while the width stays unchanged.
    EXPECT_EQ(t.window->height(), 607 - 100);
    EXPECT_EQ(t.window->width(), 659);
    // The install folder row follows the Windows-login row directly.
    const int loginBottom = child<QCheckBox>(t, "editWindowsLogin")->geometry().bottom();
    // geometry() counts from the parent widget's corner, so both numbers must refer to the same
    // parent. A gap of 20 pixels or more would mean that the hidden rows still reserve room
    // between the two.
    const int installTop = child<QLineEdit>(t, "editInstallWorkFilesRootFolder")->geometry().top();
    EXPECT_LT(installTop - loginBottom, 20);
}

// With no settings file at creation, FormCreate takes its values from the command line. Parameters
// count by position: server, database, login and password, then two yes/no words.
TEST(ConfigMainWindow, WithoutSettingsFileTheCommandLineFillsTheFields)
{
    // A line with two parameters is not the same as an empty one: {"SRV2", "OMDB"} gives the login
    // NoUser, the password NoPassword and Windows authentication switched on, while an empty line
    // leaves the four texts blank and the box clear.
    const struct {
        QStringList params;
        QString server, database, login, password;
        bool windowsAuth;
    } cases[] = {
        {{"SRV1", "OMDB", "sa", "secret", "no", "no"}, "SRV1", "OMDB", "sa", "secret", false},
        {{}, "", "", "", "", false},
        {{"SRV2", "OMDB"}, "SRV2", "OMDB", "NoUser", "NoPassword", true},
    };
    for (const auto &c : cases) {
        ConfigTestWindow t(c.params);
        EXPECT_EQ(t.window->cbServer->currentText(), c.server);
        EXPECT_EQ(t.window->editDatabase->text(), c.database);
        EXPECT_EQ(t.window->editLogin->text(), c.login);
        EXPECT_EQ(t.window->editPassword->text(), c.password);
        EXPECT_EQ(t.window->editWindowsAuth->isChecked(), c.windowsAuth);
        EXPECT_TRUE(t.window->editWindowsLogin->isChecked());  // checked whatever the line said
        // The file field is filled although no such file exists yet; it names the place a save
        // would write to.
        EXPECT_EQ(t.window->editFile->text(), t.settingsPath());
        EXPECT_TRUE(t.messages.shown.isEmpty());
    }
}

TEST(ConfigMainWindow, AnExistingSettingsFileIsNotReadAtCreation)
{
    // FormCreate is held back so that the file is already on disk when the window looks for it.
    ConfigTestWindow t({}, false);
    t.writeFile("OrvaneMaintenance.ini", "[Database Configuration]\nserver=FROMFILE\ndatabase=DB\n");
    // A complete command line is supplied on purpose: the blank fields below then prove that the
    // mere presence of a file switches it off, and that neither source is read until the user
    // loads.
    t.window->commandLine = {"SRV1", "OMDB", "sa", "secret", "yes", "no"};
    t.window->FormCreate();
    EXPECT_EQ(t.window->cbServer->currentText(), "");
    EXPECT_EQ(t.window->editDatabase->text(), "");
    EXPECT_EQ(t.window->editLogin->text(), "");
    EXPECT_FALSE(t.window->editWindowsAuth->isChecked());
    EXPECT_TRUE(t.window->editWindowsLogin->isChecked());
    EXPECT_EQ(t.window->editFile->text(), t.settingsPath());
}

// Checks how the driver box merges two sources, the yes/no probe for versions 17 and 18 and the
// list of other drivers, and which entry it selects.
TEST(ConfigMainWindow, DriverListHoldsTheInstalledDriversWithTheNewestMicrosoftOneSelected)
{
    // In the last case the probe yields 17 and 18, then the list offers 18 again, FreeTDS, and 17
    // in lower case. The repeats are dropped without regard to case, leaving 17, 18, FreeTDS, and
    // 18 is selected although it is neither first nor last. With no driver found, the box holds a
    // single notice instead of being empty.
    const struct {
        bool has17, has18;
        QStringList others;  // every installed driver that reaches SQL Server
        QStringList items;
        QString selected;
    } cases[] = {
        {true, false, {}, {"ODBC Driver 17 for SQL Server"}, "ODBC Driver 17 for SQL Server"},
        {true,
         true,
         {},
         {"ODBC Driver 17 for SQL Server", "ODBC Driver 18 for SQL Server"},
         "ODBC Driver 18 for SQL Server"},
        {false, false, {}, {"Driver needs to be installed"}, "Driver needs to be installed"},
        {false, false, {"FreeTDS"}, {"FreeTDS"}, "FreeTDS"},
        {true,
         true,
         {"ODBC Driver 18 for SQL Server", "FreeTDS", "odbc driver 17 for sql server"},
         {"ODBC Driver 17 for SQL Server", "ODBC Driver 18 for SQL Server", "FreeTDS"},
         "ODBC Driver 18 for SQL Server"},
    };
    for (const auto &c : cases) {
        ConfigTestWindow t({}, false);
        // Both hooks must be replaced before FormCreate, which fills the box from them. They
        // capture the case by reference, which holds because the window is destroyed before the
        // loop moves on.
        t.window->isODBCDriverInstalled = [&](int v) { return v == 17 ? c.has17 : v == 18 && c.has18; };
        t.window->installedSqlServerDrivers = [&] { return c.others; };
        t.window->FormCreate();
        QStringList items;
        for (int i = 0; i < t.window->editDriver->count(); ++i)
            items << t.window->editDriver->itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(t.window->editDriver->currentText(), c.selected);
    }
}

// A settings file in the current folder decides which folder the window works with, even when the
// program folder has one too. Later file names and the folder dialog then start from there.
TEST(ConfigMainWindow, ASettingsFileInTheCurrentFolderComesFirst)
{
    QTemporaryDir work;
    // The current folder belongs to the whole process, so it is remembered here and put back at
    // the end; otherwise later tests would start in a folder that is deleted with this one.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    {
        // The inner block closes the file, so its content is on disk before a window looks for it.
        QFile ini(work.filePath("OrvaneMaintenance.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Database Configuration]\nserver=FROMFILE\ndatabase=DB\n");
    }
    // The second pass adds a competing file in the program folder; the expected results are the
    // same in both.
    for (bool alsoInProgramFolder : {false, true}) {
        ConfigTestWindow t({"SRV1", "OMDB", "sa", "secret", "no", "no"}, false);
        if (alsoInProgramFolder)
            t.writeFile("OrvaneMaintenance.ini", "[Database Configuration]\nserver=PROGRAM\n");
        RecordingFileDialogs dialogs;
        t.window->FormCreate();
        const QString folder = QFileInfo(work.path()).absoluteFilePath();
        EXPECT_EQ(t.window->editFile->text(), folder + "/OrvaneMaintenance.ini");
        EXPECT_EQ(t.window->cbServer->currentText(), "");  // a file exists: the command line is not read
        t.window->editApp->setCurrentText("OrvaneRequest");
        EXPECT_EQ(t.window->editFile->text(), folder + "/OrvaneRequest.ini");
        t.window->editFileButton->trigger();
        // Comparing the whole list also proves that the button opened exactly one dialog.
        EXPECT_EQ(dialogs.starts(), QStringList{folder});
    }
    QDir::setCurrent(before);
}

// The file field is built from a folder and the application name. Changing the name rebuilds it,
// and the chosen folder is remembered separately from the text in the field.
TEST(ConfigMainWindow, FileNameFollowsTheApplicationNameInTheChosenFolder)
{
    ConfigTestWindow t;
    // A leftover status is planted so that its disappearance shows that changing the application
    // clears it.
    t.window->lbStatus->setText("Connection Successful!");
    t.window->editApp->setCurrentText("OrvaneRequest");
    EXPECT_EQ(t.window->editFile->text(), t.folder() + "/OrvaneRequest.ini");
    EXPECT_EQ(t.window->lbStatus->text(), "");

    RecordingFileDialogs dialogs;
    dialogs.answer = QStringLiteral("/srv/settings");
    t.window->editFileButton->trigger();
    // Stops the test here if no dialog was asked for, since the next lines index the first entry.
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].request.kind, omui::FileDialogKind::Folder);
    EXPECT_EQ(dialogs.asked[0].request.start, t.folder());
    EXPECT_EQ(dialogs.asked[0].parent, t.window.get());
    EXPECT_EQ(t.window->editFile->text(), "/srv/settings/OrvaneRequest.ini");
    t.window->editApp->setCurrentText("OrvaneMaintenance");
    EXPECT_EQ(t.window->editFile->text(), "/srv/settings/OrvaneMaintenance.ini");

    // Cancelling keeps the file name but later names use the program folder again.
    dialogs.answer.clear();
    t.window->editFileButton->trigger();
    EXPECT_EQ(t.window->editFile->text(), "/srv/settings/OrvaneMaintenance.ini");
    t.window->editApp->setCurrentText("OrvaneRequest");
    EXPECT_EQ(t.window->editFile->text(), t.folder() + "/OrvaneRequest.ini");
}

// The start folder comes from the last confirmed dialog, not from the field: the first dialog
// opens on Documents and returns /opt/work/, then /typed is entered by hand, yet the second dialog
// opens on /opt/work/. Cancelling it leaves the typed text alone.
TEST(ConfigMainWindow, InstallFolderButtonOpensOnTheLastConfirmedFolder)
{
    ConfigTestWindow t;
    RecordingFileDialogs dialogs;
    dialogs.answer = "/opt/work/";
    t.window->editInstallWorkFilesRootFolderButton->trigger();
    EXPECT_EQ(t.window->editInstallWorkFilesRootFolder->text(), "/opt/work/");
    t.window->editInstallWorkFilesRootFolder->setText("/typed");
    dialogs.answer.clear();
    t.window->editInstallWorkFilesRootFolderButton->trigger();
    EXPECT_EQ(t.window->editInstallWorkFilesRootFolder->text(), "/typed");
    EXPECT_EQ(dialogs.starts(), QStringList({documentsFolder(), "/opt/work/"}));
}

// Follows the help window through its life: the first click creates it, a second click keeps the
// same one, and the Close button or Escape ends it so that a later click makes a new one.
TEST(ConfigMainWindow, HelpOpensOneWindowAtATime)
{
    ConfigTestWindow t;
    t.window->btnHelp->click();
    ASSERT_TRUE(frmHelp);
    // A QPointer turns null when its object is destroyed, which lets the test tell a deleted
    // window from one that was merely closed.
    QPointer<TfrmHelp> first = frmHelp;
    EXPECT_EQ(first->windowTitle(), "Configuration Utility Help");
    // The help speaks of the fields the window shows, and of no other.
    const QString help = first->rchEdtHelp->toPlainText();
    for (QLabel *label : t.window->findChildren<QLabel *>()) {
        // isVisibleTo() asks whether the field would show if the window did. This window is never
        // shown, so isVisible() would be false throughout and the loop would check nothing.
        if (label->buddy() && label->buddy()->isVisibleTo(t.window.get())) {
            EXPECT_TRUE(help.contains(label->text())) << label->text().toStdString();
        }
    }
    // The check boxes carry their own text and have no buddy label, so the loop above can't find
    // them.
    for (const char *field : {"Use Windows Auth", "Use Windows Login"})
        EXPECT_TRUE(help.contains(QLatin1String(field))) << field;
    EXPECT_FALSE(help.contains("Protocol"));
    t.window->btnHelp->click();
    EXPECT_EQ(frmHelp, first);

    first->btnClose->click();
    // The global pointer is cleared at once on closing, while the object itself lives until its
    // deferred deletion is handled.
    EXPECT_FALSE(frmHelp);
    // No event loop runs here, and deferred deletions are then carried out only when asked for by
    // this event type.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    t.window->btnHelp->click();
    ASSERT_TRUE(frmHelp);
    // Sent straight to the window, so the key arrives without the help window having the keyboard
    // focus.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(frmHelp, &escape);
    EXPECT_FALSE(frmHelp);
}

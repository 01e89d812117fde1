/*
 * Saves and loads settings files through the window and checks the text on disk, the fields
 * afterwards and the global record. A save encrypts with the key and IV in GlobalRecord and stores
 * them in the file; loading the current layout sets both from the file, while a load of the older
 * encrypted layout leaves them alone. GlobalRecord and the program variant are shared by the whole
 * process, so tests set them with useKey or SetProgramVariant after making the window. Some tests
 * click the buttons and others call the handlers directly, which also works while the write button
 * is disabled.
 */
#include "tests/config/omConfigTestWindow.h"
#include "tests/support/omLogCapture.h"

#include "common/omDatabaseConfig.h"
#include "common/omGlobals.h"
#include "common/omProgramVariant.h"
#include "common/omSysUtils.h"

#include "platform/crypto/omBlowfish.h"
#include "platform/crypto/omSha1.h"
#include "platform/settings/omIniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using omtest::ConfigTestWindow;

namespace {

// Long enough to encrypt with; a test further down uses a short key to make a save fail.
const QString DbKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString DbIV = QStringLiteral("ivtext12345678");

// Copies the code units as they lie in memory, so the result is little-endian where the processor
// is. size() counts UTF-16 units of two bytes each, and no terminating zero is included.
QByteArray utf16le(const QString &s)
{
    return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
}

// A value in the older settings format: Blowfish-CFB8 of the UTF-16LE text.
// Each key-stream byte comes from decrypting the cipher so far plus a zero.
QString legacyValue(const QString &plain)
{
    // The key is the SHA-1 hash of the UTF-16LE bytes of a text set by the build. It must be the
    // text the loader uses, or the values made here would not decrypt.
    const QByteArray key = omcrypto::sha1(utf16le(QStringLiteral(OM_TEST_LEGACY_KEY_TEXT)));
    const QByteArray p = utf16le(plain);
    QByteArray cipher;
    for (qsizetype i = 0; i < p.size(); ++i) {
        // In CFB8 a decrypted byte is the cipher byte XOR a stream byte that depends only on the
        // key and earlier cipher bytes. Decrypting a zero at position i therefore yields the bare
        // stream byte, since 0 XOR s is s, and XOR with the plain byte gives the cipher byte. It
        // must be appended before the next round, because later stream bytes depend on it. Each
        // round decrypts the whole prefix again, which is fine for short test values.
        const char stream = omcrypto::blowfishCfb8Decrypt(key, cipher + '\0').at(i);
        cipher.append(char(p.at(i) ^ stream));
    }
    return QString::fromLatin1(cipher.toBase64());
}

// A file that can't be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives the fields values that are hard to carry through a file: a backslash in the server name, a
// non-ASCII letter and separators in the password, blanks around an address. Both check boxes are
// set explicitly, to opposite states.
void fillFields(TfrmMain &w)
{
    // Changing the application also renames the file field, so a test that wants another target
    // must set it after this call.
    w.editApp->setCurrentText("OrvaneRequest");
    w.editDriver->setCurrentText("ODBC Driver 18 for SQL Server");
    w.cbServer->setCurrentText("DBHOST\\SQL2019");
    w.editDatabase->setText("Maintenance");
    w.editLogin->setText("otuser");
    w.editPassword->setText(QString(60, u'p') + "\u00e9;{}=");  // longer than one Base64 line
    w.editTimeout->setValue(25);
    w.editWindowsAuth->setChecked(false);
    w.editWindowsLogin->setChecked(true);
    w.editInstallWorkFilesRootFolder->setText("/opt/orvane/work/");
    // A save trims the blanks and the trailing backslash, leaving "app.example.org"; the forward
    // slash of the next address is kept.
    w.editOMAppBaseUrl->setText(" app.example.org\\ ");
    w.editOMSrvBaseUrl->setText("https://api.example.org/");
    w.editAuthAppBaseUrl->setText("auth.example.org");
    w.editAuthSrvBaseUrl->setText("");
}

// Writes to the global record, not to a window, so it affects whichever window saves next. Loading
// a file in the current layout replaces both values.
void useKey(const QString &key = DbKey, const QString &iv = DbIV)
{
    GlobalRecord.Key = key;
    GlobalRecord.IV = iv;
}

}  // namespace

// Round trip with two windows: one writes, and a second one with its own folder and deliberately
// wrong keys loads the same file. Whatever the second window shows must therefore have come from
// the file.
TEST(ConfigSettingsFile, WriteAndLoadGiveBackEveryField)
{
    ConfigTestWindow writer;
    useKey();
    fillFields(*writer.window);
    // click() does nothing on a disabled button, and a new window has this one disabled.
    writer.window->btnSave->setEnabled(true);
    writer.window->btnSave->click();
    EXPECT_EQ(writer.messages.texts(), QStringList({"The configuration file has been written."}));

    const QString path = writer.folder() + "/OrvaneRequest.ini";
    const omsys::IniFile ini(path);
    // Sections and keys are compared as ordered lists, so a new, missing or moved key fails the
    // test.
    EXPECT_EQ(ini.sections(), QStringList({"Database Configuration", "InstallWorkFilesRootDir"}));
    EXPECT_EQ(ini.keys("Database Configuration"),
              QStringList({"key", "iv", "db", "application", "driver", "timeout", "server", "port", "database",
                           "username", "password", "useWindowsAuthentication", "useWindowsLogin", "OMAppBaseURL",
                           "OMSrvBaseURL", "AuthAppBaseURL", "AuthSrvBaseURL"}));
    // The key is stored through Rot18Text and not as it stands; the other tests build their files
    // the same way.
    EXPECT_EQ(ini.readString("Database Configuration", "key", {}), Rot18Text(DbKey));
    EXPECT_EQ(ini.readString("Database Configuration", "port", {}), "1433");
    EXPECT_EQ(ini.readString("Database Configuration", "db", {}), "mssql");
    EXPECT_EQ(ini.readString("Database Configuration", "timeout", {}), "25");
    EXPECT_EQ(ini.readString("Database Configuration", "useWindowsLogin", {}), "1");
    EXPECT_EQ(ini.readString("Database Configuration", "OMAppBaseURL", {}), "app.example.org");
    EXPECT_EQ(ini.readString("Database Configuration", "OMSrvBaseURL", {}), "https://api.example.org/");
    EXPECT_TRUE(ini.readString("Database Configuration", "username", {}).startsWith("ENCRYPTED|"));
    // The marker alone doesn't prove encryption, so the raw bytes are searched for the plain login
    // as well.
    EXPECT_FALSE(readAll(path).contains("otuser"));
    // one line per key, also for the long password
    EXPECT_EQ(readAll(path).count('\n'), 1 + 17 + 1 + 1);

    ConfigTestWindow reader;
    // If the load failed to take over the key and IV from the file, the encrypted values could not
    // be read back.
    useKey("wrong", "wrong");
    reader.window->editFile->setText(path);
    reader.window->btnLoad->click();
    const TfrmMain &r = *reader.window;
    EXPECT_TRUE(reader.messages.shown.isEmpty()) << reader.messages.texts().join('|').toStdString();
    EXPECT_EQ(GlobalRecord.Key, DbKey);
    EXPECT_EQ(GlobalRecord.IV, DbIV);
    EXPECT_EQ(r.editApp->currentText(), "OrvaneRequest");
    EXPECT_EQ(r.editDriver->currentText(), "ODBC Driver 18 for SQL Server");
    EXPECT_EQ(r.cbServer->currentText(), "DBHOST\\SQL2019");
    EXPECT_EQ(r.editDatabase->text(), "Maintenance");
    EXPECT_EQ(r.editLogin->text(), "otuser");
    EXPECT_EQ(r.editPassword->text(), QString(60, u'p') + "\u00e9;{}=");
    EXPECT_EQ(r.editTimeout->value(), 25);
    EXPECT_FALSE(r.editWindowsAuth->isChecked());
    EXPECT_TRUE(r.editWindowsLogin->isChecked());
    EXPECT_EQ(r.editInstallWorkFilesRootFolder->text(), "/opt/orvane/work/");
    EXPECT_EQ(r.editOMAppBaseUrl->text(), "app.example.org");
    EXPECT_EQ(r.editOMSrvBaseUrl->text(), "https://api.example.org/");
    EXPECT_EQ(r.editAuthAppBaseUrl->text(), "auth.example.org");
    EXPECT_EQ(r.editAuthSrvBaseUrl->text(), "");
    // the loaded application name renames the file field, in the reader's folder
    EXPECT_EQ(r.editFile->text(), reader.folder() + "/OrvaneRequest.ini");
    // Loading doesn't enable the write button.
    EXPECT_FALSE(r.btnSave->isEnabled());
}

// Checks that the file format is shared: what the window writes is read by ReadDatabaseConfig
// running as another program variant.
TEST(ConfigSettingsFile, TheRequestClientReadsWhatTheUtilityWrote)
{
    ConfigTestWindow t;
    useKey();
    fillFields(*t.window);
    t.window->btnSaveClick();
    const QString path = t.folder() + "/OrvaneRequest.ini";

    // Emptied first, so that the values checked below can only come from the file and not from the
    // save just made.
    GlobalRecord = omGlobalRecord();
    SetProgramVariant(omProgramVariant::RequestClient);
    const omsys::IniFile ini(path);
    ReadDatabaseConfig(&ini, {});
    // Put back before the checks, because the variant is process-wide and the tests after this one
    // expect the utility.
    SetProgramVariant(omProgramVariant::ConfigUtility);
    EXPECT_EQ(GlobalRecord.Key, DbKey);
    EXPECT_EQ(GlobalRecord.DBServerName, "DBHOST\\SQL2019");
    EXPECT_EQ(GlobalRecord.DBName, "Maintenance");
    EXPECT_EQ(GlobalRecord.DBUserName, "otuser");
    EXPECT_EQ(GlobalRecord.DBUserPassword, QString(60, u'p') + "\u00e9;{}=");
    EXPECT_EQ(GlobalRecord.DBDriver, "ODBC Driver 18 for SQL Server");
    EXPECT_EQ(GlobalRecord.DBDriverName, "ODBC");
    EXPECT_EQ(GlobalRecord.DBTimeOutSeconds, 25);
    EXPECT_FALSE(GlobalRecord.UseWindowsAuthentication);
}

// Loads a file in the older encrypted layout, then saves it and checks that the encrypted section
// gives way to the current one while the same values live on.
TEST(ConfigSettingsFile, LegacyFileLoadsAndIsUpgradedByTheWrite)
{
    ConfigTestWindow t;
    // The plain server name is a decoy: when the encrypted section has an SQLServer of its own,
    // that one wins, so OLDHOST is expected and not PLAIN.
    QByteArray legacy = "[Connection Info]\nSQLServer=PLAIN\n[Connection Info Encrypted]\n";
    const QList<QPair<const char *, QString>> values = {{"Application", "OrvaneMaintenance"},
                                                        {"SQLDriver", "ODBC Driver 17 for SQL Server"},
                                                        {"SQLServer", "OLDHOST"},
                                                        {"SQLDatabase", "OldDb"},
                                                        {"UseWindowsAuthentication", "yes"},
                                                        {"SQLLogin", "olduser"},
                                                        {"SQLPassword", "oldpass"},
                                                        {"OMAppBaseURL", "app.old"},
                                                        {"OMSrvBaseURL", "api.old"},
                                                        {"AuthAppBaseURL", "auth.old"},
                                                        {"AuthSrvBaseURL", "authapi.old"},
                                                        {"SQLTimeout", "30"},
                                                        {"UseWindowsLogin", "No"}};
    for (const auto &[key, value] : values)
        legacy += QByteArray(key) + '=' + legacyValue(value).toLatin1() + '\n';
    // a current section beside the legacy one is not read
    legacy +=
        "[Database Configuration]\nkey=" + Rot18Text("ffffffffffffffffffffffffffffffff").toLatin1() + "\nserver=NEW\n";
    t.writeFile("OrvaneMaintenance.ini", legacy);

    useKey();
    t.window->btnLoad->click();
    EXPECT_TRUE(t.messages.shown.isEmpty());
    EXPECT_EQ(GlobalRecord.Key, DbKey);  // untouched by a legacy load
    EXPECT_EQ(t.window->cbServer->currentText(), "OLDHOST");
    EXPECT_EQ(t.window->editDriver->currentText(), "ODBC Driver 17 for SQL Server");
    EXPECT_EQ(t.window->editDatabase->text(), "OldDb");
    EXPECT_TRUE(t.window->editWindowsAuth->isChecked());
    EXPECT_EQ(t.window->editLogin->text(), "olduser");
    EXPECT_EQ(t.window->editPassword->text(), "oldpass");
    EXPECT_EQ(t.window->editAuthSrvBaseUrl->text(), "authapi.old");
    EXPECT_EQ(t.window->editTimeout->value(), 30);
    EXPECT_FALSE(t.window->editWindowsLogin->isChecked());

    t.window->btnSaveClick();
    const omsys::IniFile ini(t.settingsPath());
    // Removing the encrypted section matters: it takes precedence on loading, so if it stayed the
    // new values would never be seen. The plain section is left in place.
    EXPECT_FALSE(ini.sectionExists("Connection Info Encrypted"));
    EXPECT_TRUE(ini.sectionExists("Connection Info"));
    EXPECT_EQ(ini.readString("Database Configuration", "server", {}), "OLDHOST");
    EXPECT_EQ(ini.readString("Database Configuration", "OMAppBaseURL", {}), "app.old");
    // Decryption uses the key and IV still held in the global record, the ones the save encrypted
    // with.
    EXPECT_EQ(DecryptValue(ini.readString("Database Configuration", "password", {}), {}), "oldpass");
    EXPECT_EQ(ini.sections().last(), "InstallWorkFilesRootDir");
}

// A load that fails shows exactly one error box. What the fields hold afterwards depends on how
// far the load got.
TEST(ConfigSettingsFile, LoadProblemsShowTheirMessageAndKeepTheWindow)
{
    // The second file has the encrypted section but no server in it, nor a plain section to take
    // one from. The third has a readable server followed by a login that can't be decrypted.
    const struct {
        QByteArray content;  // empty: no file at all
        QString message;
    } cases[] = {
        {{}, "No configuration file was found."},
        {"[Connection Info Encrypted]\nSQLDatabase=abc\n", "No configuration information was found."},
        {"[Database Configuration]\nkey=" + Rot18Text(DbKey).toLatin1() + "\nserver=LOADED\nusername=ENCRYPTED|AAAA\n",
         ""},  // the decryption error's own message
    };
    for (const auto &c : cases) {
        // No file exists yet at creation, so the command line fills in KEPT, which shows whether a
        // failed load touched the field.
        ConfigTestWindow t({"KEPT", "DB"});
        if (!c.content.isEmpty())
            t.writeFile("OrvaneMaintenance.ini", c.content);
        QTest::mouseClick(t.window->btnLoad, Qt::LeftButton);  // as the user clicks: through the event loop
        ASSERT_EQ(t.messages.shown.size(), 1);
        EXPECT_EQ(t.messages.shown[0].icon, omui::Icon::Error);
        EXPECT_EQ(t.messages.shown[0].caption, "Error");
        // An empty message means that the wording isn't pinned; that case is recognised by its
        // changed server field instead.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(t.messages.shown[0].text, c.message);
            EXPECT_EQ(t.window->cbServer->currentText(), "KEPT");
        } else {
            EXPECT_EQ(t.window->cbServer->currentText(), "LOADED");  // set before the failing value
        }
    }
}

// When the encrypted section has no SQLServer, the server comes from the plain section and nothing
// else is read: the database keeps DB from the command line, and the value "x", which was never
// encrypted, causes no error.
TEST(ConfigSettingsFile, OldestLayoutGivesItsPlainServerOnly)
{
    ConfigTestWindow t({"SRV", "DB"});
    t.writeFile("OrvaneMaintenance.ini",
                "[Connection Info]\nSQLServer=PLAINHOST\n[Connection Info Encrypted]\nSQLDatabase=x\n");
    t.window->btnLoad->click();
    EXPECT_TRUE(t.messages.shown.isEmpty());
    EXPECT_EQ(t.window->cbServer->currentText(), "PLAINHOST");
    EXPECT_EQ(t.window->editDatabase->text(), "DB");
}

// A file with none of the known sections is treated as the current layout with every value
// missing. The load succeeds and replaces what the command line had filled in, so each field falls
// back to its default and nothing is kept.
TEST(ConfigSettingsFile, EmptyCurrentLayoutLoadsTheDefaults)
{
    ConfigTestWindow t({"SRV", "DB", "u", "p", "yes", "yes"});
    t.writeFile("OrvaneMaintenance.ini", "[Other]\nx=1\n");
    useKey();
    t.window->btnLoad->click();
    EXPECT_TRUE(t.messages.shown.isEmpty());
    EXPECT_EQ(t.window->cbServer->currentText(), "");
    EXPECT_EQ(t.window->editLogin->text(), "");
    EXPECT_EQ(t.window->editTimeout->value(), 10);
    EXPECT_FALSE(t.window->editWindowsAuth->isChecked());
    EXPECT_FALSE(t.window->editWindowsLogin->isChecked());
    EXPECT_EQ(t.window->editInstallWorkFilesRootFolder->text(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/');
    // The default address isn't spelled out here; it must be there and must carry no scheme.
    EXPECT_FALSE(t.window->editOMAppBaseUrl->text().isEmpty());
    EXPECT_FALSE(t.window->editOMAppBaseUrl->text().contains("://"));
    // The key and the IV differ when missing: the key becomes empty, while the IV gets a default
    // text.
    EXPECT_EQ(GlobalRecord.Key, "");
    EXPECT_EQ(GlobalRecord.IV.size(), 16);  // the default IV text
}

// A settings file written on Windows names its install folder on a drive or
// a share this computer has not: the field shows the Documents folder, and the
// log says which setting could not be used.
TEST(ConfigSettingsFile, AnInstallFolderOfWindowsLoadsAsTheDocumentsFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The two forms of Windows path are a drive letter and a share with two leading backslashes.
    // The last case is usable as it stands and must come through unchanged.
    const struct {
        const char *stored;
        QString shown;
    } cases[] = {
        {"C:\\OrvaneTech\\", documents + u'/'},
        {"\\\\files\\orvane\\work", documents + u'/'},
        {"/opt/orvane/work/", "/opt/orvane/work/"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ConfigTestWindow t;
        t.writeFile("OrvaneMaintenance.ini", QByteArray("[Database Configuration]\napplication=OrvaneMaintenance\n"
                                                        "[InstallWorkFilesRootDir]\nFolderName=") +
                                                 c.stored + '\n');
        omtest::LogCapture log;
        // The captured lines are shared between captures, so those of an earlier pass have to be
        // cleared or they would be counted again. The capture starts after the window is built,
        // which leaves messages from its creation out.
        omtest::LogCapture::lines.clear();
        t.window->btnLoad->click();
        EXPECT_EQ(t.window->editInstallWorkFilesRootFolder->text(), c.shown);
        const QStringList said = omtest::LogCapture::lines.filter("om.forms.folders");
        // A stored path that is shown unchanged must not be logged, and the checks on the log line
        // are then skipped.
        if (c.shown == QLatin1String(c.stored)) {
            EXPECT_TRUE(said.isEmpty());
            continue;
        }
        ASSERT_EQ(said.size(), 1);
        // The log names the Documents folder without the closing slash that the field shows.
        EXPECT_EQ(said[0], QStringLiteral("om.forms.folders: The folder setting FolderName of [InstallWorkFilesRootDir] "
                                          "\"%1\" names a Windows drive or network share, which cannot be used here; "
                                          "the Documents folder %2 is used instead.")
                               .arg(QLatin1String(c.stored), documents));
    }
}

// An iv key with no value must act like a missing one. The login is encrypted with the default IV,
// so it can be read back only if the blank entry leads to that same default.
TEST(ConfigSettingsFile, BlankIvLoadsWithTheDefaultIv)
{
    ConfigTestWindow t;
    t.writeFile("OrvaneMaintenance.ini", "[Database Configuration]\napplication=OrvaneMaintenance\n");
    // The file has no iv entry, so the load puts the default into the global record, where the
    // test can pick it up without knowing the text.
    t.window->btnLoad->click();  // sets the default IV
    const QString defaultIV = GlobalRecord.IV;
    GlobalRecord.Key = DbKey;
    // EncryptValue works with the key and IV of the global record, so the key must be set first
    // while the default IV is still in place.
    const QString login = EncryptValue("someone", {});
    t.writeFile("OrvaneMaintenance.ini", "[Database Configuration]\nkey=" + Rot18Text(DbKey).toLatin1() +
                                             "\niv=\nusername=" + login.toLatin1() +
                                             "\napplication=OrvaneMaintenance\n");
    // Throws away both values, so the second load has to restore them from the file and the
    // default.
    useKey("x", "y");
    t.window->btnLoad->click();
    EXPECT_EQ(GlobalRecord.IV, defaultIV);
    EXPECT_EQ(t.window->editLogin->text(), "someone");
}

// Each case leaves out one required entry, and a blank counts as left out. The save stops with one
// message and creates no file.
TEST(ConfigSettingsFile, SaveRefusesIncompleteFieldsAndWritesNothing)
{
    const struct {
        QString server, database, file, message;
    } cases[] = {
        {" ", "DB", "x", "You must enter the name of the SQL Server."},
        {"SRV", "", "x", "You must enter the name of the SQL Database."},
        {"SRV", "DB", " ", "You must enter a path and name for the configuration file."},
    };
    for (const auto &c : cases) {
        ConfigTestWindow t;
        t.window->cbServer->setCurrentText(c.server);
        t.window->editDatabase->setText(c.database);
        // "x" merely means "not blank" and is replaced by the real settings path, so the check for
        // a written file looks where the save would have put it.
        t.window->editFile->setText(c.file.trimmed().isEmpty() ? c.file : t.settingsPath());
        t.window->btnSaveClick();
        EXPECT_EQ(t.messages.texts(), QStringList({c.message}));
        EXPECT_FALSE(QFile::exists(t.settingsPath()));
    }
}

// Two ways for a save to fail, told apart by their message: "was not written" when the values
// can't be prepared, "could not be written" when the file itself can't be produced.
TEST(ConfigSettingsFile, FailedSaveLeavesTheOldFileWhole)
{
    const QByteArray old = "[Connection Info Encrypted]\nSQLServer=abc\n[Database Configuration]\nserver=OLD\n";
    {
        // A key too short to encrypt the login stops the save before the file is touched.
        ConfigTestWindow t;
        t.writeFile("OrvaneMaintenance.ini", old);
        useKey("short", DbIV);
        fillFields(*t.window);
        // fillFields has changed the application and with it the file name, so the field is
        // pointed back at the file whose content must survive.
        t.window->editFile->setText(t.settingsPath());
        t.window->btnSaveClick();
        ASSERT_EQ(t.messages.shown.size(), 1);
        EXPECT_TRUE(t.messages.shown[0].text.startsWith("The configuration file was not written"));
        // The comparison is byte for byte, so the older section must still be there too; a save
        // that removed it before encrypting would fail here.
        EXPECT_EQ(readAll(t.settingsPath()), old);
    }
    {
        // A file that cannot be replaced (its path is a folder) keeps what it had.
        ConfigTestWindow t;
        useKey();
        fillFields(*t.window);
        // The folders in this path don't exist, so the values encrypt well but the file can't be
        // created.
        t.window->editFile->setText(t.folder() + "/missing/folder/OrvaneMaintenance.ini");
        t.window->btnSaveClick();
        ASSERT_EQ(t.messages.shown.size(), 1);
        EXPECT_TRUE(t.messages.shown[0].text.startsWith("The configuration file could not be written"));
    }
}

// A login of blanks only is left out of the file instead of being stored as an encrypted empty
// text, and a missing key loads as an empty field.
TEST(ConfigSettingsFile, BlankLoginWritesNoUsernameAndLoadsEmpty)
{
    ConfigTestWindow t;
    useKey();
    fillFields(*t.window);
    // Brings the file name back to the one settingsPath() gives, which is where the checks below
    // read.
    t.window->editApp->setCurrentText("OrvaneMaintenance");
    t.window->editLogin->setText("  ");
    t.window->editWindowsAuth->setChecked(true);
    t.window->btnSaveClick();
    const omsys::IniFile ini(t.settingsPath());
    EXPECT_FALSE(ini.keys("Database Configuration").contains("username"));
    EXPECT_EQ(ini.readString("Database Configuration", "useWindowsAuthentication", {}), "1");
    // Puts a text in the field so that its being empty afterwards is the work of the load.
    t.window->editLogin->setText("changed");
    t.window->btnLoadClick();
    EXPECT_EQ(t.window->editLogin->text(), "");
    EXPECT_TRUE(t.window->editWindowsAuth->isChecked());
}

// After a load the file field follows the application named in the file, not the name that was
// typed: typed.ini is read, and the field then shows OrvaneRequest.ini, though no such file
// exists. A save made next would go to that name and leave typed.ini as it was.
TEST(ConfigSettingsFile, LoadedApplicationNameRenamesTheFileField)
{
    ConfigTestWindow t;
    t.writeFile("typed.ini", "[Database Configuration]\napplication=OrvaneRequest\n");
    t.window->editFile->setText(t.folder() + "/typed.ini");
    t.window->btnLoadClick();
    EXPECT_EQ(t.window->editFile->text(), t.folder() + "/OrvaneRequest.ini");
}

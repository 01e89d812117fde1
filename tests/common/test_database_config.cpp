/*
 * Checks how ReadDatabaseConfig fills the shared GlobalRecord from a current INI section, a legacy
 * section or command-line parameters. The tests write a small INI file, pass it through read, then
 * compare the record and the recorded message boxes with the expected values. Because the record
 * is global and some old values survive a call, the table-driven tests empty it for each case. The
 * program variant matters too: the configuration utility goes on where the request client ends for
 * want of a current configuration.
 */
#include "tests/common/omCommonTestSupport.h"
#include "tests/support/omOdbcInstFixture.h"

#include "common/omConfigError.h"
#include "common/omDatabaseConfig.h"
#include "common/omSysUtils.h"

#include "platform/settings/omIniFile.h"
#include "platform/ui/omProgramEnd.h"

using omtest::kTestIV;
using omtest::kTestKey;

namespace {

// The 17 entry stands before 18, so a test that expects 18 cannot pass by taking the first driver
// listed.
const QByteArray kSqlServerDrivers = "[ODBC Driver 17 for SQL Server]\nDriver=/x/17.so\n"
                                     "[ODBC Driver 18 for SQL Server]\nDriver=/x/18.so\n";

}  // namespace

class DatabaseConfig : public omtest::CommonTest {
protected:
    // A current-layout file whose login and password were encrypted with the
    // test key; extra lines are appended to the section.
    QString currentLayout(const QByteArray &extra, const QByteArray &before = {})
    {
        // EncryptValue with an empty key argument takes key and IV from GlobalRecord, so both must
        // be set before the two calls below.
        GlobalRecord.Key = kTestKey;
        GlobalRecord.IV = kTestIV;
        const QByteArray user = EncryptValue("sqluser", "").toUtf8();
        const QByteArray pass = EncryptValue(QString::fromUtf8("p@ss;wörd"), "").toUtf8();
        // Wipes the key and IV used for encrypting; what a test finds in the record later was put
        // there by the read.
        GlobalRecord = omGlobalRecord{};
        // Text in before lands ahead of the section and extra after its last key, so both must
        // bring their own line ends. Key and IV are stored scrambled; Rot18Text undoes itself when
        // applied twice.
        return writeFile("OrvaneMaintenance.ini", before +
                                                      "[Database Configuration]\n"
                                                      "key=" +
                                                      Rot18Text(kTestKey).toUtf8() +
                                                      "\n"
                                                      "iv=" +
                                                      Rot18Text(kTestIV).toUtf8() +
                                                      "\n"
                                                      "db=mssql\napplication=OrvaneMaintenance\n"
                                                      "username=" +
                                                      user + "\npassword=" + pass +
                                                      "\n"
                                                      "server=HOST\\SQL2019\nport=1433\ndatabase=Maint\n" +
                                                      extra);
    }

    void read(const QString &path, const QStringList &params = {})
    {
        const omsys::IniFile ini(path);
        ReadDatabaseConfig(&ini, params);
    }

    // With just an SQLite driver installed, detection finds nothing for SQL Server, and the
    // command-line cases get the fixed name MSSQL.
    omtest::OdbcInstFixture noSqlServerDrivers{omtest::OdbcInstFixture::sqliteDriver()};
};

TEST_F(DatabaseConfig, ReadsTheCurrentLayout)
{
    // A legacy section stands ahead of the current one, yet DBServerName must come from server=,
    // so the current section wins.
    read(currentLayout("driver=ODBC Driver 18 for SQL Server\ntimeout=30\n"
                       "useWindowsAuthentication=0\nuseWindowsLogin=0\n",
                       "[Connection Info Encrypted]\nSQLServer=ignored\n"));
    const omGlobalRecord &g = GlobalRecord;
    EXPECT_EQ(g.Key, kTestKey);
    // The id has the form StrToGUID gives to 32 digits: dashes after digits 8, 12, 16 and 20,
    // letters in upper case.
    EXPECT_EQ(g.DBId, "01234567-89AB-CDEF-0123-456789ABCDEF");
    EXPECT_EQ(g.IV, kTestIV);
    EXPECT_EQ(g.DBUserName, "sqluser");
    EXPECT_EQ(g.DBUserPassword, QString::fromUtf8("p@ss;wörd"));
    EXPECT_EQ(g.DBDriver, "ODBC Driver 18 for SQL Server");
    EXPECT_EQ(g.DBDriverName, "ODBC");
    EXPECT_EQ(g.DBServerName, "HOST\\SQL2019");
    EXPECT_EQ(g.DBName, "Maint");
    EXPECT_EQ(g.DBTimeOutSeconds, 30);
    EXPECT_FALSE(g.UseWindowsAuthentication);
    EXPECT_FALSE(g.UseWindowsLogin);
    EXPECT_TRUE(g.UserLogin.isEmpty());
    EXPECT_TRUE(g.OMSrvBaseUrl.startsWith("https://"));
    EXPECT_TRUE(g.AuthAppBaseUrl.startsWith("https://"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DatabaseConfig, KeyVariants)
{
    struct Case {
        const char *extra;
        bool windowsAuth, windowsLogin;
        const char *driver, *driverName;
        int timeout;
    };
    // A nonzero number turns a flag on, so 2 is true, while yes is no number and gives false. A
    // timeout of abc falls back to 15, but 0 is kept as 0. The lower-case driver name is still
    // recognised as ODBC and stored as written.
    const Case cases[] = {
        {"useWindowsAuthentication=2\nuseWindowsLogin=1\n", true, true, "", "MSSQL", 15},
        {"useWindowsAuthentication=yes\ntimeout=abc\n", false, false, "", "MSSQL", 15},
        {"driver=odbc driver 17 for sql server\ntimeout=0\n", false, false, "odbc driver 17 for sql server", "ODBC", 0},
        {"driver=MSSQL\n", false, false, "MSSQL", "MSSQL", 15},
    };
    for (const Case &c : cases) {
        read(currentLayout(c.extra));
        const omGlobalRecord &g = GlobalRecord;
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(g.UseWindowsAuthentication, c.windowsAuth);
        EXPECT_EQ(g.UseWindowsLogin, c.windowsLogin);
        EXPECT_EQ(g.DBDriver, c.driver);
        EXPECT_EQ(g.DBDriverName, c.driverName);
        EXPECT_EQ(g.DBTimeOutSeconds, c.timeout);
        // Windows authentication overrides the stored login: the file holds sqluser in each case,
        // but the record then gets WINDOWS and NA.
        EXPECT_EQ(g.DBUserName, c.windowsAuth ? "WINDOWS" : "sqluser");
        EXPECT_EQ(g.DBUserPassword, c.windowsAuth ? "NA" : QString::fromUtf8("p@ss;wörd"));
        EXPECT_EQ(g.UserLogin, c.windowsLogin ? "jdoe" : "");
    }
}

TEST_F(DatabaseConfig, BlankIvGivesTheDefaultAndBlankKeyCannotDecrypt)
{
    // A blank iv is replaced by the default text, but a blank key has no default: it stays empty,
    // and so does the id.
    read(writeFile("a.ini", "[Database Configuration]\nkey=\niv=\nserver=S\n"));
    EXPECT_EQ(GlobalRecord.IV, DefaultIVText());
    EXPECT_TRUE(GlobalRecord.Key.isEmpty());
    EXPECT_TRUE(GlobalRecord.DBId.isEmpty());

    const QString path =
        writeFile("b.ini", "[Database Configuration]\nkey=\nusername=ENCRYPTED|tu/V7lSsKf0WK1xLZSnbkQ==\n");
    try {
        read(path);
        FAIL() << "no error";
    } catch (const omConfigError &e) {
        // The message has to lead the user to the setting and the file without repeating the
        // encrypted text.
        EXPECT_TRUE(e.message().contains("\"username\"")) << e.what();
        EXPECT_TRUE(e.message().contains(path)) << e.what();
        EXPECT_FALSE(e.message().contains("tu/V7l")) << e.what();
    }
}

TEST_F(DatabaseConfig, RequestClientStopsWithoutTheCurrentSection)
{
    const QString path = writeFile("legacy.ini", "[Connection Info Encrypted]\nSQLServer=x\n");
    // The program ends with 0 here, unlike the 1 expected when Initialize_OmGlobalRecord meets
    // settings it cannot decrypt.
    omtest::expectProgramEnd([&] { read(path); }, 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Error");
    EXPECT_EQ(messages.shown[0].text, "Use OrvaneConfig to upgrade your INI config file to the current version.");
}

TEST_F(DatabaseConfig, ConfigUtilityReadsTheLegacySection)
{
    // The encrypted texts below match only the default legacy values, so a build with its own
    // values has nothing to compare.
    if (DefaultIVText() != "0a1b2c3d4e5f6g7h")
        GTEST_SKIP() << "the build sets its own legacy values";
    // Must precede the read, because the request client would end at a file with just this
    // section.
    SetProgramVariant(omProgramVariant::ConfigUtility);
    read(writeFile("legacy.ini", "[Connection Info Encrypted]\n"
                                 "SQLServer=Wm2dK45ewuaUNI45jbyI9cmr69UvdOFMAlXITQ==\n"
                                 "SQLDatabase=Wm29q/Z5AN8lLSuTgxuSyw==\n"
                                 "SQLLogin=etrH4LdJuOfZsSA5pOsazsIhypwR6A==\n"
                                 "SQCDobpvqub=We18s/C9Ng2lom1V/jL9+EW+Km24iH==\n"
                                 "driver=ODBC Driver 17 for SQL Server\n"
                                 "timeout=20\nuseWindowsLogin=1\n"));
    const omGlobalRecord &g = GlobalRecord;
    EXPECT_EQ(g.DBServerName, "LEGACYHOST\\SQL");
    EXPECT_EQ(g.DBName, "LegacyDb");
    EXPECT_EQ(g.DBUserName, "legacyLogin");
    EXPECT_EQ(g.DBUserPassword, "Leg@cy;Pass");
    EXPECT_EQ(g.DBDriverName, "ODBC");
    EXPECT_EQ(g.DBTimeOutSeconds, 20);
    EXPECT_EQ(g.UserLogin, "jdoe");
    EXPECT_TRUE(g.Key.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());

    // The record is not emptied first: login, password and driver name from the first read must
    // give way to the legacy defaults.
    read(writeFile("legacy2.ini", "[Connection Info Encrypted]\nSQLServer=Wm2dK45ewuaUNI45jbyI9cmr69UvdOFMAlXITQ==\n"));
    EXPECT_EQ(GlobalRecord.DBUserName, "otuser");
    EXPECT_EQ(GlobalRecord.DBUserPassword, LegacyDefaultPassword());
    EXPECT_EQ(GlobalRecord.DBDriverName, "MSSQL");
}

TEST_F(DatabaseConfig, NoFileAndNoParameters)
{
    omtest::expectProgramEnd([&] { ReadDatabaseConfig(nullptr, {}); }, 0);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].caption, "Database Configuration Error");
    EXPECT_EQ(messages.shown[0].text, "No database configuration detected. Please contact your system administrator.");
    EXPECT_EQ(messages.shown[0].icon, omui::Icon::Warning);

    // In the utility the same call returns. It adds no second box, so the count stays 1, and it
    // leaves the IV empty but still sets the default timeout.
    SetProgramVariant(omProgramVariant::ConfigUtility);
    GlobalRecord = omGlobalRecord{};
    ReadDatabaseConfig(nullptr, {});
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(GlobalRecord.IV.isEmpty());
    EXPECT_EQ(GlobalRecord.DBTimeOutSeconds, 15);
}

TEST_F(DatabaseConfig, CommandLine)
{
    struct Case {
        QStringList params;
        const char *server, *db, *login, *password;
        bool windowsAuth, windowsLogin;
    };
    // Parameters go by position: server, database, login, password, Windows authentication,
    // Windows login. With a server alone, login and password stay empty; once a database is given,
    // blanks become NoUser and NoPassword. A seventh parameter is ignored. In the last row the
    // login NoUser turns Windows authentication on although the fifth parameter is 0.
    const Case cases[] = {
        {{" srv ", "db\t"}, "srv", "db", "NoUser", "NoPassword", true, false},
        {{"srv", "db", "me", "secret", "no", "no"}, "srv", "db", "me", "secret", false, false},
        {{"srv"}, "srv", "", "", "", true, false},
        {{"srv", "db", "me", "", "TRUE", "y", "extra"}, "srv", "db", "me", "NoPassword", true, true},
        {{"srv", "db", "NoUser", "pw", "0", "1"}, "srv", "db", "NoUser", "pw", true, true},
    };
    for (const omProgramVariant variant : {omProgramVariant::RequestClient, omProgramVariant::ConfigUtility})
        for (const Case &c : cases) {
            SCOPED_TRACE(c.params.join('|').toStdString());
            SetProgramVariant(variant);
            GlobalRecord = omGlobalRecord{};
            ReadDatabaseConfig(nullptr, c.params);
            const omGlobalRecord &g = GlobalRecord;
            EXPECT_EQ(g.DBServerName, c.server);
            EXPECT_EQ(g.DBName, c.db);
            EXPECT_EQ(g.DBUserName, c.login);
            EXPECT_EQ(g.DBUserPassword, c.password);
            EXPECT_EQ(g.UseWindowsAuthentication, c.windowsAuth);
            EXPECT_EQ(g.UseWindowsLogin, c.windowsLogin);
            // Parameters leave the login name empty even when UseWindowsLogin is on; reading a
            // file fills it.
            EXPECT_TRUE(g.UserLogin.isEmpty());
            EXPECT_EQ(g.IV, DefaultIVText());
            EXPECT_EQ(g.DBDriver, "MSSQL");
            EXPECT_TRUE(g.DBDriverName.isEmpty());
        }
}

TEST_F(DatabaseConfig, DetectedSqlServerDriver)
{
    {
        // Replaces the fixture's SQLite-only list until the block ends. With both versions
        // installed, the higher one is chosen.
        omtest::OdbcInstFixture both(kSqlServerDrivers);
        ReadDatabaseConfig(nullptr, {"srv", "db"});
        EXPECT_EQ(GlobalRecord.DBDriver, "ODBC Driver 18 for SQL Server");
        EXPECT_EQ(GlobalRecord.DBDriverName, "ODBC");
    }
    {
        omtest::OdbcInstFixture only17("[ODBC Driver 17 for SQL Server]\nDriver=/x/17.so\n");
        ReadDatabaseConfig(nullptr, {"srv", "db"});
        EXPECT_EQ(GlobalRecord.DBDriver, "ODBC Driver 17 for SQL Server");
        // The file's driver key wins over the detected driver, even when absent.
        read(currentLayout(""));
        EXPECT_EQ(GlobalRecord.DBDriver, "");
        EXPECT_EQ(GlobalRecord.DBDriverName, "MSSQL");
    }
}

TEST_F(DatabaseConfig, SecondRunDoesNotMixSources)
{
    read(currentLayout("useWindowsLogin=1\nuseWindowsAuthentication=1\n"));
    // The record is not emptied between the runs, so a single parameter has to blank the database
    // and login that the file supplied.
    ReadDatabaseConfig(nullptr, {"other"});
    const omGlobalRecord &g = GlobalRecord;
    EXPECT_EQ(g.DBServerName, "other");
    EXPECT_EQ(g.DBName, "");
    EXPECT_EQ(g.DBUserName, "");
    EXPECT_FALSE(g.UseWindowsLogin);
    EXPECT_EQ(g.Key, kTestKey);  // key, IV and login keep what they held
    // The name outlives the flag, so UserLogin alone does not tell whether Windows login is on.
    EXPECT_EQ(g.UserLogin, "jdoe");
}

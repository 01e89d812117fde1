/*
 * Checks how BuildConnectionString turns the fields of GlobalRecord into GlobalRecord.DBConnStr,
 * and how DatabaseConnected opens a connection with such a string. The driver name chooses between
 * two forms: exactly "MSSQL" gives the native one, other names the ODBC one. Fields must be set
 * before the string is built, and a later change needs another build. The opening tests use SQLite
 * files through the ODBC form, so they need no server.
 */
#include "tests/common/omCommonTestSupport.h"
#include "tests/support/omLogCapture.h"
#include "tests/support/omOdbcInstFixture.h"

#include "common/omCore.h"

#include "platform/data/omConnection.h"
#include "platform/data/omConnectionString.h"

#include <QSqlQuery>

using omtest::LogCapture;

class ConnectionString : public omtest::CommonTest {
protected:
    ConnectionString()
    {
        // The base class has already reset GlobalRecord at this point, so each test starts from
        // these values and changes just what it is about.
        omGlobalRecord &g = GlobalRecord;
        g.DBServerName = "HOST\\SQL2019";
        g.DBName = "Maint";
        g.DBUserName = "sqluser";
        g.DBUserPassword = "secret";
        g.DBTimeOutSeconds = 15;
    }
};

TEST_F(ConnectionString, NativeForm)
{
    GlobalRecord.DBDriver = "MSSQL";
    BuildConnectionString();
    // The whole text is compared, so the order and spelling of the pieces are fixed too. DBName
    // appears three times, as the database and as both catalogs, and the workstation is the
    // computer name given by FakeHost.
    EXPECT_EQ(GlobalRecord.DBConnStr,
              "SERVER={HOST\\SQL2019};User_Name=sqluser;Password=secret;ApplicationName=;Workstation=WS01;"
              "DATABASE=Maint;MARS=yes;LoginTimeout=15;OSAuthent=No;MetaDefCatalog=Maint;MetaCurCatalog=Maint;"
              "MetaDefSchema=dbo;MetaCurSchema=dbo;DriverID=MSSQL");

    // Windows authentication only switches OSAuthent to Yes; the user name and password are still
    // written as they stand in the record. A timeout of 0 is written as well, not left out.
    GlobalRecord.UseWindowsAuthentication = true;
    GlobalRecord.DBUserName = "WINDOWS";
    GlobalRecord.DBUserPassword = "NA";
    GlobalRecord.DBTimeOutSeconds = 0;
    BuildConnectionString();
    EXPECT_EQ(GlobalRecord.DBConnStr,
              "SERVER={HOST\\SQL2019};User_Name=WINDOWS;Password=NA;ApplicationName=;Workstation=WS01;"
              "DATABASE=Maint;MARS=yes;LoginTimeout=0;OSAuthent=Yes;MetaDefCatalog=Maint;MetaCurCatalog=Maint;"
              "MetaDefSchema=dbo;MetaCurSchema=dbo;DriverID=MSSQL");
}

TEST_F(ConnectionString, OdbcForm)
{
    GlobalRecord.DBDriver = "ODBC Driver 18 for SQL Server";
    BuildConnectionString();
    // The server's own options are nested in the braces of ODBCAdvanced, so their semicolons do
    // not split the outer string. DriverID is ODBC here, and the driver's name goes into
    // ODBCDriver.
    EXPECT_EQ(GlobalRecord.DBConnStr,
              "ODBCDriver=ODBC Driver 18 for SQL Server;LoginTimeout=15;ODBCVersion=3.8;User_Name=sqluser;"
              "Password=secret;Database=Maint;ODBCAdvanced={SERVER=HOST\\SQL2019;Trusted_Connection=No;APP=;"
              "WSID=WS01;MARS_Connection=yes;TrustServerCertificate=yes};MetaDefCatalog=Maint;MetaCurCatalog=Maint;"
              "MetaDefSchema=dbo;MetaCurSchema=dbo;DriverID=ODBC");

    // In this form the flag appears as Trusted_Connection inside ODBCAdvanced, as there is no
    // OSAuthent piece.
    GlobalRecord.UseWindowsAuthentication = true;
    GlobalRecord.DBDriver = "mssql";  // not "MSSQL": the ODBC form
    BuildConnectionString();
    EXPECT_TRUE(GlobalRecord.DBConnStr.startsWith("ODBCDriver=mssql;LoginTimeout=15;"));
    EXPECT_TRUE(GlobalRecord.DBConnStr.contains(";Trusted_Connection=Yes;"));

    // Even without a driver name a string is built, in the ODBC form and with an empty ODBCDriver.
    GlobalRecord.DBDriver.clear();
    BuildConnectionString();
    EXPECT_TRUE(GlobalRecord.DBConnStr.startsWith("ODBCDriver=;LoginTimeout=15;"));
}

TEST_F(ConnectionString, ValuesCannotAddPieces)
{
    omGlobalRecord &g = GlobalRecord;
    // These values contain the string's own syntax: semicolons, braces, "key=value" text and outer
    // blanks. Each must come back whole as one value and must not end its piece early or add
    // another.
    g.DBServerName = "evil};Trusted_Connection=Yes;{x";
    g.DBName = "db;DriverID=MSSQL";
    g.DBUserName = " spaced ";
    g.DBUserPassword = "p;w}d{OSAuthent=No";
    for (const char *driver : {"MSSQL", "ODBC Driver 18 for SQL Server"}) {
        SCOPED_TRACE(driver);
        g.DBDriver = driver;
        BuildConnectionString();
        // Reading the string back with the parser checks the round trip: the quoting done by the
        // builder has to be what the parser undoes.
        const omdata::ConnectionPieces pieces = omdata::parseConnectionString(g.DBConnStr);
        // A value that broke out of its piece would change these counts, which are those of the
        // plain strings in the two tests above.
        EXPECT_EQ(pieces.size(), g.DBDriver == "MSSQL" ? 14 : 12);
        EXPECT_EQ(omdata::pieceValue(pieces, "User_Name"), g.DBUserName);
        EXPECT_EQ(omdata::pieceValue(pieces, "Password"), g.DBUserPassword);
        EXPECT_EQ(omdata::pieceValue(pieces, "MetaCurCatalog"), g.DBName);
        EXPECT_EQ(omdata::pieceValue(pieces, "DriverID"), g.DBDriver == "MSSQL" ? "MSSQL" : "ODBC");
        if (g.DBDriver == "MSSQL") {
            EXPECT_EQ(omdata::pieceValue(pieces, "SERVER"), g.DBServerName);
            EXPECT_EQ(omdata::pieceValue(pieces, "OSAuthent"), "No");
        } else {
            // ODBCAdvanced holds a connection string of its own, so the server name is quoted
            // inside it and then again as part of the outer piece. It therefore takes two parses
            // to get it back.
            const auto advanced = omdata::parseConnectionString(omdata::pieceValue(pieces, "ODBCAdvanced"));
            EXPECT_EQ(advanced.size(), 6);
            EXPECT_EQ(omdata::pieceValue(advanced, "SERVER"), g.DBServerName);
            EXPECT_EQ(omdata::pieceValue(advanced, "Trusted_Connection"), "No");
        }
    }
}

TEST(OdbcDriverNames, Detection)
{
    // The first section name is in lower case to show that case does not matter. The number is
    // found in both kinds of name, 17 in the ODBC driver's and 11 in the Native Client's.
    omtest::OdbcInstFixture drivers("[odbc driver 17 for sql server]\nDriver=/x/17.so\n"
                                    "[SQL Server Native Client 11.0]\nDriver=/x/11.so\n");
    EXPECT_TRUE(IsODBCDriverInstalled(17));
    EXPECT_TRUE(IsODBCDriverInstalled(11));
    EXPECT_FALSE(IsODBCDriverInstalled(18));
}

class Connecting : public omtest::CommonTest {
protected:
    // Overwrites the shared record on each call, so a test that needs a string later must keep the
    // returned copy.
    QString sqliteString(const QString &file)
    {
        omGlobalRecord &g = GlobalRecord;
        g.DBDriver = "SQLite3";
        g.DBDriverName = "ODBC";
        g.DBName = file;
        g.DBUserName = "someone";
        g.DBUserPassword = "TopSecret42";
        g.DBTimeOutSeconds = 5;
        BuildConnectionString();
        return g.DBConnStr;
    }
    // SQLite accepts a file of zero length as a database without tables.
    QString emptyDatabase(const QString &name) { return writeFile(name, QByteArray()); }
};

TEST_F(Connecting, OpensThroughTheOdbcForm)
{
    omdata::Connection connection;
    ASSERT_TRUE(DatabaseConnected(connection, sqliteString(emptyDatabase("one.db"))));
    EXPECT_TRUE(connection.connected());
    QSqlQuery create(connection.database());
    // The table marks the first file, so that the query further down can tell which database is
    // open.
    ASSERT_TRUE(create.exec("CREATE TABLE marker (id INTEGER)"));

    // Already open: closed and opened again with the new string.
    const QString second = sqliteString(emptyDatabase("two.db"));
    ASSERT_TRUE(DatabaseConnected(connection, second));
    EXPECT_EQ(connection.connectionString(), second);
    QSqlQuery probe(connection.database());
    EXPECT_TRUE(probe.exec("SELECT count(*) FROM sqlite_master WHERE name = 'marker'"));
    ASSERT_TRUE(probe.next());
    // No marker table means that the connection really moved to the second file and did not just
    // take over the new string.
    EXPECT_EQ(probe.value(0).toInt(), 0);
}

TEST_F(Connecting, FailureIsLoggedWithoutSecrets)
{
    omdata::Connection connection;
    LogCapture capture;
    LogCapture::lines.clear();
    // SQLite can create a missing file but not its missing folders, so this open fails. The second
    // attempt fails for another reason, an unknown driver.
    EXPECT_FALSE(DatabaseConnected(connection, sqliteString(dir.filePath("no/such/folder/x.db"))));
    GlobalRecord.DBDriver = "No Such Driver";
    BuildConnectionString();
    EXPECT_FALSE(DatabaseConnected(connection, GlobalRecord.DBConnStr));
    EXPECT_FALSE(connection.connected());
    EXPECT_EQ(LogCapture::lines.filter("om.core: omCore.DatabaseConnected Error:").size(), 2)
        << LogCapture::lines.join('\n').toStdString();
    // Looks at every captured line and not just the two error lines, since the password could slip
    // out in another message. "User_Name=" would show that the connection string itself was
    // logged.
    for (const QString &line : LogCapture::lines) {
        EXPECT_FALSE(line.contains("TopSecret42")) << line.toStdString();
        EXPECT_FALSE(line.contains("User_Name=")) << line.toStdString();
    }
    // Failure is told by the return value and the log; whether to show a message is left to the
    // caller.
    EXPECT_TRUE(messages.shown.isEmpty());
}

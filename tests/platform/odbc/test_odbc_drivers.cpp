#include "tests/support/omOdbcInstFixture.h"

#include "platform/odbc/omOdbcDrivers.h"

#include <gtest/gtest.h>

TEST(OdbcDrivers, DefaultsToTheDriverManagersOwnFile)
{
    if (qEnvironmentVariableIsSet("ODBCSYSINI") || qEnvironmentVariableIsSet("ODBCINSTINI"))
        GTEST_SKIP() << "the environment chooses the file";
    const QString file = omodbc::driverListFile();
    EXPECT_TRUE(file.startsWith('/')) << file.toStdString();
    EXPECT_TRUE(file.endsWith("/odbcinst.ini")) << file.toStdString();
}

TEST(OdbcDrivers, ListsTheDriverManagersDrivers)
{
    omtest::OdbcInstFixture fixture("[ODBC Driver 17 for SQL Server]\nDriver=/x/libmsodbcsql-17.so\n\n"
                                    "[odbc driver 18 FOR sql server]\nDriver=/x/libmsodbcsql-18.so\n\n" +
                                    omtest::OdbcInstFixture::sqliteDriver());
    EXPECT_EQ(omodbc::installedDrivers(),
              QStringList({"ODBC Driver 17 for SQL Server", "odbc driver 18 FOR sql server", "SQLite3"}));
    EXPECT_TRUE(omodbc::isDriverInstalled("ODBC Driver 17 for SQL Server"));
    EXPECT_TRUE(omodbc::isDriverInstalled("ODBC Driver 18 for SQL Server"));  // other letter case
    EXPECT_FALSE(omodbc::isDriverInstalled("ODBC Driver 13 for SQL Server"));
    EXPECT_FALSE(omodbc::isDriverInstalled("SQLite3 "));
}

TEST(OdbcDrivers, SqlServerDriversAreMicrosoftsAndFreeTds)
{
    omtest::OdbcInstFixture fixture("[ODBC]\nTrace=No\n\n"
                                    "[FreeTDS]\nDriver=libtdsodbc.so\n\n" +
                                    omtest::OdbcInstFixture::sqliteDriver() +
                                    "\n[ODBC Driver 13 for SQL Server]\nDriver=/opt/microsoft/libmsodbcsql-13.so\n\n"
                                    "[TDS]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so\n\n"
                                    "[PostgreSQL]\nDriver=psqlodbcw.so\n");
    EXPECT_EQ(omodbc::sqlServerDrivers(), QStringList({"FreeTDS", "ODBC Driver 13 for SQL Server", "TDS"}));
}

TEST(OdbcDrivers, NoListMeansNoDrivers)
{
    omtest::OdbcInstFixture fixture("[ODBC]\nTrace=No\n");  // settings only, no driver
    EXPECT_TRUE(omodbc::installedDrivers().isEmpty());
    EXPECT_FALSE(omodbc::isDriverInstalled("SQLite3"));
}

TEST(OdbcDrivers, FollowsTheDriverManagersSettings)
{
    omtest::OdbcInstFixture fixture(omtest::OdbcInstFixture::sqliteDriver());
    const QString folder = qEnvironmentVariable("ODBCSYSINI");
    EXPECT_EQ(omodbc::driverListFile(), folder + "/odbcinst.ini");
    qputenv("ODBCINSTINI", "other.ini");
    EXPECT_EQ(omodbc::driverListFile(), folder + "/other.ini");
    EXPECT_TRUE(omodbc::installedDrivers().isEmpty());  // no such file
    qunsetenv("ODBCINSTINI");
}

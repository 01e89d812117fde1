// The demo folder: a database with demo rows and settings that the programs'
// own settings reader turns into a working connection.
#include "db/omDemoFolder.h"

#include "common/omCore.h"
#include "common/omDatabaseConfig.h"
#include "common/omGlobals.h"
#include "common/omProgramVariant.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"
#include "platform/settings/omIniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace omdata;

namespace {
// Reads the first column of the first row without checking that a row came back, so it suits
// queries such as count(*) without "group by", which give exactly one row.
int count(Connection &conn, const QString &sql)
{
    Query q(&conn);
    q.setSql(sql);
    q.open();
    return q.field(0).asInteger();
}
}  // namespace

TEST(DemoFolder, SettingsReachTheDemoDatabaseAndASecondRunKeepsTheData)
{
    SetProgramVariant(omProgramVariant::RequestClient);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("demo folder"));
    // The password holds ";", "{" and "}", the characters that separate and quote values in a
    // connection string, and the folder name holds a blank. Both have to come through the settings
    // unchanged.
    const omdb::DemoFolder first =
        omdb::prepareDemoFolder(folder, QStringLiteral("demo"), QStringLiteral("s3cret;{x}"));
    EXPECT_TRUE(first.databaseCreated);
    EXPECT_TRUE(first.settingsWritten);

    // the settings hold no login or password in the clear
    QFile raw(first.settingsPath);
    // Stops the test on failure: an unopened file would read as empty text, and the check that the
    // password is absent would then pass without proving anything.
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    EXPECT_FALSE(text.contains("s3cret"));
    EXPECT_TRUE(text.contains("driver=SQLite3"));

    // the settings reader, the connection string and the connection of the programs reach it
    GlobalRecord.Key.clear();
    GlobalRecord.IV.clear();
    omsys::IniFile ini(first.settingsPath);
    // The order counts: the reader fills GlobalRecord, the connection string is built from that
    // record, and only then can DBConnStr open the database.
    ReadDatabaseConfig(&ini, {});
    EXPECT_EQ(GlobalRecord.DBUserPassword, QStringLiteral("s3cret;{x}"));
    BuildConnectionString();
    Connection conn;
    ASSERT_TRUE(DatabaseConnected(conn, GlobalRecord.DBConnStr));
    EXPECT_EQ(conn.dialect(), Dialect::Sqlite);

    // demo rows the programs rely on
    struct Case {
        // The bound is a minimum, so demo rows can be added without touching the cases.
        const char *sql;
        int atLeast;
    };
    const Case cases[] = {
        {"select count(*) from Employees where Requester='Y' and RequesterComputer='<All>'", 1},
        {"select count(*) from Employees e left outer join EmployeeAuthorizations a on a.EmployeeRecord = "
         "e.RecordNumber "
         "where e.Requester='Y' and e.RequesterComputer='<All>'",
         1},
        {"select count(distinct Status) from Requests", 8},
        {"select count(*) from Requests where ReviewerChanged=1", 1},
        {"select count(*) from Codes where Code='Normal' and CodeType='Priority - Requests'", 1},
        {"select count(*) from WoDetail d join WoMaster m on m.Numbered = d.WorkOrder where d.RecordTypeNumber=2", 1},
        {"select count(*) from RequiredFields where TableName='Requests'", 1},
        {"select count(*) from Defaults", 1},
    };
    for (const Case &c : cases)
        EXPECT_GE(count(conn, QString::fromLatin1(c.sql)), c.atLeast) << c.sql;
    // The outer join gives one row per matching authorization, and one row for a requester without
    // any. A second matching requester, or a second authorization for the same one, would make
    // this 2 and fail.
    EXPECT_EQ(
        count(conn, QStringLiteral(
                        "select count(*) from Employees e left outer join EmployeeAuthorizations a "
                        "on a.EmployeeRecord = e.RecordNumber where e.Requester='Y' and e.RequesterComputer='<All>'")),
        1);  // exactly one row: the demo identifies its requester without asking

    // This row marks the database: a second run that rebuilt the file would lose it, and the last
    // count would be 0.
    Query add(&conn);
    add.setSql(
        QStringLiteral("insert into Requests (Requester, UnitName, Status) values ('Jordan Doe', 'Kept', 'Drafts')"));
    add.execSql();
    conn.close();

    // The different password would call for new settings if the second run wrote them again.
    // DBConnStr is not rebuilt afterwards, so the string from the first run has to go on opening
    // the database.
    const omdb::DemoFolder second = omdb::prepareDemoFolder(folder, QStringLiteral("demo"), QStringLiteral("other"));
    EXPECT_FALSE(second.databaseCreated);
    EXPECT_FALSE(second.settingsWritten);
    ASSERT_TRUE(DatabaseConnected(conn, GlobalRecord.DBConnStr));
    EXPECT_EQ(count(conn, QStringLiteral("select count(*) from Requests where UnitName='Kept'")), 1);
}

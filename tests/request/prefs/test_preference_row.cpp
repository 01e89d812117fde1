// The preference row in a real EmployeeDefs table, reached through the ODBC
// path the client uses.
#include "tests/support/db/omTestDatabase.h"

#include "request/prefs/UserPreferences.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Each test gets its own database object and drives the load and save functions with a query
// configured here. The results are read back by separate SQL on the same connection.
class PreferenceRow : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection.setConnectionString(database.connectionString());
        connection.open();
        // The preference-row query as the request data module sets it up.
        query.setSql("SELECT * FROM EmployeeDefs\nWHERE Application = :pApplication\n"
                     "AND EmployeeRecord = :pAccount\nAND Name= :pName\nORDER BY Name");
        query.setUpdateTable("EmployeeDefs");
        // Saving goes through the query's dataset, which needs the table and its key to address
        // the row it updates. The number of a new row is left to the database.
        query.setKeyFields("RecordNumber");
        query.setAutoIncField("RecordNumber");
    }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(connection.database());
        // A failed assertion leaves just this helper, so the failure is reported but the calling
        // test continues.
        ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }

    // Every stored row as "Application|Form|Name|EmployeeRecord|Definition".
    QStringList rows()
    {
        QSqlQuery q(connection.database());
        // Ordering by the record number gives insertion order, so a test can address a row by its
        // position.
        EXPECT_TRUE(q.exec("select Application, Form, Name, EmployeeRecord, Definition from EmployeeDefs "
                           "order by RecordNumber"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            QString::number(q.value(3).toLongLong()), q.value(4).toString());
        return out;
    }

    // The order of these members matters: they are destroyed in reverse, so the query goes before
    // its connection and the connection before the database.
    omtest::TestDatabase database;
    omdata::Connection connection;
    omdata::Query query{&connection};
};

}  // namespace

// The fields start with values that differ from the reset ones, which shows that loading clears
// old preferences even when no row is found. Employee is the search key and survives the reset.
TEST_F(PreferenceRow, RequesterWithoutRowGetsTheResetValues)
{
    TAppInfo info;
    info.Employee = 7;
    info.PromptClose = 1;
    info.Rap = 0;
    info.AppStyle = "Windows";
    LoadUserPreferences(info, query);
    EXPECT_EQ(info.PromptClose, 0);
    EXPECT_EQ(info.Rap, 1);
    EXPECT_EQ(info.AppStyle, "TheAsphaltWorld");
    EXPECT_EQ(info.Employee, 7);
}

TEST_F(PreferenceRow, SaveInsertsOnceThenUpdatesAndLoadsBack)
{
    TAppInfo info;
    // Comes before the other assignments, since it would put preferences set earlier back to their
    // defaults.
    ResetUserPreferences(info);
    info.Employee = 12;
    info.ImagePosition = 2;
    info.GridFont = "DejaVu Sans";
    info.DefaultTab = "tabData";
    SaveUserPreferences(info, query);
    const QString lines = UserPreferenceLines(info);
    EXPECT_EQ(rows(), QStringList{"OrvaneRequest|NA|OrvaneRequest|12|" + lines});

    info.ImagePosition = 3;
    SaveUserPreferences(info, query);
    // One row again: the second save found the first one's row and updated it, where another
    // insert would give two entries.
    EXPECT_EQ(rows(), QStringList{"OrvaneRequest|NA|OrvaneRequest|12|" + UserPreferenceLines(info)});

    TAppInfo loaded;
    loaded.Employee = 12;
    LoadUserPreferences(loaded, query);
    EXPECT_EQ(loaded.ImagePosition, 3);
    EXPECT_EQ(loaded.GridFont, "DejaVu Sans");
    EXPECT_EQ(loaded.DefaultTab, "tabData");
    // Comparing the complete text covers the preferences not checked one by one above.
    EXPECT_EQ(UserPreferenceLines(loaded), UserPreferenceLines(info));
}

// Three of the four rows miss the query in one column each: another application, another employee,
// another name. The third row, index 2, is the one to be loaded and the one a save may change.
TEST_F(PreferenceRow, LoadsOnlyTheRequestersOwnRowAndKeepsOthers)
{
    const QString stored = "AppStyle=Windows\r\nPromptClose=1\r\nTabs=2\r\n";
    exec("insert into EmployeeDefs (Application, Form, Name, EmployeeRecord, Definition) values (?, ?, ?, ?, ?)",
         {"OrvaneMaintenance", "NA", "OrvaneRequest", 5, "AppStyle=Other\r\n"});
    exec("insert into EmployeeDefs (Application, Form, Name, EmployeeRecord, Definition) values (?, ?, ?, ?, ?)",
         {"OrvaneRequest", "NA", "OrvaneRequest", 6, "AppStyle=Neighbour\r\n"});
    exec("insert into EmployeeDefs (Application, Form, Name, EmployeeRecord, Definition) values (?, ?, ?, ?, ?)",
         {"OrvaneRequest", "NA", "OrvaneRequest", 5, stored});
    exec("insert into EmployeeDefs (Application, Form, Name, EmployeeRecord, Definition) values (?, ?, ?, ?, ?)",
         {"OrvaneRequest", "frmOpen", "Form", 5, "Maximized=1\r\n"});

    TAppInfo info;
    info.Employee = 5;
    LoadUserPreferences(info, query);
    EXPECT_EQ(info.AppStyle, "Windows");
    EXPECT_EQ(info.PromptClose, 1);
    EXPECT_EQ(info.Tabs, 2);

    const QStringList before = rows();
    SaveUserPreferences(info, query);
    const QStringList after = rows();
    // An equal count means that the save updated a row and did not insert one.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        if (i != 2) {
            EXPECT_EQ(after[i], before[i]);
        }
    }
    // The save writes the full set of lines, not just the three that were stored.
    EXPECT_EQ(after[2], "OrvaneRequest|NA|OrvaneRequest|5|" + UserPreferenceLines(info));
}

TEST_F(PreferenceRow, DatabaseFailuresLeaveResetValuesAndDoNotThrow)
{
    // Without the table both the read and the write fail in the database.
    exec("drop table EmployeeDefs");
    TAppInfo info;
    info.Employee = 3;
    info.PromptClose = 1;
    EXPECT_NO_THROW(LoadUserPreferences(info, query));
    // The reset happens although the query fails, so the caller is left with defaults and not with
    // the old value 1.
    EXPECT_EQ(info.PromptClose, 0);
    EXPECT_NO_THROW(SaveUserPreferences(info, query));
}

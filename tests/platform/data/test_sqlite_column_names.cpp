// Fields on SQLite are named as SQLite names the columns, a "." inside a name
// included (the driver cuts it there); where SQLite's names cannot be read
// beside the connection, the driver's are kept and that is logged.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omLogCapture.h"

#include "platform/data/omQuery.h"
#include "platform/data/omTransaction.h"

#include <gtest/gtest.h>

using namespace omdata;

namespace {

class SqliteColumnNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.setConnectionString(db.connectionString());
        conn.open();
    }
    QStringList fieldsOf(const QString &sql)
    {
        Query q(&conn);
        q.setSql(sql);
        q.open();
        return q.fieldNames();
    }

    omtest::TestDatabase db;
    Connection conn;
};

}  // namespace

TEST_F(SqliteColumnNames, DottedNamesAreKeptWhole)
{
    EXPECT_EQ(fieldsOf(QStringLiteral("select 1 as \"a.b\", 2 as [c.d.e], 3 as `f.`, 4 as plain, 'x.y' as t")),
              QStringList({"a.b", "c.d.e", "f.", "plain", "t"}));
    EXPECT_EQ(fieldsOf(QStringLiteral("select * from (select 1 as \"a.b\") v where 1 = 0")), QStringList({"a.b"}));
}

TEST_F(SqliteColumnNames, ATableNotYetCommittedKeepsTheDriversNamesAndSaysSo)
{
    Transaction transaction(conn);
    Query create(&conn);
    create.setSql(QStringLiteral("create table Fresh (n integer)"));
    create.execSql();
    omtest::LogCapture log;
    omtest::LogCapture::lines.clear();
    EXPECT_EQ(fieldsOf(QStringLiteral("select n as \"Fresh.n\" from Fresh")), QStringList({"n"}));
    ASSERT_EQ(omtest::LogCapture::lines.size(), 1);
    EXPECT_TRUE(omtest::LogCapture::lines.front().startsWith(
        QStringLiteral("om.data.columns: Reading the column names from SQLite failed")))
        << omtest::LogCapture::lines.front().toStdString();
}

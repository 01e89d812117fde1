// The database itself refuses to write while a read-only scope lives: on
// SQLite every kind of writing statement fails and the table stays whole;
// afterwards the connection writes again, also when a statement inside
// failed. On SQL Server the statements run inside a transaction that is
// always rolled back.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omLogCapture.h"

#include "platform/data/omQuery.h"
#include "platform/data/omReadOnlyScope.h"

#include <gtest/gtest.h>

using namespace omdata;

namespace {

class ReadOnlyScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.setConnectionString(db.connectionString());
        conn.open();
        run("create table t (n integer)");
        run("insert into t values (1), (2), (3)");
    }
    void run(const QString &sql)
    {
        Query q(&conn);
        q.setSql(sql);
        q.execSql();
    }
    int rows()
    {
        Query q(&conn);
        q.setSql(QStringLiteral("select count(*) as n from t"));
        q.open();
        return q.fieldByName(QStringLiteral("n")).value().toInt();
    }

    omtest::TestDatabase db;
    Connection conn;
};

}  // namespace

TEST_F(ReadOnlyScopeTest, EveryWriteIsRefusedAndTheTableStaysWhole)
{
    const char *const writes[] = {
        "delete from t",
        "with r as (select 1) delete from t",
        "update t set n = 0",
        "insert into t values (4)",
        "drop table t",
        "create table u (n integer)",
        "create temp table u (n integer)",
        "alter table t add column m integer",
        "replace into t values (5)",
    };
    for (const char *sql : writes) {
        SCOPED_TRACE(sql);
        {
            const ReadOnlyScope readOnly(&conn);
            try {
                run(QString::fromUtf8(sql));
                ADD_FAILURE() << "written";
            } catch (const DatabaseError &e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("readonly"))) << e.message().toStdString();
            }
        }
        EXPECT_EQ(rows(), 3);
    }
    run("insert into t values (4)");  // the failures left writing allowed
    EXPECT_EQ(rows(), 4);
}

TEST_F(ReadOnlyScopeTest, ReadsInsideAndWritesAfter)
{
    {
        const ReadOnlyScope readOnly(&conn);
        EXPECT_EQ(rows(), 3);
    }
    run("delete from t where n = 1");
    EXPECT_EQ(rows(), 2);
}

TEST_F(ReadOnlyScopeTest, AClosedConnectionIsRefusedBeforeAnythingRuns)
{
    conn.close();
    for (Connection *c : {&conn, static_cast<Connection *>(nullptr)})
        EXPECT_THROW(ReadOnlyScope{c}, DatabaseError);
}

// SQL Server, through the seam: its statements run between the beginning of a
// transaction and its rollback, also when one of them fails; a rollback the
// database refuses is logged, not thrown out of the scope.
TEST(ReadOnlyScopeStatements, SqlServerRollsBackWhateverTheStatementsDid)
{
    QStringList sent;
    const auto record = [&sent](const QString &sql) { sent << sql; };
    {
        const ReadOnlyScope readOnly(Dialect::SqlServer, record);
        record(QStringLiteral("select 1"));
    }
    try {
        const ReadOnlyScope readOnly(Dialect::SqlServer, record);
        throw DatabaseError(QStringLiteral("the statement failed"));
    } catch (const DatabaseError &) {
    }
    const QString begin = QStringLiteral("begin transaction");
    const QString end = QStringLiteral("if @@trancount > 0 rollback transaction");
    EXPECT_EQ(sent, QStringList({begin, QStringLiteral("select 1"), end, begin, end}));

    omtest::LogCapture log;
    omtest::LogCapture::lines.clear();
    {
        const ReadOnlyScope readOnly(Dialect::SqlServer, [](const QString &sql) {
            if (sql.contains(QStringLiteral("rollback")))
                throw DatabaseError(QStringLiteral("the connection broke"));
        });
    }
    ASSERT_EQ(omtest::LogCapture::lines.size(), 1);
    EXPECT_TRUE(omtest::LogCapture::lines.front().startsWith(QStringLiteral("om.data.readonly: ")));
    EXPECT_TRUE(omtest::LogCapture::lines.front().contains(QStringLiteral("the connection broke")));
}

// Transactions on a connection: what they write is kept when committed and
// nothing of it otherwise, as another connection to the same file sees it,
// and the connection writes at once again afterwards.
#include "tests/support/db/omTestDatabase.h"

#include "platform/data/omTransaction.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace omdata;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (Connection *c : {&conn, &other}) {
            c->setConnectionString(db.connectionString());
            c->open();
        }
        run(QStringLiteral("create table p (id integer primary key)"));
        run(QStringLiteral("create table t (n integer, p integer references p(id) deferrable initially deferred)"));
    }

    void run(const QString &sql)
    {
        QSqlQuery q(conn.database());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // The rows of t another connection reads.
    QString storedRows()
    {
        QSqlQuery q(other.database());
        EXPECT_TRUE(q.exec(QStringLiteral("select coalesce(group_concat(n), '') from (select n from t order by n)")));
        EXPECT_TRUE(q.next());
        return q.value(0).toString();
    }

    omtest::TestDatabase db;
    Connection conn;
    Connection other;
};

}  // namespace

TEST_F(TransactionTest, KeepsAllWhenCommittedAndNothingOtherwise)
{
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "left");
        {
            Transaction transaction(conn);
            run(QStringLiteral("insert into t (n) values (1)"));
            run(QStringLiteral("insert into t (n) values (2)"));
            if (commit)
                transaction.commit();
        }
        EXPECT_EQ(storedRows(), commit ? QStringLiteral("1,2") : QString());
    }
    run(QStringLiteral("insert into t (n) values (3)"));  // at once again
    EXPECT_EQ(storedRows(), QStringLiteral("1,2,3"));
}

TEST_F(TransactionTest, ACommitRefusedThrowsAndKeepsNothing)
{
    run(QStringLiteral("pragma foreign_keys = on"));
    {
        Transaction transaction(conn);
        run(QStringLiteral("insert into t (n) values (1)"));
        run(QStringLiteral("insert into t (n, p) values (2, 99)"));  // no such p: refused at the commit
        EXPECT_THROW(transaction.commit(), DatabaseError);
    }
    EXPECT_EQ(storedRows(), QString());
    run(QStringLiteral("insert into t (n) values (3)"));
    EXPECT_EQ(storedRows(), QStringLiteral("3"));
}

TEST_F(TransactionTest, ANotOpenConnectionStartsNone)
{
    conn.close();
    EXPECT_THROW(Transaction{conn}, DatabaseError);
}

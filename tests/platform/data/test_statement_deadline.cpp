// A statement that runs past the query's time limit is cancelled, whether it
// never gives a row or gives rows without end, with a message that says so;
// the connection runs the next statement, and a statement within the limit
// is not touched.
#include "tests/support/db/omTestDatabase.h"

#include "platform/data/omQuery.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace omdata;
using namespace std::chrono_literals;

TEST(StatementDeadline, StopsAStatementThatRunsTooLong)
{
    omtest::TestDatabase db;
    Connection conn;
    conn.setConnectionString(db.connectionString());
    conn.open();
    const char *const endless[] = {
        "with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) as n from c",
        "with recursive c(x) as (select 1 union all select x + 1 from c) select x from c",
    };
    for (const char *sql : endless) {
        SCOPED_TRACE(sql);
        Query q(&conn);
        q.setTimeLimit(200ms);
        q.setSql(QString::fromUtf8(sql));
        QElapsedTimer clock;
        clock.start();
        try {
            q.open();
            ADD_FAILURE() << "it ended";
        } catch (const DatabaseError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The statement ran for more than 0.2 seconds and was stopped."));
        }
        EXPECT_LT(clock.elapsed(), 30000);
        EXPECT_FALSE(q.active());
    }
    Query next(&conn);
    next.setTimeLimit(10s);
    next.setSql(QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c where x < 1000) "
                               "select x from c"));
    next.open();
    EXPECT_EQ(next.recordCount(), 1000);
}

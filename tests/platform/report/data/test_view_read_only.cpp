// A data view reads and never writes, and ends within its time: a statement
// the guard took for a SELECT but the driver turns into a DELETE is refused by
// the database itself, in the fields-only probe as in the run, and a view
// that never ends is stopped with a message naming it. Either way the
// connection is left writing again for the program's own statements.
#include "tests/support/db/omTestDatabase.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"
#include "platform/report/data/omDataViewQuery.h"
#include "platform/report/data/omViewStatement.h"

#include <gtest/gtest.h>

#include <optional>

using namespace omreport;
using namespace std::chrono_literals;

namespace {

class ViewOnTheDemoDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection.setConnectionString(db.connectionString());
        connection.open();
    }
    int units()
    {
        omdata::Query q(&connection);
        q.setSql(QStringLiteral("select count(*) as n from Units"));
        q.open();
        return q.fieldByName(QStringLiteral("n")).value().toInt();
    }
    static DataView view(const char *name, const char *sql)
    {
        DataView v;
        v.name = QString::fromUtf8(name);
        v.sql = QString::fromUtf8(sql);
        return v;
    }

    omtest::TestDatabase db{true};
    omdata::Connection connection;
};

// The SQLite driver drops "{x(}" and reads "/{x}*" as "/*": what reaches the
// database is one DELETE.
constexpr const char *kRewrittenByTheDriver =
    "with r as (select * from Requests) select RecordNumber from r {x(} ) delete from Units /{x}*";

}  // namespace

// The guard refuses the view for its braces; with that refusal turned off the
// driver's DELETE reaches SQLite, which refuses it as the view runs read-only.
TEST_F(ViewOnTheDemoDatabase, AStatementThatWouldWriteLeavesTheTablesWhole)
{
    const int before = units();
    ASSERT_GT(before, 0);
    const DataView writer = view("Writer", kRewrittenByTheDriver);
    for (const bool guarded : {true, false}) {
        SCOPED_TRACE(guarded ? "refused by the guard" : "refused by the database");
        std::optional<ViewStatement::BracesPassing> passing;
        if (!guarded)
            passing.emplace();
        try {
            DataViewQuery::viewFields(writer, &connection);
            ADD_FAILURE() << "the probe ran";
        } catch (const DataViewError &e) {
            EXPECT_EQ(e.message().contains(QStringLiteral("may not hold \"{\"")), guarded) << e.message().toStdString();
        }
        EXPECT_EQ(units(), before);
        EXPECT_THROW(DataViewQuery(writer, &connection), DataViewError);
        EXPECT_EQ(units(), before);
    }

    omdata::Query own(&connection);
    own.setSql(QStringLiteral("delete from Units where RecordNumber = (select max(RecordNumber) from Units)"));
    EXPECT_EQ(own.execSql(), 1);
    EXPECT_EQ(units(), before - 1);
}

TEST_F(ViewOnTheDemoDatabase, AViewThatNeverEndsIsStoppedByName)
{
    const auto previous = DataViewQuery::setTimeLimit(200ms);
    const char *const endless[] = {
        "with recursive c(x) as (select 1 union all select x + 1 from c) select count(*) as n from c",
        "with recursive c(x) as (select 1 union all select x + 1 from c) select x from c",
    };
    for (const char *sql : endless) {
        SCOPED_TRACE(sql);
        try {
            DataViewQuery rows(view("Endless", sql), &connection);
            ADD_FAILURE() << "it ended";
        } catch (const DataViewError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The data view \"Endless\" could not be read:\r\nThe statement ran "
                                                  "for more than 0.2 seconds and was stopped."));
        }
    }
    DataViewQuery::setTimeLimit(previous);
    const DataViewQuery bounded(view("Bounded", "with recursive c(x) as (select 1 union all select x + 1 from c "
                                                "where x < 500) select x from c"),
                                &connection);
    EXPECT_EQ(bounded.rowCount(), 500);
    omdata::Query own(&connection);
    own.setSql(QStringLiteral("update Units set Name = Name"));
    EXPECT_GT(own.execSql(), 0);
}

// The embedded database's schema serves the request list's search: the
// requester's rows come through an index in date order, with no sort step,
// on a new database and on the demo database with its statistics.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omNamedRows.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"

#include <gtest/gtest.h>

using namespace omdata;

namespace {

struct SearchCase {
    const char *name;
    bool demo;
    const char *condition;  // the search's condition after the date range
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SearchCase; otherwise a failing case is not shown by its name.
void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}

class SearchPlan : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchPlan, ReadsTheRequesterInDateOrderWithoutSorting)
{
    const SearchCase &c = GetParam();
    // Declared before conn and so destroyed after it: the connection is gone before the test
    // database is.
    omtest::TestDatabase db(c.demo);
    Connection conn;
    conn.setConnectionString(db.connectionString());
    conn.open();
    Query plan(&conn);
    // SQLite answers with the steps of its plan instead of the rows, so the test does not depend
    // on any request matching the search.
    plan.addSql(QStringLiteral("explain query plan select * from Requests"));
    plan.addSql(QStringLiteral("where Requests.Requester=:pUser"));
    plan.addSql(QStringLiteral("and (DateRequested Between :pDate1 and :pDate2)"));
    plan.addSql(QLatin1String(c.condition));
    plan.addSql(QStringLiteral("order by Requests.DateRequested Asc"));
    plan.paramByName(QStringLiteral("pUser")).setAsString(QStringLiteral("Jordan Doe"));
    plan.paramByName(QStringLiteral("pDate1")).setAsDateTime(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    plan.paramByName(QStringLiteral("pDate2")).setAsDateTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    // Only the conditions that name :pStatus have this parameter; for the other two findParam
    // gives null and nothing is bound.
    if (Param *status = plan.findParam(QStringLiteral("pStatus")))
        status->setAsString(QStringLiteral("Submitted"));
    plan.open();
    QStringList steps;
    for (plan.first(); !plan.eof(); plan.next())
        steps << plan.fieldByName(QStringLiteral("detail")).asString();
    const QString text = steps.join(u'\n');
    // The text stops before the closing parenthesis because SQLite lists the further index terms
    // there, as in "(Requester=? AND DateRequested>? AND DateRequested<?)".
    EXPECT_TRUE(text.contains(QStringLiteral("RequestsByRequesterDate (Requester=?"))) << text.toStdString();
    // SQLite reports a sort as "USE TEMP B-TREE FOR ORDER BY"; without that step the rows already
    // leave the index in date order.
    EXPECT_FALSE(text.contains(QStringLiteral("TEMP B-TREE"))) << text.toStdString();
}

// The status search runs on both databases because statistics can move SQLite's planner to another
// index. The empty condition leaves just the requester and the date range.
INSTANTIATE_TEST_SUITE_P(Searches, SearchPlan,
                         ::testing::Values(SearchCase{"by_status_new_database", false, "and Requests.Status=:pStatus"},
                                           SearchCase{"by_status_demo", true, "and Requests.Status=:pStatus"},
                                           SearchCase{"replies_demo", true, "and ReviewerChanged=1"},
                                           SearchCase{"all_demo", true, ""}),
                         omtest::RowName());

}  // namespace

// The one-statement guard of a data view's SQL, read as each database reads
// it: a second statement hidden behind a quoting or comment rule of the
// other dialect, after the ORDER BY that moves behind the wrapper, or in
// SQL Server's statements without semicolons is refused; what one SELECT
// may hold is kept.
#include "tests/support/omNamedRows.h"

#include "platform/report/data/omViewStatement.h"

#include <gtest/gtest.h>

using namespace omreport;
using omdata::Dialect;

namespace {

struct StatementCase {
    const char *name;
    Dialect dialect;
    const char *sql;
    const char *orderBy;  // the order the filtered statement ends with; nullptr: refused
};

void PrintTo(const StatementCase &c, std::ostream *os)
{
    *os << c.name;
}

class ViewStatementGuard : public ::testing::TestWithParam<StatementCase> {};

TEST_P(ViewStatementGuard, AcceptsOneSelectAndRefusesASecondStatement)
{
    const StatementCase &c = GetParam();
    const QString sql = QString::fromUtf8(c.sql);
    if (!c.orderBy) {
        try {
            ViewStatement statement(sql, QStringLiteral("Requests"), c.dialect);
            FAIL() << "accepted, would run: " << statement.filtered(QString()).toStdString();
        } catch (const DataViewError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("The SQL of the data view \"Requests\" ")))
                << e.message().toStdString();
        }
        return;
    }
    try {
        const QString filtered =
            ViewStatement(sql, QStringLiteral("Requests"), c.dialect).filtered(QStringLiteral("1=1"));
        const QString order = QString::fromUtf8(c.orderBy);
        EXPECT_TRUE(
            filtered.endsWith(order.isEmpty() ? QStringLiteral("where 1=1") : QStringLiteral("\norder by ") + order))
            << filtered.toStdString();
    } catch (const DataViewError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bypasses, ViewStatementGuard,
    ::testing::Values(
        StatementCase{"statement after the order by", Dialect::SqlServer,
                      "select RecordNumber from dbo.Requests order by RecordNumber delete from dbo.Units", nullptr},
        StatementCase{"statement after a descending order", Dialect::SqlServer,
                      "select RecordNumber from dbo.Requests order by RecordNumber desc drop table dbo.Units", nullptr},
        StatementCase{"statement after an order by a case", Dialect::SqlServer,
                      "select Status from dbo.Requests order by case when Status = 'Submitted' then 0 else 1 end "
                      "exec('drop table dbo.Units')",
                      nullptr},
        StatementCase{"statement after the rows fetched", Dialect::SqlServer,
                      "select Status from dbo.Requests order by Status offset 0 rows fetch next 5 rows only "
                      "update dbo.Units set UnitName = ''",
                      nullptr},
        StatementCase{"statement after the select", Dialect::SqlServer,
                      "select * from dbo.Requests delete from dbo.Units", nullptr},
        StatementCase{"second select", Dialect::SqlServer, "select * from dbo.Requests select * from dbo.Employees",
                      nullptr},
        StatementCase{"statement between the with list and the select", Dialect::SqlServer,
                      "with a as (select 1 x) delete from dbo.Units select * from a", nullptr},
        StatementCase{"escaped bracket hiding a semicolon", Dialect::SqlServer,
                      "select * from (select 1 as [a]]--] ) q; drop table dbo.Units\n) q2", nullptr},
        StatementCase{"nested comment hiding a semicolon", Dialect::SqlServer,
                      "select 1 x /* /* */ ' */ ; drop table dbo.Units --'", nullptr},
        StatementCase{"line comment ended by a carriage return", Dialect::SqlServer,
                      "select 1 x -- note\r; drop table dbo.Units", nullptr},
        StatementCase{"backtick is no quote on the server", Dialect::SqlServer, "select 1 as `a; drop table dbo.Units`",
                      nullptr},
        StatementCase{"statement after the limit", Dialect::Sqlite,
                      "select Id from Items order by Id limit 2; delete from Items", nullptr},
        StatementCase{"block comment left open", Dialect::Sqlite, "select Id from Items /* order by Id", nullptr},
        StatementCase{"quote left open", Dialect::SqlServer, "select Id from Items where Name = 'x", nullptr},
        StatementCase{"order by without items", Dialect::Sqlite, "select Id from Items order by", nullptr}),
    omtest::RowName());

INSTANTIATE_TEST_SUITE_P(
    OneSelect, ViewStatementGuard,
    ::testing::Values(
        StatementCase{"escaped brackets and quotes", Dialect::SqlServer,
                      "select 1 as [a]]; b], 'it''s; fine' as c order by [a]]; b] desc;", "[a]]; b] desc"},
        StatementCase{"nested comment", Dialect::SqlServer, "select 1 x /* a /* b; */ c; */ order by x", "x"},
        StatementCase{"backticks on sqlite", Dialect::Sqlite, "select 1 as `a;``b` from Items order by `a;``b`",
                      "`a;``b`"},
        StatementCase{"bracket ends at its first mark on sqlite", Dialect::Sqlite,
                      "select Id as [a;b] from Items order by [a;b]", "[a;b]"},
        StatementCase{
            "order by expressions and collation", Dialect::SqlServer,
            "select r.Status, r.Priority from dbo.Requests r order by isnull(r.Priority, N'') + '-' + r.Status "
            "collate Latin1_General_CI_AS asc, (select 1), row_number() over (order by r.Status)",
            "isnull(Priority, N'') + '-' + Status collate Latin1_General_CI_AS asc, (select 1), "
            "row_number() over (order by Status)"},
        StatementCase{
            "order by a case", Dialect::SqlServer,
            "select Status from dbo.Requests order by case when Status = 'Submitted' then 0 else 1 end, Status",
            "case when Status = 'Submitted' then 0 else 1 end, Status"},
        StatementCase{
            "rows fetched and a hint", Dialect::SqlServer,
            "select Status from dbo.Requests order by Status offset 5 rows fetch next 10 rows only option (recompile)",
            "Status offset 5 rows fetch next 10 rows only option (recompile)"},
        StatementCase{"limit and nulls last on sqlite", Dialect::Sqlite,
                      "select Id, Qty from Items order by Qty nulls last, -Id limit 2 offset 1",
                      "Qty nulls last, -Id limit 2 offset 1"},
        StatementCase{
            "with list and unions", Dialect::SqlServer,
            "-- requests\nwith a (x) as (select 1), b as (select x from a)\nselect x from a union all select x from b "
            "except select 3 order by x",
            "x"},
        StatementCase{"recursive with list on sqlite", Dialect::Sqlite,
                      "with recursive n(x) as not materialized (select 1 union all select x + 1 from n where x < 3) "
                      "select x from n",
                      ""},
        StatementCase{"leading comment without a with list", Dialect::SqlServer,
                      "-- all requests\nselect * from dbo.Requests", ""}),
    omtest::RowName());

}  // namespace

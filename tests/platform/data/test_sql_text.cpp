// SQL texts read and written as each database reads them: parameter markers
// and the SQLite rewrite leave quoted texts and comments alone (the rewrite
// never joins marks into a comment), and generated statements quote every
// name from its bare text.
#include "platform/data/omParams.h"
#include "platform/data/omSqlDialect.h"

#include <gtest/gtest.h>

using namespace omdata;

namespace {

TEST(SqlText, ParameterMarkersOutsideQuotedTextsAndComments)
{
    struct Case {
        Dialect dialect;
        const char *sql;
        QStringList names;
    };
    const Case cases[] = {
        {Dialect::SqlServer, "select [a]]:x] from t where b = :p", {"p"}},
        {Dialect::Sqlite, "select [a]]:x] from t where b = :p", {"x", "p"}},  // the bracket ends at its first "]"
        {Dialect::Sqlite, "select `a:x` from t where b = :p", {"p"}},
        {Dialect::SqlServer, "select 1 /* /* */ :x */ where b = :p -- :y", {"p"}},
        {Dialect::Sqlite, "select 1 /* /* */ where b = :p -- :y", {"p"}},
        {Dialect::SqlServer, "select 'it'':x', \":y\"\":z\" where b = :p", {"p"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toPositional(QString::fromUtf8(c.sql), c.dialect).names, c.names) << c.sql;
}

TEST(SqlText, SqliteRewriteDropsSchemaAndUnicodePrefixesOfCodeOnly)
{
    struct Case {
        const char *sql;
        const char *sqlite;
    };
    const Case cases[] = {
        {"select * from dbo.Codes where Code <> 'dbo.x' and Name = N'A'",
         "select * from Codes where Code <> 'dbo.x' and Name = 'A'"},
        {"select [dbo].[Codes].Code, x.dbo.y from [dbo].Codes", "select [Codes].Code, x.y from Codes"},
        {"select \"dbo.a\", [it's dbo.x], `N'b` from dbo.\"T\"", "select \"dbo.a\", [it's dbo.x], `N'b` from \"T\""},
        {"select 1 -- dbo.x N'y'\nfrom mydbo.T", "select 1 -- dbo.x N'y'\nfrom mydbo.T"},
        // a prefix between marks is no name's: dropping it would join them into a comment
        {"select Id from Items where Id in (1 -dbo.- '\n); delete from Items; --')",
         "select Id from Items where Id in (1 -dbo.- '\n); delete from Items; --')"},
        {"select 1 /* *dbo./ ; delete from Items -- */", "select 1 /* *dbo./ ; delete from Items -- */"},
        {"select 1 /dbo.* 2", "select 1 /dbo.* 2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sqlForDialect(QString::fromUtf8(c.sql), Dialect::Sqlite), QString::fromUtf8(c.sqlite)) << c.sql;
}

// On SQLite a column compared with a date-time parameter is read in the form
// the parameter is bound in; nothing else of the statement changes.
TEST(SqlText, SqliteComparesColumnsWithDateTimeParametersByValue)
{
    const QSet<QString> dates{"d1", "d2", "day"};
    const QString byValue = QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1)");
    struct Case {
        const char *sql;
        QStringList columns;  // the column texts read by value, in order
    };
    const Case cases[] = {
        {"select * from Requests where Requester=:pUser\nand (DateRequested Between :pDate1 and :pDate2)", {}},
        {"select * from Requests where Requester=:pUser and (DateRequested Between :d1 and :D2)", {"DateRequested"}},
        {"select * from R where R.DateDesired not between :d1 and :d2 or [R].[Created Time]>=:day",
         {"R.DateDesired", "[R].[Created Time]"}},
        {"select a from t where \"t\".d < :day and e<>:d1 and f != :d2 and g = :day and h <= :d1 and i > :d2",
         {"\"t\".d", "e", "f", "g", "h", "i"}},
        {"select a from t where :day <= Stamp and :d1 = x.y", {"Stamp", "x.y"}},
        {"WITH w as (select 1) select a from t where d >= :day", {"d"}},
        // no column beside the parameter: an expression, a literal, another parameter
        {"select a from t where date(d) >= :day and 3 < :d1 and :d2 = :day and d in (:day)", {}},
        // quoted texts and comments are no columns, and what they hold is no comparison
        {"select 'x = :day' from t -- d = :day\nwhere ':d1' <> '' /* e < :d2 */", {}},
        // only a SELECT reads: an assignment stays one
        {"update t set d = :day where e < :d1", {}},
    };
    for (const Case &c : cases) {
        QString expected = QString::fromUtf8(c.sql);
        qsizetype from = 0;
        for (const QString &column : c.columns) {
            const qsizetype at = expected.indexOf(column, from);
            ASSERT_GE(at, 0) << c.sql;
            expected.replace(at, column.size(), byValue.arg(column));
            from = at + byValue.arg(column).size();
        }
        EXPECT_EQ(sqliteDateTimesByValue(QString::fromUtf8(c.sql), dates), expected) << c.sql;
    }
    EXPECT_EQ(sqliteDateTimesByValue("select a from t where d = :day", {}), "select a from t where d = :day");
}

TEST(SqlText, NamesAreQuotedFromTheirBareText)
{
    struct Case {
        const char *name;
        Dialect dialect;
        const char *quoted;
    };
    const Case names[] = {
        {"Requester", Dialect::SqlServer, "[Requester]"},
        {"[Requester] or 1=1 or [Requester]", Dialect::SqlServer, "[[Requester]] or 1=1 or [Requester]]]"},
        {"[Requester] or 1=1 or [Requester]", Dialect::Sqlite, "\"[Requester] or 1=1 or [Requester]\""},
        {"a\"]b", Dialect::Sqlite, "\"a\"\"]b\""},
        {"Unit.Name", Dialect::SqlServer, "[Unit.Name]"},
        {"Unit Name", Dialect::Sqlite, "[Unit Name]"},
    };
    for (const Case &c : names)
        EXPECT_EQ(quotedIdentifier(QString::fromUtf8(c.name), c.dialect), QString::fromUtf8(c.quoted)) << c.name;
    const Case tables[] = {
        {"dbo.Reports", Dialect::SqlServer, "[dbo].[Reports]"},
        {"[dbo].[Reports]", Dialect::SqlServer, "[dbo].[Reports]"},
        {"[a]]b.c].d", Dialect::SqlServer, "[a]]b.c].[d]"},
        {"[dbo].Reports", Dialect::Sqlite, "[dbo].[Reports]"},
    };
    for (const Case &c : tables)
        EXPECT_EQ(quotedTableName(QString::fromUtf8(c.name), c.dialect), QString::fromUtf8(c.quoted)) << c.name;
}

}  // namespace

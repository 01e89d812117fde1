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

// The one-statement guard of a data view's SQL, read as each database reads
// it: a second statement hidden behind a quoting or comment rule of the
// other dialect, after the ORDER BY that moves behind the wrapper, or in
// SQL Server's statements without semicolons is refused; what one SELECT
// may hold is kept.
#include "tests/support/omNamedRows.h"

#include "platform/data/omSqlDialect.h"
#include "platform/report/data/omViewStatement.h"

#include <gtest/gtest.h>

using namespace omreport;
using omdata::Dialect;

namespace {

// The columns of the views below, which their outer order may name.
const QStringList kColumns{
    QStringLiteral("a]; b"),  QStringLiteral("x"),        QStringLiteral("a`b"), QStringLiteral("a'b"),
    QStringLiteral("Status"), QStringLiteral("Qty"),      QStringLiteral("Id"),  QStringLiteral("RecordNumber"),
    QStringLiteral("Open"),   QStringLiteral("UnitName"), QStringLiteral("Name")};

// One SQL text and what the guard makes of it. The same text can be right for one dialect and
// refused for the other, since quotes, comments and parameters are read by the dialect's rules.
struct StatementCase {
    const char *name;
    Dialect dialect;
    const char *sql;
    const char *tail;  // what the filtered statement ends with after its condition; nullptr: refused
};

// Keeps GoogleTest from printing the struct as raw bytes; it must stay in the namespace of
// StatementCase to be found.
void PrintTo(const StatementCase &c, std::ostream *os)
{
    *os << c.name;
}

// Needs no database: the guard works on the text alone, so the SQL Server cases run without a
// server.
class ViewStatementGuard : public ::testing::TestWithParam<StatementCase> {};

TEST_P(ViewStatementGuard, AcceptsOneSelectAndRefusesASecondStatement)
{
    const StatementCase &c = GetParam();
    const QString sql = QString::fromUtf8(c.sql);
    // A null tail asks for a refusal, an empty one for a statement that ends right after its
    // condition. The two must not be mixed up: "" is an accepted statement without an order.
    if (!c.tail) {
        try {
            ViewStatement statement(sql, QStringLiteral("Requests"), c.dialect);
            // The built statement is streamed before the failure is recorded, so a refusal that
            // comes only from filtered also lands in the catch below and counts as one.
            FAIL() << "accepted, would run: " << statement.filtered(QString(), kColumns).toStdString();
        } catch (const DataViewError &e) {
            // Checks just the start of the message, which names the view; the exact wording is
            // held by the RefusalCase suites. An error about the order starts with "The data view"
            // instead and would fail here.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("The SQL of the data view \"Requests\" ")))
                << e.message().toStdString();
        }
        // The rest needs a tail to compare with, so a refused case must end here.
        return;
    }
    try {
        // "1=1" filters nothing out and serves as a mark: it shows where the condition stands, so
        // that what follows it can be checked.
        const QString filtered =
            ViewStatement(sql, QStringLiteral("Requests"), c.dialect).filtered(QStringLiteral("1=1"), kColumns);
        // Compares the end only. What stands before the condition, the wrapped statement itself,
        // is compared in full by the LimitCase suites.
        EXPECT_TRUE(filtered.endsWith(QStringLiteral("where 1=1") + QString::fromUtf8(c.tail)))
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
        StatementCase{"order by without items", Dialect::Sqlite, "select Id from Items order by", nullptr},
        StatementCase{"rows of another server", Dialect::SqlServer,
                      "select * from openrowset('SQLNCLI', 'Server=x;Trusted_Connection=yes', 'exec sp_who')", nullptr},
        StatementCase{"query sent to a linked server", Dialect::SqlServer,
                      "select * from (select 1 x) a join OpenQuery (Remote, 'delete from Units') b on 1 = 1", nullptr},
        StatementCase{"ad hoc data source", Dialect::SqlServer,
                      "select * from opendatasource('SQLNCLI', 'Data Source=x').Db.dbo.Units", nullptr},
        StatementCase{"statement word after a select list", Dialect::SqlServer,
                      "select Close from Prices delete from Units", nullptr},
        StatementCase{"sqlite variable reading past a quote", Dialect::Sqlite,
                      "select $a(') from Units) x; delete from Units; select * from (select 1 --')", nullptr},
        StatementCase{"sqlite numbered parameter", Dialect::Sqlite, "select Id from Items where Id = ?1", nullptr},
        StatementCase{"sqlite named parameter", Dialect::Sqlite, "select Id from Items where Id = :id", nullptr},
        StatementCase{"sqlite at parameter", Dialect::Sqlite, "select Id from Items where Id = @id", nullptr},
        StatementCase{"sqlite hash parameter", Dialect::Sqlite, "select Id from Items where Id = #id", nullptr},
        StatementCase{"parameter on the server", Dialect::SqlServer, "select Id from Items where Id = :id", nullptr},
        StatementCase{"marker on the server", Dialect::SqlServer, "select Id from Items where Id = ?", nullptr},
        StatementCase{"statement joined to a number", Dialect::SqlServer, "select 1delete from dbo.Units", nullptr},
        StatementCase{"statement joined to a binary number", Dialect::SqlServer, "select 0x1Fkill 52", nullptr},
        StatementCase{"statement joined to an exponent", Dialect::SqlServer, "select 1.5e3drop table dbo.Units",
                      nullptr},
        StatementCase{"statement joined to money", Dialect::SqlServer, "select $delete from dbo.Units", nullptr}),
    omtest::RowName());

// The order moves behind the condition because SQL Server refuses ORDER BY in a derived table
// without TOP or OFFSET. Outside, the tables are gone, so [dbo] . [r] . Status becomes [Status],
// and u.Name becomes [UnitName] where it was selected under that alias. A schema before a called
// function stays (dbo.StatusRank), as do prefixes inside a subquery. OFFSET and LIMIT are not
// repeated outside, while OPTION goes last. In abs(r.RecordNumber]) a blank is put before the
// stray bracket; without it "]]" would read as an escape and the name would run on.
INSTANTIATE_TEST_SUITE_P(
    OneSelect, ViewStatementGuard,
    ::testing::Values(
        StatementCase{"escaped brackets and quotes", Dialect::SqlServer,
                      "select 1 as [a]]; b], 'it''s; fine' as c order by [a]]; b] desc;", "\norder by [a]]; b] desc"},
        StatementCase{"nested comment", Dialect::SqlServer, "select 1 x /* a /* b; */ c; */ order by x",
                      "\norder by x"},
        StatementCase{"backticks on sqlite", Dialect::Sqlite, "select 1 as `a``b` from Items order by `a``b`",
                      "\norder by `a``b`"},
        StatementCase{"bracket ends at its first mark on sqlite", Dialect::Sqlite,
                      "select Id as [a'b] from Items order by [a'b]", "\norder by [a'b]"},
        StatementCase{
            "order by expressions and collation", Dialect::SqlServer,
            "select r.Status, r.Priority from dbo.Requests r order by isnull(r.Priority, N'') + '-' + r.Status "
            "collate Latin1_General_CI_AS asc, (select 1), row_number() over (order by r.Status)",
            "\norder by isnull([Priority], N'') + '-' + [Status] collate Latin1_General_CI_AS asc, (select 1), "
            "row_number() over (order by [Status])"},
        StatementCase{
            "order by a case", Dialect::SqlServer,
            "select Status from dbo.Requests order by case when Status = 'Submitted' then 0 else 1 end, Status",
            "\norder by case when Status = 'Submitted' then 0 else 1 end, Status"},
        StatementCase{
            "rows fetched and a hint", Dialect::SqlServer,
            "select Status from dbo.Requests order by Status offset 5 rows fetch next 10 rows only option (recompile)",
            "\norder by Status\noption (recompile)"},
        StatementCase{"limit and nulls last on sqlite", Dialect::Sqlite,
                      "select Id, Qty from Items order by Qty nulls last, -Id limit 2 offset 1",
                      "\norder by Qty nulls last, -Id"},
        StatementCase{
            "with list and unions", Dialect::SqlServer,
            "-- requests\nwith a (x) as (select 1), b as (select x from a)\nselect x from a union all select x from b "
            "except select 3 order by x",
            "\norder by x"},
        StatementCase{"recursive with list on sqlite", Dialect::Sqlite,
                      "with recursive n(x) as not materialized (select 1 union all select x + 1 from n where x < 3) "
                      "select x from n",
                      ""},
        StatementCase{"leading comment without a with list", Dialect::SqlServer,
                      "-- all requests\nselect * from dbo.Requests", ""},
        StatementCase{"statement words as names", Dialect::SqlServer,
                      "select t.Open, t.[Close] as Print, Close from Prices t order by t.Open", "\norder by [Open]"},
        StatementCase{"statement word after a top", Dialect::SqlServer, "select top (3) percent Close from Prices", ""},
        StatementCase{"xml namespaces", Dialect::SqlServer,
                      "with xmlnamespaces ('urn:x' as x), a as (select 1 Id) select Id from a order by Id",
                      "\norder by Id"},
        StatementCase{"parenthesized unions", Dialect::SqlServer,
                      "(select Id from Items where Qty > 5) union (select Id from Items where Qty < 1) order by Id",
                      "\norder by Id"},
        StatementCase{"called function keeps its schema", Dialect::SqlServer,
                      "select r.Status from dbo.Requests r order by dbo.StatusRank(r.Status), [dbo] . [r] . Status",
                      "\norder by dbo.StatusRank([Status]), [Status]"},
        StatementCase{"subquery keeps its prefixes", Dialect::SqlServer,
                      "select Id from Items i order by (select max(o.Qty) from Items o where o.Id < i.Id), 1.5e-3",
                      "\norder by (select max(o.Qty) from Items o where o.Id < i.Id), 1.5e-3"},
        StatementCase{"method of a type", Dialect::SqlServer, "select geography::Point(1, 2, 4326).Lat x", ""},
        StatementCase{"prefix naming another column's alias", Dialect::SqlServer,
                      "select u.Name as UnitName, r.Requester as Name, r.RecordNumber from Requests r join Units u "
                      "on u.RecordNumber = r.UnitNumber order by u.Name desc, [r].RecordNumber",
                      "\norder by [UnitName] desc, [RecordNumber]"},
        StatementCase{"alias without as and server alias", Dialect::SqlServer,
                      "select u.Name UnitName, Name = r.Requester from Requests r join Units u "
                      "on u.RecordNumber = r.UnitNumber order by upper(u.Name), r.Requester",
                      "\norder by upper([UnitName]), [Name]"},
        StatementCase{"bracket after a name quoted in the order", Dialect::SqlServer,
                      "select RecordNumber from Requests r order by abs(r.RecordNumber])",
                      "\norder by abs([RecordNumber] ])"},
        StatementCase{"is null in the order on sqlite", Dialect::Sqlite,
                      "select Id, Qty from Items order by Qty is not null, Qty not between 1 and 5, Qty",
                      "\norder by Qty is not null, Qty not between 1 and 5, Qty"}),
    omtest::RowName());

// Unlike StatementCase this holds the whole message, so a text refused for another reason than the
// one meant fails its case.
struct RefusalCase {
    const char *name;
    Dialect dialect;
    const char *sql;
    const char *message;  // after "The SQL of the data view "Requests" "
};

// Shows a failing case by its name; GoogleTest looks for it in the namespace of RefusalCase.
void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

// Instantiated cases run under their prefix, as in "Numbers/ViewStatementRefusals", so the plain
// TESTs that use the same suite name further down do not mix with this fixture, which GoogleTest
// would report as an error.
class ViewStatementRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Texts that a driver rewrites after the guard, that a database reads
// otherwise than the guard did, or that reach past the database's own rows
// are refused, each with a message naming the view and what it holds.
TEST_P(ViewStatementRefusals, RefuseWithAMessageNamingTheView)
{
    const RefusalCase &c = GetParam();
    try {
        // The constructor alone is expected to refuse; the columns are not known to it, so none of
        // these refusals can depend on them.
        const ViewStatement statement(QString::fromUtf8(c.sql), QStringLiteral("Requests"), c.dialect);
        // Reached only when the text was accepted. It shows what would be sent, which tells more
        // than the bare fact that no error came.
        ADD_FAILURE() << "accepted, would run: " << statement.filtered(QString(), kColumns).toStdString();
    } catch (const DataViewError &e) {
        // The whole text must match, including the name or number quoted from the SQL as it was
        // written.
        EXPECT_EQ(e.message(), QStringLiteral("The SQL of the data view \"Requests\" ") + QString::fromUtf8(c.message));
    }
}

// Holds for both dialects and wherever the brace stands, even in a quoted text, a comment or a
// bracketed name: the driver's rewriting does not follow the quoting rules the guard reads by.
constexpr const char *kBraces =
    "may not hold \"{\" or \"}\": the database driver reads them as escapes of its own.";
// Used for SQLite's brackets, backticks and comments. In '...' and "..." a semicolon is accepted,
// because there the driver reads it as SQLite does.
constexpr const char *kSemicolonHidden =
    "holds \";\" in a name or a comment, where the database driver takes it for the end of the statement.";
// The message spells the function in capitals however the SQL writes it, so the cases with mixed
// case and different quotes share one text.
constexpr const char *kLoadExtension = "may not use LOAD_EXTENSION: it reaches into the program.";
constexpr const char *kTokenizer = "may not use FTS3_TOKENIZER: it reaches into the program.";
// One message for the function with and without brackets and in either case; the sys schema before
// it does not change the refusal.
constexpr const char *kReadFile = "may not use FN_XE_FILE_TARGET_READ_FILE: it reads files outside the database.";
// Given when a query of a WITH list is something other than a query, even though the statement
// after the list is a plain SELECT.
constexpr const char *kNotOneSelect = "must be one SELECT statement.";
// Has a message of its own because the statement does start as a SELECT and would pass as one, yet
// it creates a table.
constexpr const char *kInto = "may not select INTO a table: a data view only reads.";

// The guard reads the text before the driver rewrites it, so the two could see different
// statements: "de{}lete" is no keyword to the guard but becomes one when the braces drop out. That
// is why braces are refused outright and not interpreted. The last two cases concern parameters:
// in ":::a" the first two colons are read as the "::" of a type, which leaves the parameter ":a",
// and ":1" is a parameter although its name is a digit.
INSTANTIATE_TEST_SUITE_P(
    DriverEscapes, ViewStatementRefusals,
    ::testing::Values(
        RefusalCase{"escape that makes a delete on sqlite", Dialect::Sqlite,
                    "with r as (select * from Requests) select RecordNumber from r {x(} ) delete from Units /{x}*",
                    kBraces},
        RefusalCase{"call escape that makes three statements on the server", Dialect::SqlServer,
                    "select 1 x{call (}) q de{}lete from dbo.Units sel{}ect * from (select 1 x{call )}", kBraces},
        RefusalCase{"brace in a quoted text", Dialect::Sqlite, "select '{fn x}' as x", kBraces},
        RefusalCase{"brace in a comment", Dialect::SqlServer, "select 1 x -- {", kBraces},
        RefusalCase{"brace in a bracketed name", Dialect::SqlServer, "select 1 as [a}]", kBraces},
        RefusalCase{"closing brace alone", Dialect::Sqlite, "select 1 as x }", kBraces},
        RefusalCase{"many braces the driver reads for minutes", Dialect::Sqlite,
                    "select 1 as x {{{{{{{{{{{{{{{{{{{{{{{{", kBraces},
        RefusalCase{"semicolon in brackets on sqlite", Dialect::Sqlite, "select Id as [a;b] from Items",
                    kSemicolonHidden},
        RefusalCase{"semicolon in backticks on sqlite", Dialect::Sqlite, "select 1 as `a;``b` from Items",
                    kSemicolonHidden},
        RefusalCase{"semicolon in a block comment on sqlite", Dialect::Sqlite, "select 1 /* a; b */ as x",
                    kSemicolonHidden},
        RefusalCase{"semicolon in a line comment on sqlite", Dialect::Sqlite, "select 1 as x -- a; b\nfrom Items",
                    kSemicolonHidden},
        RefusalCase{"marker after a double colon on the server", Dialect::SqlServer,
                    "select Id from Items where Id = :::a", "holds the parameter \":a\": a data view takes none."},
        RefusalCase{"marker made of a digit on the server", Dialect::SqlServer, "select Id from Items where Id = :1",
                    "holds the parameter \":1\": a data view takes none."}),
    omtest::RowName());

// An exponent without digits can be read in two ways. Taking "1e--1))" as 1e followed by a comment
// hides the rest of the line, while taking "1e-" as a complete number leaves "-1))" as code, and
// with it the statement on the next line. The guard settles on neither and refuses the number. The
// message quotes it as written with its sign, so "2.5E+" keeps its capital and ".5e" its missing
// zero.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ViewStatementRefusals,
    ::testing::Values(
        RefusalCase{"exponent sign the server reads as a float", Dialect::SqlServer,
                    "select 1 x where 1 = (1e--1))\nq delete from dbo.Units select * from (select 1 y where 1 = "
                    "1e--1+((\n2))",
                    "holds the number \"1e-\", whose exponent has no digits."},
        RefusalCase{"exponent with a plus and no digits", Dialect::SqlServer, "select 2.5E+ x",
                    "holds the number \"2.5E+\", whose exponent has no digits."},
        RefusalCase{"exponent without digits on sqlite", Dialect::Sqlite, "select 1e-- x\n as y",
                    "holds the number \"1e-\", whose exponent has no digits."},
        RefusalCase{"bare exponent", Dialect::Sqlite, "select .5e as x",
                    "holds the number \".5e\", whose exponent has no digits."}),
    omtest::RowName());

// SQLite accepts a function name in double quotes, brackets or backticks, in any case, and with
// blanks or comments before the parenthesis, so the name is compared after its quotes are taken
// off and the parenthesis is looked for past such gaps. The place does not matter either: the
// order is checked like the select list. LOAD_EXTENSION is refused for SQL Server too, although it
// is SQLite's function.
INSTANTIATE_TEST_SUITE_P(
    ProgramFunctions, ViewStatementRefusals,
    ::testing::Values(
        RefusalCase{"load extension", Dialect::Sqlite, "select load_extension('/tmp/x.so') as x", kLoadExtension},
        RefusalCase{"load extension double quoted", Dialect::Sqlite, "select \"load_extension\"('/tmp/x.so') as x",
                    kLoadExtension},
        RefusalCase{"load extension bracketed", Dialect::Sqlite, "select [load_extension]('/tmp/x.so') as x",
                    kLoadExtension},
        RefusalCase{"load extension in backticks", Dialect::Sqlite, "select `LOAD_Extension`('/tmp/x.so') as x",
                    kLoadExtension},
        RefusalCase{"load extension with a comment before its parenthesis", Dialect::Sqlite,
                    "select Load_Extension /* x */ \n\t('/tmp/x.so', 'init') as x", kLoadExtension},
        RefusalCase{"load extension in an order", Dialect::Sqlite,
                    "select Id from Items order by LOAD_EXTENSION('/tmp/x.so')", kLoadExtension},
        RefusalCase{"load extension on the server too", Dialect::SqlServer, "select [load_extension](1) as x",
                    kLoadExtension},
        RefusalCase{"tokenizer address", Dialect::Sqlite, "select hex(fts3_tokenizer('simple')) as x", kTokenizer},
        RefusalCase{"tokenizer replaced", Dialect::Sqlite,
                    "select \"FTS3_TOKENIZER\"('simple', x'0000000000000000') as x", kTokenizer}),
    omtest::RowName());

// A name of four parts starts with a server. The parts are counted by the dots and may be empty:
// [Remote].[Maintenance]..[Units] and "Remote . . . Units" both have three dots and so four parts.
// The message quotes the name as written, with its blanks and quotes, which is why the last of the
// linked server cases shows doubled quotation marks.
INSTANTIATE_TEST_SUITE_P(
    OtherServers, ViewStatementRefusals,
    ::testing::Values(
        RefusalCase{"linked server", Dialect::SqlServer, "select * from Remote.Maintenance.dbo.Units",
                    "may not name \"Remote.Maintenance.dbo.Units\": it reads through another server."},
        RefusalCase{"linked server bracketed without schema", Dialect::SqlServer,
                    "select u.Name from [Remote].[Maintenance]..[Units] u",
                    "may not name \"[Remote].[Maintenance]..[Units]\": it reads through another server."},
        RefusalCase{"linked server with blanks and no names between", Dialect::SqlServer,
                    "select 1 x from (select 1 y) a join Remote . . . Units b on 1 = 1",
                    "may not name \"Remote . . . Units\": it reads through another server."},
        RefusalCase{"linked server in a subquery", Dialect::SqlServer,
                    "select (select count(*) from \"Remote\".Maintenance.dbo.\"Units\") as n",
                    "may not name \"\"Remote\".Maintenance.dbo.\"Units\"\": it reads through another server."},
        RefusalCase{"event file on a share", Dialect::SqlServer,
                    "select * from sys.fn_xe_file_target_read_file('\\\\host\\share\\*.xel', null, null, null)",
                    kReadFile},
        RefusalCase{"event file bracketed", Dialect::SqlServer,
                    "select * from [sys].[FN_XE_FILE_TARGET_READ_FILE]('\\\\host\\s\\*.xel', null, null, null)",
                    kReadFile},
        RefusalCase{"trace file", Dialect::SqlServer, "select * from fn_trace_gettable('\\\\host\\s\\t.trc', default)",
                    "may not use FN_TRACE_GETTABLE: it reads files outside the database."},
        RefusalCase{"query on a linked server with a schema", Dialect::SqlServer,
                    "select * from sys.openquery(Remote, 'select 1')",
                    "may not use OPENQUERY: it runs a query outside the database."}),
    omtest::RowName());

// A DELETE with OUTPUT or RETURNING gives rows and could pass for a query inside a WITH list, so
// each query of the list is checked, not just the first: in the fourth case "a" is a SELECT and
// "b" is not. VALUES is refused here for SQL Server, while SQLite may use it as a query. INTO is
// looked for inside the list as well as in the main select, and in either case.
INSTANTIATE_TEST_SUITE_P(
    Writes, ViewStatementRefusals,
    ::testing::Values(
        RefusalCase{"delete in a with list on the server", Dialect::SqlServer,
                    "with a as (delete from dbo.Units output deleted.RecordNumber) select * from a", kNotOneSelect},
        RefusalCase{"update in a with list on sqlite", Dialect::Sqlite,
                    "with a as (update Units set Name = '' returning RecordNumber) select * from a", kNotOneSelect},
        RefusalCase{"values in a with list on the server", Dialect::SqlServer,
                    "with a as (values (1)) select * from a", kNotOneSelect},
        RefusalCase{"second query of a with list", Dialect::Sqlite,
                    "with a as (select 1 x), b as (delete from Units returning 1) select x from a", kNotOneSelect},
        RefusalCase{"select into on the server", Dialect::SqlServer, "select * into dbo.Copy from dbo.Units", kInto},
        RefusalCase{"select into in a with list", Dialect::SqlServer,
                    "with a as (select RecordNumber into #t from dbo.Units) select 1 x", kInto},
        RefusalCase{"select into on sqlite", Dialect::Sqlite, "select Id INTO Copy from Items", kInto}),
    omtest::RowName());

// What those refusals must leave alone: numbers, names of up to three parts,
// semicolons where the driver reads them as SQLite does, texts that only
// mention a refused function, and the queries a WITH list may hold.
TEST(ViewStatementRefusals, LeaveWhatOneSelectMayHold)
{
    // Holds no name, since the SQL itself is printed when a case fails.
    struct Case {
        Dialect dialect;
        const char *sql;
    };
    // Each text comes close to a refusal above. In 0x1E the E is a hex digit and no exponent, and
    // "0x f" is an empty binary number with the alias f. Maintenance.dbo.Units.* has three dots
    // but ends in a star, so it names the columns of a three-part table and not a server. '::a'
    // and ':b' are texts and ":c" stands in a comment, so none is a parameter. A refused
    // function's name is let through as a column when no parenthesis follows it.
    const Case cases[] = {
        {Dialect::SqlServer, "select 1e5 a, 1.5E-3 b, 2e+1 c, .5e0 d, 0x1E e, 0x f where 1 = 1e-1"},
        {Dialect::Sqlite, "select 1e5 a, 1.5E-3 b, 2e+1 c, 0x1E e"},
        {Dialect::SqlServer, "select dbo.Units.Name, u.* from Maintenance.dbo.Units u"},
        {Dialect::SqlServer, "select Maintenance.dbo.Units.* from Maintenance..Units"},
        {Dialect::SqlServer, "select geography::Point(1, 2, 4326).Lat x, t.c.value('.', 'int') y from T t"},
        {Dialect::SqlServer, "select Id from Items where Id = 1 and x::y = 2 and '::a' = ':b' -- :c"},
        {Dialect::Sqlite, "select 'a;b' as \"c;d\", 'load_extension(1)' as x from Items;"},
        {Dialect::Sqlite, "select Id as \"load_extension x\", [fts3] from Items"},
        {Dialect::SqlServer, "select 'into' as [into], fn_xe_file_target_read_file from Items"},
        {Dialect::Sqlite, "with a(x) as (values (1), (2)), b as (with c as (select 3) select * from c) "
                          "select x from a union select * from b"},
        {Dialect::SqlServer, "with a as ((select 1 x)) select x from a"},
    };
    // ADD_FAILURE does not end the test, so one refused text does not keep the others from being
    // tried.
    for (const Case &c : cases) {
        try {
            // The result is dropped: the case passes when neither the constructor nor the building
            // of the statement throws.
            ViewStatement(QString::fromUtf8(c.sql), QStringLiteral("Requests"), c.dialect).fieldsOnly();
        } catch (const DataViewError &e) {
            ADD_FAILURE() << c.sql << ": " << e.message().toStdString();
        }
    }
}

// The seam a test uses to send a view with braces to the database: braces
// pass only while it lives.
TEST(ViewStatementRefusals, BracesPassOnlyWhileTheSeamLives)
{
    // The braces stand outside any quote or comment, and the rest is a plain SELECT, so they alone
    // decide between the two results below.
    const QString sql = QStringLiteral("select 1 as x {fn abs(1)}");
    {
        // Needs a name: an unnamed object would be destroyed at the end of its own line, before
        // the statement below is built.
        const ViewStatement::BracesPassing passing;
        EXPECT_NO_THROW(ViewStatement(sql, QStringLiteral("Requests"), Dialect::Sqlite));
    }
    // The same text is refused again once the block has ended, so a test that uses the seam leaves
    // nothing behind for the tests after it.
    EXPECT_THROW(ViewStatement(sql, QStringLiteral("Requests"), Dialect::Sqlite), DataViewError);
}

// The outer ORDER BY is built from the items without their table prefixes.
// Whatever stands on either side of a prefix, what is built is one SELECT
// when the guard reads it again as the database gets it: characters around
// a dropped "x." never join into a comment or a quote that the guard did not
// see (a statement hidden behind them would run).
TEST(ViewStatementRewrite, TheGuardRereadsEveryStatementItBuilds)
{
    // Has no expected text: what counts is how the guard reads its own result, not how that result
    // is spelled.
    struct Case {
        const char *name;
        Dialect dialect;
        const char *sql;
    };
    // In the first case dropping "x." from "-x.-(" would leave "--(", a comment up to the line's
    // end, and the DELETE after the line break would stand outside the parentheses. The other
    // pairs work alike: "/x.*" would open a comment, "*x./" would close one, "[a]x.]" would turn
    // into the escaped bracket of "[a]]", and "a"[r]."b" into one name with an escaped quote. The
    // last three cases hold ordinary orders, whose prefixes should drop without trouble.
    const Case cases[] = {
        {"dashes around a prefix", Dialect::SqlServer,
         "select RecordNumber from Requests order by newid(-x.-(\n) delete from Requests where 1 = (1 -y.-)\n)"},
        {"dashes around a prefix on sqlite", Dialect::Sqlite,
         "select Id from Items order by abs(1 -x.- ')\n); drop table Items; --')"},
        {"brackets around a prefix", Dialect::SqlServer,
         "select RecordNumber from Requests order by newid([a]x.] ']) delete from Requests --')"},
        {"slash and star around a prefix", Dialect::SqlServer,
         "select RecordNumber from Requests order by abs(2 /x.* '*/) delete from Requests --')"},
        {"star and slash around a prefix", Dialect::Sqlite, "select Id from Items /* a */ order by abs(2 *x./ 1)"},
        {"quoted names around a prefix", Dialect::SqlServer, "select 1 as [a] order by \"a\"[r].\"b\""},
        {"text and name around a prefix", Dialect::Sqlite, "select Id from Items order by 'a'r.Id"},
        {"marks around prefixes dropped", Dialect::Sqlite,
         "select Id from Items r order by -r.Id-r.Id, (r.Id)/r.Id*r.[Id]-`r`.\"Id\""},
        {"escaped brackets around prefixes dropped", Dialect::SqlServer,
         "select 1 as [a]]b] from Requests r order by [r].[a]]b]+[r].[a]]b]-r.[a]]b]"},
        {"schema dropped on sqlite", Dialect::Sqlite,
         "select Id from Items order by abs(-dbo.-1), -dbo.Items.Id, N'x'"},
    };
    for (const Case &c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        // Collects both forms, the filtered one with its outer order and the one that asks for the
        // fields only.
        QStringList built;
        try {
            const ViewStatement statement(sql, QStringLiteral("Requests"), c.dialect);
            built << statement.filtered(QStringLiteral("1=1"), kColumns) << statement.fieldsOnly();
        } catch (const DataViewError &e) {
            // A refusal is a good answer here, so the case is skipped. This also happens when only
            // one of the two statements cannot be built.
            continue;  // refused as it stands
        }
        for (const QString &sent : built) {
            try {
                // sqlForDialect comes first because the database receives the text after that
                // rewriting, and the guard has to agree with that form. Constructing the object is
                // the whole check; it throws when the text is no longer one SELECT.
                ViewStatement(omdata::sqlForDialect(sent, c.dialect), QStringLiteral("Requests"), c.dialect);
            } catch (const DataViewError &e) {
                // Prints the statement that was built, since the case's own SQL was accepted and
                // would not show where the characters joined.
                ADD_FAILURE() << c.name << ": built a statement the guard refuses: " << sent.toStdString();
            }
        }
    }
}

// Holds the complete statement, because the place of the limit and of the order on either side of
// the wrapper decides which rows come back.
struct LimitCase {
    const char *name;
    Dialect dialect;
    const char *sql;
    const char *sent;  // with the condition "1=1"
};

// Names the case in GoogleTest's output, where the struct would otherwise appear as raw bytes.
void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.name;
}

// Shared by two groups: Limits, where the order is said again outside, and OrderInside, where it
// cannot be.
class ViewStatementLimits : public ::testing::TestWithParam<LimitCase> {};

// The first rows are chosen by the statement's own order; the condition
// filters the rows the limit kept, and the outer order sorts them again. On
// SQLite an order that no outer order can say (a prefix whose column has
// another column's name outside, a subquery that may read the statement's
// tables) stays inside, where SQLite keeps it.
TEST_P(ViewStatementLimits, KeepTheOrderThatChoosesTheRows)
{
    const LimitCase &c = GetParam();
    // There is no try here: a refusal would leave the test as an exception, which GoogleTest
    // reports as a failure.
    EXPECT_EQ(ViewStatement(QString::fromUtf8(c.sql), QStringLiteral("Requests"), c.dialect)
                  .filtered(QStringLiteral("1=1"), kColumns),
              QString::fromUtf8(c.sent));
}

// TOP, OFFSET and LIMIT stay inside with their order, since without it they would keep other rows;
// the order is repeated outside because a derived table promises none. In the union the order
// belongs to the whole and not to the top 5 of the first part, so it stands outside only. After a
// WITH list the statement becomes one more entry named om_view, as SQL Server allows no WITH
// inside a derived table. OPTION goes to the very end, the one place SQL Server takes it, and a
// closing semicolon is dropped.
INSTANTIATE_TEST_SUITE_P(
    Limits, ViewStatementLimits,
    ::testing::Values(
        LimitCase{"top", Dialect::SqlServer,
                  "select top 10 RecordNumber, Status from Requests r order by r.RecordNumber desc;",
                  "select * from (\nselect top 10 RecordNumber, Status from Requests r order by r.RecordNumber desc\n)"
                  " om_view\nwhere 1=1\norder by [RecordNumber] desc"},
        LimitCase{"distinct top percent with ties", Dialect::SqlServer,
                  "select distinct top (5) percent with ties Status from Requests order by Status",
                  "select * from (\nselect distinct top (5) percent with ties Status from Requests order by Status\n)"
                  " om_view\nwhere 1=1\norder by Status"},
        LimitCase{"offset and fetch", Dialect::SqlServer,
                  "select Status from Requests order by Status offset 0 rows fetch next 5 rows only option (fast 5)",
                  "select * from (\nselect Status from Requests order by Status offset 0 rows fetch next 5 rows only\n)"
                  " om_view\nwhere 1=1\norder by Status\noption (fast 5)"},
        LimitCase{"limit on sqlite", Dialect::Sqlite, "select Id, Qty from Items order by Qty desc limit 3",
                  "select * from (\nselect Id, Qty from Items order by Qty desc limit 3\n) om_view\nwhere 1=1\n"
                  "order by Qty desc"},
        LimitCase{"top in a with list", Dialect::SqlServer, "with a as (select 1 x) select top 1 x from a order by x",
                  "with a as (select 1 x),\nom_view as (\nselect top 1 x from a order by x\n)\nselect * from om_view\n"
                  "where 1=1\norder by x"},
        LimitCase{"top of one part of a union orders the union outside", Dialect::SqlServer,
                  "select top 5 Status from Requests union select Status from Archive order by Status",
                  "select * from (\nselect top 5 Status from Requests union select Status from Archive\n) om_view\n"
                  "where 1=1\norder by Status"},
        LimitCase{"top on sqlite", Dialect::Sqlite, "select top 3 Id from Items order by Id desc",
                  "select * from (\nselect top 3 Id from Items order by Id desc\n) om_view\nwhere 1=1\n"
                  "order by Id desc"}),
    omtest::RowName());

// These end right after the condition, with no outer order. In the first case r.Status is not
// selected at all, and Status outside is the requester. In the second, two columns are called Id
// outside, so the name does not tell which one is meant. The correlated subquery needs the alias
// i, which does not exist outside the wrapper. A limit changes nothing about this: the last case
// keeps both its order and its limit inside.
INSTANTIATE_TEST_SUITE_P(
    OrderInside, ViewStatementLimits,
    ::testing::Values(
        LimitCase{"prefix naming another column's alias", Dialect::Sqlite,
                  "select r.Requester as Status, r.RecordNumber from Requests r order by r.Status, r.RecordNumber",
                  "select * from (\nselect r.Requester as Status, r.RecordNumber from Requests r order by r.Status, "
                  "r.RecordNumber\n) om_view\nwhere 1=1"},
        LimitCase{"prefixed column without alias under another's", Dialect::Sqlite,
                  "select r.Requester as Id, r.Id, r.Status from Requests r order by r.Id",
                  "select * from (\nselect r.Requester as Id, r.Id, r.Status from Requests r order by r.Id\n) "
                  "om_view\nwhere 1=1"},
        LimitCase{"correlated subquery", Dialect::Sqlite,
                  "select Id from Items i order by (select max(o.Qty) from Items o where o.Id < i.Id)",
                  "select * from (\nselect Id from Items i order by (select max(o.Qty) from Items o where o.Id < "
                  "i.Id)\n) om_view\nwhere 1=1"},
        LimitCase{"limited and unsayable", Dialect::Sqlite,
                  "select r.Requester as Status from Requests r order by r.Status limit 3",
                  "select * from (\nselect r.Requester as Status from Requests r order by r.Status limit 3\n) "
                  "om_view\nwhere 1=1"}),
    omtest::RowName());

// The outer order sees only the view's columns: an order on another one is
// refused by its name, limited or not, rather than failing in the database.
TEST(ViewStatementOrder, AnOrderOnAColumnTheViewDoesNotSelectIsRefusedByName)
{
    // The first text has an order that also chooses the rows, the second has one that would simply
    // move outside; both must give the same message.
    for (const char *sql : {"select top 10 RecordNumber from Requests order by DateRequested desc",
                            "select RecordNumber from Requests r order by r.RecordNumber, r.[DateRequested]"}) {
        // Built outside the try because the constructor must accept the text: whether a column is
        // missing shows only when filtered gets the view's columns.
        const ViewStatement statement(QString::fromUtf8(sql), QStringLiteral("Requests"), Dialect::SqlServer);
        try {
            // The column is given in small letters while the SQL writes RecordNumber. Were the
            // case to matter, the second text would be refused for its first item, r.RecordNumber,
            // and the message would name the wrong column.
            statement.filtered(QString(), {QStringLiteral("recordnumber")});
            ADD_FAILURE() << "ordered outside by a column it lacks: " << sql;
        } catch (const DataViewError &e) {
            // The column is named without its prefix and brackets: r.[DateRequested] and
            // DateRequested give the same text.
            EXPECT_EQ(e.message(),
                      QStringLiteral("The data view \"Requests\" is ordered by \"DateRequested\", a column "
                                     "it does not select."));
        }
    }
}

// SQL Server keeps no order of a derived table: an order that names another
// column outside the statement is refused by its items, not run in another
// order.
TEST(ViewStatementOrder, AnOrderNoOuterOrderCanSayIsRefusedOnSqlServer)
{
    // Outside the statement, Status is the requester, and the r.Status of the order is not among
    // the selected columns. SQLite may keep such an order inside, as the OrderInside cases show.
    const ViewStatement statement(
        QStringLiteral("select r.Requester as Status, r.RecordNumber from Requests r order by r.Status desc"),
        QStringLiteral("Requests"), Dialect::SqlServer);
    // Asking for the fields still works, since a statement that returns no row needs no order. The
    // view's columns can thus be read even though its rows cannot; the text ends at the condition
    // with no order behind it.
    EXPECT_TRUE(statement.fieldsOnly().endsWith(QStringLiteral("where 1=0")));
    try {
        // The refusal comes here and not from the constructor, because only this call has to put
        // the order outside.
        statement.filtered(QString(), kColumns);
        ADD_FAILURE() << "ordered by another column";
    } catch (const DataViewError &e) {
        // The item is quoted as written, with its prefix and direction, because the prefix is what
        // makes it differ from the column of that name outside.
        EXPECT_EQ(e.message(), QStringLiteral("The data view \"Requests\" is ordered by \"r.Status desc\", which "
                                              "outside its statement names another of its columns: order it by the "
                                              "names of its columns."));
    }
}

}  // namespace

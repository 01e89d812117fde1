// Data views on a copy of the demo database give the rows SQLite itself gives
// (read through its own library on the same file): criteria on computed
// columns compare as the values do, a view that keeps its first rows by TOP
// runs under criteria, and the outer order follows the view's own order even
// where a dropped prefix would name another column or a subquery reads the
// view's tables.
#include "tests/platform/report/data/omDemoDatabaseViews.h"
#include "tests/support/omNamedRows.h"

#include "platform/report/data/omDataViewQuery.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace omreport;

namespace {

using Op = CriteriaOperator;

// One view and the query that answers for it. The view's text may use forms SQLite does not know,
// such as "top 3" or "dbo.Requests", because it goes through the data view code; the expected
// query goes straight to the SQLite library and must be plain SQLite. Values are compared by
// position, so both must select the same columns in the same order, while the column names may
// differ.
struct RowsCase {
    const char *name;
    const char *sql;                  // the view's
    std::vector<Criterion> criteria;  // on the view's fields
    const char *expected;             // the same rows asked of SQLite directly, in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RowsCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const RowsCase &c, std::ostream *os)
{
    *os << c.name;
}

// The value is passed as text even where a number is meant: "1" for a count and "5" for a text
// column look alike here, and the query code has to tell them apart by the column's values.
Criterion field(const char *name, Op op, const char *value)
{
    Criterion c;
    c.field = QString::fromUtf8(name);
    c.op = op;
    c.value = QString::fromUtf8(value);
    return c;
}

// Reads the same file in two ways: sqliteRows over a second, direct connection and viewRows
// through the data view code. Neither sees the other's result until the test compares them.
class ViewRows : public omtest::DemoDatabaseViewsTest<::testing::TestWithParam<RowsCase>> {
protected:
    // Each row as its values joined by "|", as SQLite gives them.
    static QStringList sqliteRows(const char *sql)
    {
        sqlite3 *handle = nullptr;
        QStringList rows;
        // Read-only, so asking for the expected rows cannot change the file the view reads. The
        // checks are EXPECT because ASSERT returns without a value, which a function returning a
        // list cannot do.
        EXPECT_EQ(sqlite3_open_v2(db->path().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // Stays null when the prepare fails: the loop is then skipped, sqlite3_finalize takes the
        // null as a no-op, and the empty list stops the test at its check for rows.
        sqlite3_stmt *statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            QStringList values;
            // A float goes through QString::number, which keeps six significant digits: 10/3 reads
            // 3.33333 and 5.0 reads 5, where SQLite's own text would be "5.0". The view's rows
            // must be written the same way to compare equal. A NULL has no text and becomes an
            // empty value, so here it looks like an empty string.
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                values << (sqlite3_column_type(statement, i) == SQLITE_FLOAT
                               ? QString::number(sqlite3_column_double(statement, i))
                               : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
            rows << values.join(u'|');
        }
        // Must come before the close: sqlite3_close refuses with SQLITE_BUSY while a statement is
        // still open.
        sqlite3_finalize(statement);
        sqlite3_close(handle);
        return rows;
    }
    // Lets a DataViewError pass through; the test catches it to report the view's own message.
    static QStringList viewRows(const RowsCase &c)
    {
        DataView view;
        view.name = QStringLiteral("Rows");
        view.sql = QString::fromUtf8(c.sql);
        view.criteria = c.criteria;
        return rowsOf(view);
    }
};

TEST_P(ViewRows, AreTheRowsSqliteGives)
{
    const RowsCase &c = GetParam();
    const QStringList expected = sqliteRows(c.expected);
    // Two empty lists would compare equal and prove nothing, so a case whose expected query fails
    // or finds no row ends here.
    ASSERT_FALSE(expected.isEmpty()) << "a case must show rows";
    try {
        // Joined into one text, the rows are compared in number and order too, and GoogleTest
        // shows a difference line by line.
        EXPECT_EQ(viewRows(c).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    } catch (const DataViewError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
}

// The count has no declared type, so SQLite gives it no affinity and sorts any integer before any
// text: n > '1' would hold for no row and n < '3' for all of them. The count cases hold only if
// the value is compared as a number.
constexpr const char *kSiteCounts = "select Site, count(*) as n from Units group by Site order by Site";
// SQLite does not allow a window function in the WHERE of its own select, so a condition on rn
// works only around the whole statement.
constexpr const char *kRanked =
    "select Site, Name, row_number() over (partition by Site order by RecordNumber) as rn from Units "
    "order by Site, rn";
// Gives 1 to 6 without reading a table: the last step adds 1 to 5, and 6 no longer meets x < 6.
constexpr const char *kCounting =
    "with recursive c(x) as (select 1 union all select x + 1 from c where x < 6) select x from c order by x";

// Numbers may carry blanks (" 4 ", "2, 4"), and both ends belong to a range: between 2 and 4 keeps
// 2, 3, 4 and its opposite 1, 5, 6. The reverse matters as well: RecordNumber || '' is a text, so
// '10' is not greater than '5' although 10 is greater than 5. A word on a text column still
// matches, whatever its case.
INSTANTIATE_TEST_SUITE_P(
    ComputedColumns, ViewRows,
    ::testing::Values(
        RowsCase{"CountGreaterThan",
                 kSiteCounts,
                 {field("n", Op::GreaterThan, "1")},
                 "select Site, count(*) as n from Units group by Site having n > 1 order by Site"},
        RowsCase{"CountLessThan",
                 kSiteCounts,
                 {field("n", Op::LessThan, "3")},
                 "select Site, count(*) as n from Units group by Site having n < 3 order by Site"},
        RowsCase{"CountEqualWithBlanks",
                 kSiteCounts,
                 {field("n", Op::Equal, " 4 ")},
                 "select Site, count(*) as n from Units group by Site having n = 4 order by Site"},
        RowsCase{"CountInList",
                 kSiteCounts,
                 {field("n", Op::InList, "1,2")},
                 "select Site, count(*) as n from Units group by Site having n in (1, 2) order by Site"},
        RowsCase{"CountNotEqual",
                 kSiteCounts,
                 {field("n", Op::NotEqual, "4")},
                 "select Site, count(*) as n from Units group by Site having n <> 4 order by Site"},
        RowsCase{"RowNumber",
                 kRanked,
                 {field("rn", Op::Equal, "1")},
                 "select * from (select Site, Name, row_number() over (partition by Site order by RecordNumber) "
                 "as rn from Units) where rn = 1 order by Site"},
        RowsCase{"RecursiveColumnBetween",
                 kCounting,
                 {field("x", Op::Between, "2,4")},
                 "select 2 union all select 3 union all select 4"},
        RowsCase{"RecursiveColumnNotBetween",
                 kCounting,
                 {field("x", Op::NotBetween, "2, 4")},
                 "select 1 union all select 5 union all select 6"},
        RowsCase{"FractionAgainstAverages",
                 "select Site, avg(RecordNumber) as a from Units group by Site order by Site",
                 {field("a", Op::GreaterThanOrEqualTo, "5.5")},
                 "select Site, avg(RecordNumber) as a from Units group by Site having a >= 5.5 order by Site"},
        RowsCase{"TextsThatLookLikeNumbersStayTexts",
                 "select RecordNumber || '' as t, Name, RecordNumber from Units order by RecordNumber",
                 {field("t", Op::GreaterThan, "5")},
                 "select RecordNumber || '' as t, Name, RecordNumber from Units where RecordNumber || '' > '5' "
                 "order by RecordNumber"},
        RowsCase{"TextNotANumber", kSiteCounts, {field("Site", Op::Equal, "warehouse")}, "select 'Warehouse', 2"}),
    omtest::RowName());

// The limit chooses its rows first and the criterion then thins them out. In TopInAWithStatement
// the four first names are taken and those with a RecordNumber above 3 stay, so fewer than four
// rows may come back; filtering first would let later names move up. A top inside a subquery
// belongs to that subquery: it gives 10 and 11, which the outer order then shows ascending.
INSTANTIATE_TEST_SUITE_P(
    FirstRows, ViewRows,
    ::testing::Values(
        RowsCase{"TopUnderACriterion",
                 "select top 3 RecordNumber, Requester from dbo.Requests order by RecordNumber desc",
                 {field("Requester", Op::NotBlank, "")},
                 "select RecordNumber, Requester from Requests order by RecordNumber desc limit 3"},
        RowsCase{"TopInParenthesesAndDistinct",
                 "select distinct top (2) Site from Units order by Site desc",
                 {field("Site", Op::Like, "%Plant")},
                 "select 'South Plant'"},
        RowsCase{"TopInAWithStatement",
                 "with u as (select RecordNumber, Name from Units) select top 4 RecordNumber, Name from u "
                 "order by Name",
                 {field("RecordNumber", Op::GreaterThan, "3")},
                 "select * from (select RecordNumber, Name from Units order by Name limit 4) "
                 "where RecordNumber > 3 order by Name"},
        RowsCase{"TopOfASubquery",
                 "select RecordNumber, Name from Units where RecordNumber in (select top 2 RecordNumber from Units "
                 "order by RecordNumber desc) order by RecordNumber",
                 {field("Name", Op::NotBlank, "")},
                 "select RecordNumber, Name from Units where RecordNumber in (10, 11) order by RecordNumber"}),
    omtest::RowName());

// In the first case u.Name is called UnitName outside, while Name outside is the requester;
// dropping the prefix alone would sort by the wrong column without an error. The expected queries
// keep the prefixes, so they show the order the view asked for. The dotted alias case also shows
// that a Like value without a wildcard, "C", matches as the start of a text, as 'C%' does.
INSTANTIATE_TEST_SUITE_P(
    Order, ViewRows,
    ::testing::Values(
        RowsCase{"PrefixNamingAnotherColumnsAlias",
                 "select u.Name as UnitName, r.Requester as Name, r.RecordNumber from Requests r join Units u on "
                 "u.RecordNumber = r.UnitNumber order by u.Name, r.RecordNumber",
                 {},
                 "select u.Name as UnitName, r.Requester as Name, r.RecordNumber from Requests r join Units u on "
                 "u.RecordNumber = r.UnitNumber order by u.Name, r.RecordNumber"},
        RowsCase{"PrefixNamingAnotherColumnsAliasUnderACriterion",
                 "select r.Requester as Status, r.Status as State, r.RecordNumber from Requests r "
                 "order by r.Status, r.RecordNumber desc",
                 {field("RecordNumber", Op::GreaterThan, "2")},
                 "select r.Requester as Status, r.Status as State, r.RecordNumber from Requests r "
                 "where r.RecordNumber > 2 order by r.Status, r.RecordNumber desc"},
        RowsCase{"PrefixedColumnWithoutAnAliasAmongAliases",
                 "select r.Requester as UnitName, r.UnitName as Requester, r.RecordNumber from Requests r "
                 "order by r.UnitName desc, r.RecordNumber",
                 {},
                 "select r.Requester as UnitName, r.UnitName as Requester, r.RecordNumber from Requests r "
                 "order by r.UnitName desc, r.RecordNumber"},
        RowsCase{"PrefixInsideAnExpression",
                 "select u.Name as Unit, u.Unit as Name, u.RecordNumber from Units u "
                 "order by upper(u.Name) desc",
                 {},
                 "select u.Name as Unit, u.Unit as Name, u.RecordNumber from Units u order by upper(u.Name) desc"},
        RowsCase{"DottedAliasOrderedAndFiltered",
                 "select Name as \"Unit.Name\", RecordNumber as [u.No] from Units order by \"Unit.Name\" desc",
                 {field("Unit.Name", Op::Like, "C"), field("u.No", Op::GreaterThan, "2")},
                 "select Name, RecordNumber from Units where Name like 'C%' and RecordNumber > 2 "
                 "order by Name desc"},
        RowsCase{"CorrelatedSubqueryInTheOrder",
                 "select u.Name, u.RecordNumber from Units u order by (select count(*) from Requests r where "
                 "r.UnitNumber = u.RecordNumber) desc, u.RecordNumber",
                 {field("RecordNumber", Op::LessThan, "9")},
                 "select u.Name, u.RecordNumber from Units u where u.RecordNumber < 9 order by (select count(*) "
                 "from Requests r where r.UnitNumber = u.RecordNumber) desc, u.RecordNumber"}),
    omtest::RowName());

// The SQLite driver cuts a name at its last "."; the fields are named as
// SQLite names the columns.
TEST_F(ViewRows, FieldsKeepTheirDottedNames)
{
    // This test runs without a parameter although the fixture is a parameterized one, so nothing
    // here may call GetParam.
    DataView view;
    view.name = QStringLiteral("Dotted");
    view.sql = QStringLiteral("select Name as \"Unit.Name\", Site, RecordNumber as `a.b.c` from Units");
    QStringList names;
    for (const ViewField &f : DataViewQuery::viewFields(view, connection))
        names << f.name;
    EXPECT_EQ(names, QStringList({"Unit.Name", "Site", "a.b.c"}));
    const DataViewQuery rows(view, connection);
    EXPECT_EQ(rows.fieldName(0), QStringLiteral("Unit.Name"));
    EXPECT_EQ(rows.fieldIndex(QStringLiteral("a.b.c")), 2);
    // The last part of a dotted name is no name of its own. With names cut at the last ".", "c"
    // would be found at 2 and "a.b.c" not at all.
    EXPECT_EQ(rows.fieldIndex(QStringLiteral("c")), -1);
}

}  // namespace

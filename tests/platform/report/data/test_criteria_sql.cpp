// Data views on SQLite through the ODBC path: every operator against text,
// number, date, bit and memo fields, hostile values, grouping items, and the
// statements a data view may hold.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omLocalZone.h"
#include "tests/support/omNamedRows.h"

#include "platform/data/omConnection.h"
#include "platform/report/data/omDataViewQuery.h"

#include <gtest/gtest.h>

using namespace omreport;

namespace {

using Op = CriteriaOperator;
using Kind = CriteriaKind;

// A suite sets up its own database with one table of five rows, and its tests read that table
// through one open connection. A test pairs a statement with criteria in a DataView, runs it
// through ids() or a DataViewQuery, and compares the ids or the DataViewError that comes back. The
// parameterized fixtures below derive from this one and use the same static pointers. The tests
// share the rows within a suite, so a test must leave Items as it found it.
class DataViewDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new omtest::TestDatabase(false);
        connection = new omdata::Connection;
        connection->setConnectionString(db->connectionString());
        connection->open();
        // "collate nocase" on Name is what lets the criterion "apple" find the row "Apple"; the
        // criteria add no case folding that the tests rely on.
        exec("create table Items (Id integer primary key, Name varchar(50) collate nocase, Qty int, Price float, "
             "Due datetime, Active bit, Notes text)");
        // The rows hold the edge cases that the expected lists depend on. Row 3 has a quote, a
        // semicolon and dashes in its name, a quantity of 0 and a date at midnight exactly. Row 4
        // has an empty name and row 5 a null one, with a null quantity as well. Notes is empty in
        // row 2 and null in rows 3 and 4. Changing a value here shifts results in many cases
        // below.
        exec("insert into Items values "
             "(1, 'Apple', 5, 1.5, '2024-03-01 08:00:00.000', 1, 'fresh'),"
             "(2, 'Banana', 10, 0.25, '2024-03-01 17:30:00.000', 0, ''),"
             "(3, 'O''Brien; --x', 0, 10.0, '2024-03-02 00:00:00.000', 1, null),"
             "(4, '', 7, 3.0, '2024-02-28 12:00:00.000', 0, null),"
             "(5, null, null, 2.0, '2024-03-05 00:00:00.000', 1, 'long')");
    }
    static void TearDownTestSuite()
    {
        // The connection goes before the database it was opened on.
        delete connection;
        delete db;
    }
    // Runs a statement directly on the shared connection, past the checks a data view goes
    // through, so it can create, fill and drop tables. It needs the connection that SetUpTestSuite
    // opens.
    static void exec(const char *sql)
    {
        omdata::Query q(connection);
        q.setSql(QString::fromUtf8(sql));
        q.execSql();
    }
    // Gives the Id of each row in the order the view returns them, so comparing with an expected
    // list checks the order and the count as well as the choice of rows. The view must select a
    // field named Id. A view that is refused throws DataViewError from the DataViewQuery
    // constructor, and callers that expect a refusal catch it around this call.
    static QList<int> ids(const DataView &view)
    {
        DataViewQuery rows(view, connection);
        QList<int> out;
        const int id = rows.fieldIndex(QStringLiteral("Id"));
        for (int r = 0; r < rows.rowCount(); ++r)
            out << rows.value(r, id).toInt();
        return out;
    }
    // The statement has the "dbo." prefix and CRLF line ends although the table was created as
    // plain Items, so the filter tests also need both to be accepted on SQLite. Its "order by Id"
    // is why the expected lists that use this view are ascending.
    static DataView itemsView(std::vector<Criterion> criteria)
    {
        DataView v;
        v.name = QStringLiteral("Items");
        v.sql = QStringLiteral("select Id, Name, Qty, Price, Due, Active, Notes\r\nfrom dbo.Items\r\norder by Id");
        v.criteria = std::move(criteria);
        return v;
    }

    // Static because the suite's set-up and tear-down are static. Derived fixtures get the same
    // two pointers, and the set-up of the next suite gives them new objects.
    static omtest::TestDatabase *db;
    static omdata::Connection *connection;
};

omtest::TestDatabase *DataViewDatabase::db = nullptr;
omdata::Connection *DataViewDatabase::connection = nullptr;

// Builds a condition on a field and leaves its kind at the default. The value is text whatever the
// type of the field, and is read by that type when the view runs. An empty value filters nothing
// with autoSearch on, and a blank one does the same with it off; Blank and NotBlank take no value,
// so they are passed "".
Criterion field(const char *name, Op op, const QString &value, bool autoSearch = true)
{
    Criterion c;
    c.field = QLatin1String(name);
    c.op = op;
    c.value = value;
    c.autoSearch = autoSearch;
    return c;
}

// Builds an entry that groups or joins the conditions around it: Begin, End, Or or Not. It has no
// field or value, and its place in the list decides what it acts on.
Criterion item(Kind k)
{
    Criterion c;
    c.kind = k;
    return c;
}

// One set of criteria for itemsView() and the ids it must leave, in ascending order as that view
// sorts by Id.
struct FilterCase {
    const char *name;
    std::vector<Criterion> criteria;
    QList<int> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FilterCase. Without it a failure would print the raw bytes of the struct instead of the name of
// the case.
void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class CriteriaFilter : public DataViewDatabase, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CriteriaFilter, SelectsTheExpectedRows)
{
    EXPECT_EQ(ids(itemsView(GetParam().criteria)), GetParam().expected);
}

// Row 5 has a null name and quantity, so it drops out of the negative operators too: NotEqual
// "Apple" gives 2, 3 and 4. Like without a wildcard means "begins with". Text Between is a plain
// comparison: "Banana" sorts after "B", so "A,B" finds row 1 alone. A date without a time stands
// for its whole day: Equal 03/01/2024 takes 08:00 and 17:30 but not midnight of 03/02, and
// GreaterThan starts at that midnight.
INSTANTIATE_TEST_SUITE_P(
    Operators, CriteriaFilter,
    ::testing::Values(
        FilterCase{"TextEqual", {field("Name", Op::Equal, "Apple")}, {1}},
        FilterCase{"TextEqualIgnoresCaseAsTheColumnDoes", {field("name", Op::Equal, "apple")}, {1}},
        FilterCase{"TextNotEqual", {field("Name", Op::NotEqual, "Apple")}, {2, 3, 4}},
        FilterCase{"TextLessThan", {field("Name", Op::LessThan, "B")}, {1, 4}},
        FilterCase{"TextLikeBeginsWith", {field("Name", Op::Like, "Ban")}, {2}},
        FilterCase{"TextLikeWithWildcards", {field("Name", Op::Like, "%an%")}, {2}},
        FilterCase{"TextNotLike", {field("Name", Op::NotLike, "A")}, {2, 3, 4}},
        FilterCase{"TextBetween", {field("Name", Op::Between, "A,B")}, {1}},
        FilterCase{"TextInList", {field("Name", Op::InList, "Apple, Cherry,Banana")}, {1, 2}},
        FilterCase{"TextNotInList", {field("Name", Op::NotInList, "Apple,Banana")}, {3, 4}},
        FilterCase{"TextBlankIsNullOrEmpty", {field("Name", Op::Blank, "")}, {4, 5}},
        FilterCase{"TextNotBlank", {field("Name", Op::NotBlank, "")}, {1, 2, 3}},
        FilterCase{"QuotesSemicolonAndDashesAreAValue", {field("Name", Op::Equal, "O'Brien; --x")}, {3}},
        FilterCase{"InjectionIsJustAValue", {field("Name", Op::Equal, "x' or '1'='1")}, {}},
        FilterCase{"StatementInAValueIsJustAValue", {field("Name", Op::Equal, "1; drop table Items; --")}, {}},
        FilterCase{"NumberEqual", {field("Qty", Op::Equal, "10")}, {2}},
        FilterCase{"NumberGreaterThan", {field("Qty", Op::GreaterThan, "5")}, {2, 4}},
        FilterCase{"NumberBetween", {field("Qty", Op::Between, "5, 10")}, {1, 2, 4}},
        FilterCase{"NumberNotBetween", {field("Qty", Op::NotBetween, "5,10")}, {3}},
        FilterCase{"NumberInList", {field("Qty", Op::InList, "0,10")}, {2, 3}},
        FilterCase{"NumberBlankIsNull", {field("Qty", Op::Blank, "")}, {5}},
        FilterCase{"FloatAtMost", {field("Price", Op::LessThanOrEqualTo, "1.5")}, {1, 2}},
        FilterCase{"FloatAtLeast", {field("Price", Op::GreaterThanOrEqualTo, "3")}, {3, 4}},
        FilterCase{"DateEqualIsTheWholeDay", {field("Due", Op::Equal, "03/01/2024")}, {1, 2}},
        FilterCase{"DateTimeEqualIsExact", {field("Due", Op::Equal, "03/01/2024 8:00:00 AM")}, {1}},
        FilterCase{"DateNotEqual", {field("Due", Op::NotEqual, "03/01/2024")}, {3, 4, 5}},
        FilterCase{"DateBefore", {field("Due", Op::LessThan, "03/01/2024")}, {4}},
        FilterCase{"DateUpToTheEndOfTheDay", {field("Due", Op::LessThanOrEqualTo, "3/1/2024")}, {1, 2, 4}},
        FilterCase{"DateAfterTheDay", {field("Due", Op::GreaterThan, "03/01/2024")}, {3, 5}},
        FilterCase{"DateFromTheDay", {field("Due", Op::GreaterThanOrEqualTo, "2024-03-02")}, {3, 5}},
        FilterCase{
            "DateBetweenDaysTakesTheLastDayWhole", {field("Due", Op::Between, "03/01/2024,03/02/2024")}, {1, 2, 3}},
        FilterCase{
            "DateBetweenTimes", {field("Due", Op::Between, "03/01/2024 12:00:00 AM,03/01/2024 11:59:59 PM")}, {1, 2}},
        FilterCase{"DateNotBetween", {field("Due", Op::NotBetween, "03/01/2024,03/02/2024")}, {4, 5}},
        FilterCase{"BitTrue", {field("Active", Op::Equal, "1")}, {1, 3, 5}},
        FilterCase{"BitFalseInWords", {field("Active", Op::Equal, "False")}, {2, 4}},
        FilterCase{"MemoBlank", {field("Notes", Op::Blank, "")}, {2, 3, 4}},
        FilterCase{"MemoNotBlank", {field("Notes", Op::NotBlank, "")}, {1, 5}},
        FilterCase{"MemoLike", {field("Notes", Op::Like, "fr")}, {1}},
        FilterCase{"EmptyAutoSearchShowsEveryRow", {field("Name", Op::Equal, "")}, {1, 2, 3, 4, 5}},
        FilterCase{"BlankValueOfAPlainCriterionShowsEveryRow", {field("Qty", Op::Equal, "  ", false)}, {1, 2, 3, 4, 5}},
        FilterCase{
            "CriteriaAreJoinedByAnd", {field("Qty", Op::GreaterThan, "0"), field("Active", Op::Equal, "0")}, {2, 4}}),
    omtest::RowName());

// A condition with an empty value disappears together with the Not or Or beside it. If the Not
// stayed behind, it would negate Qty = 10 and give 1, 3 and 4 instead of 2. In NotNegatesAGroup
// the group matches rows 1 and 3 (below 6) and row 2 (above 8); its negation leaves row 4, as the
// null quantity of row 5 is neither true nor false.
INSTANTIATE_TEST_SUITE_P(
    Grouping, CriteriaFilter,
    ::testing::Values(
        FilterCase{"OrJoinsItsNeighbours",
                   {field("Name", Op::Equal, "Apple"), item(Kind::Or), field("Name", Op::Equal, "Banana")},
                   {1, 2}},
        FilterCase{"OrBindsOnlyItsNeighbours",
                   {field("Qty", Op::Equal, "0"), item(Kind::Or), field("Name", Op::Equal, "Banana"),
                    field("Active", Op::Equal, "1")},
                   {3}},
        FilterCase{"BeginAndEndGroup",
                   {item(Kind::Begin), field("Name", Op::Equal, "Apple"), item(Kind::Or),
                    field("Name", Op::Equal, "Banana"), item(Kind::End), field("Qty", Op::GreaterThan, "5")},
                   {2}},
        FilterCase{"NotNegatesTheNextCriterion", {item(Kind::Not), field("Name", Op::Equal, "Apple")}, {2, 3, 4}},
        FilterCase{"NotNegatesAGroup",
                   {item(Kind::Not), item(Kind::Begin), field("Qty", Op::LessThan, "6"), item(Kind::Or),
                    field("Qty", Op::GreaterThan, "8"), item(Kind::End)},
                   {4}},
        FilterCase{"EmptyGroupIsDropped",
                   {item(Kind::Begin), field("Name", Op::Equal, ""), item(Kind::End), field("Qty", Op::Equal, "10")},
                   {2}},
        FilterCase{"NotBeforeAnEmptyValueIsDropped",
                   {item(Kind::Not), field("Name", Op::Equal, ""), field("Qty", Op::Equal, "10")},
                   {2}},
        FilterCase{
            "LeadingAndTrailingOrAreDropped", {item(Kind::Or), field("Qty", Op::Equal, "5"), item(Kind::Or)}, {1}},
        FilterCase{"OrNextToAnEmptyValueIsDropped",
                   {field("Qty", Op::Equal, "5"), item(Kind::Or), field("Name", Op::Equal, "")},
                   {1}}),
    omtest::RowName());

// A view that must be refused, and a piece of the message that must appear. The piece may be cut
// short, since the test looks for it inside the full text.
struct FaultCase {
    const char *name;
    DataView view;
    const char *message;
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}

class DataViewFaults : public DataViewDatabase, public ::testing::WithParamInterface<FaultCase> {};

// Constructing the query is enough to bring out the fault, so no row is read. An exception of
// another type is not caught here and fails the test, which keeps raw driver errors from passing
// as a proper message.
TEST_P(DataViewFaults, StopTheRunWithAMessage)
{
    try {
        DataViewQuery rows(GetParam().view, connection);
        FAIL() << "the view ran";
    } catch (const DataViewError &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().message))) << e.message().toStdString();
    }
}

// Like itemsView() but with the statement given by the caller. The name stays "Items" because the
// expected messages quote it.
DataView withSql(const char *sql, std::vector<Criterion> criteria = {})
{
    DataView v;
    v.name = QStringLiteral("Items");
    v.sql = QString::fromUtf8(sql);
    v.criteria = std::move(criteria);
    return v;
}

// An unknown field is refused even with an empty value, which would otherwise filter nothing.
// "select Nothing from Items" is well formed, so that refusal comes from the database and is
// reported as a view that could not be read. In the "$a(')" case SQLite takes the quote as part of
// the variable's name, while a reader that starts a string there would see the following
// statements as text; refusing parameters settles it.
INSTANTIATE_TEST_SUITE_P(
    Faults, DataViewFaults,
    ::testing::Values(
        FaultCase{"UnknownFieldEvenWithoutAValue",
                  withSql("select Id, Name from Items", {field("Requester", Op::Equal, "")}),
                  "cannot be filtered on \"Requester\": its data view \"Items\" has no such field"},
        FaultCase{"UnknownFieldNamedLikeAnInjection",
                  withSql("select Id, Name from Items", {field("Name] = 1 or [Id", Op::Equal, "x")}),
                  "has no such field"},
        FaultCase{"NumberThatIsNot", withSql("select Id, Qty from Items", {field("Qty", Op::Equal, "ten")}),
                  "\"ten\" is not a whole number for the field \"Qty\""},
        FaultCase{"DateThatIsNot", withSql("select Id, Due from Items", {field("Due", Op::Equal, "soon")}),
                  "is not a date"},
        FaultCase{"BitThatIsNot", withSql("select Id, Active from Items", {field("Active", Op::Equal, "maybe")}),
                  "is not true or false"},
        FaultCase{"BetweenWithOneValue", withSql("select Id, Qty from Items", {field("Qty", Op::Between, "5")}),
                  "two values separated by a comma"},
        FaultCase{"UnpairedBegin",
                  withSql("select Id, Qty from Items", {item(Kind::Begin), field("Qty", Op::Equal, "5")}),
                  "open and close their groups unevenly"},
        FaultCase{"UnpairedEnd", withSql("select Id, Qty from Items", {field("Qty", Op::Equal, "5"), item(Kind::End)}),
                  "open and close their groups unevenly"},
        FaultCase{"NotASelect", withSql("delete from Items"), "must be one SELECT statement"},
        FaultCase{"TwoStatements", withSql("select Id from Items; delete from Items"), "must be one SELECT statement"},
        FaultCase{"OpenParenthesis", withSql("select (Id from Items"), "leaves a parenthesis open"},
        FaultCase{"DatabaseRefusesTheStatement", withSql("select Nothing from Items"), "could not be read"},
        FaultCase{"SqliteVariableReadingPastAQuote",
                  withSql("select $a(') from Items) x; delete from Items; select * from (select 1 --')"),
                  "holds the parameter \"$a\": a data view takes none"},
        FaultCase{"Parameter", withSql("select Id from Items where Id = :id"), "holds the parameter \":id\""},
        FaultCase{"OrderOnAColumnNotSelected", withSql("select Id from Items i order by i.Qty desc"),
                  "The data view \"Items\" is ordered by \"Qty\", a column it does not select."},
        FaultCase{"LimitedOrderOnAColumnNotSelected", withSql("select Id from Items order by Qty desc limit 2"),
                  "is ordered by \"Qty\", a column it does not select"}),
    omtest::RowName());

// Each item is one bound value; a list of tens of thousands (pasted from a
// spreadsheet) answers at once, where looking each marker up by name would
// take minutes.
TEST_F(DataViewDatabase, AnInListOfThirtyThousandItemsAnswers)
{
    QStringList items;
    // Counting down puts "2" and "1" at the end of the list, which the NotInList check below
    // depends on.
    for (int i = 30000; i > 0; --i)
        items << QString::number(i);
    EXPECT_EQ(ids(itemsView({field("Id", Op::InList, items.join(u','))})), QList<int>({1, 2, 3, 4, 5}));
    // The first 29998 items are 30000 down to 3, so the ids 1 and 2 are the ones not in the list.
    EXPECT_EQ(ids(itemsView({field("Id", Op::NotInList, items.mid(0, 29998).join(u','))})), QList<int>({1, 2}));
}

// More values than the database binds in one statement are refused by our
// own message (the SQLite driver's says only "Invalid parameter index").
TEST(CriteriaSqlText, MoreValuesThanTheDatabaseTakesAreRefused)
{
    // criteriaSql() works from a list of fields and a dialect, so this test needs no connection
    // and can check the SQL Server limit too.
    const std::vector<ViewField> fields{{QStringLiteral("Id"), omdata::FieldType::Integer}};
    const auto listOf = [](int n) {
        QStringList items;
        for (int i = 1; i <= n; ++i)
            items << QString::number(i);
        return items.join(u',');
    };
    // Both sides of each limit are checked: a list of exactly 2100 or 32766 items yields that many
    // bound values, and one item more throws.
    for (const auto &[dialect, limit] :
         {std::pair{omdata::Dialect::SqlServer, 2100}, {omdata::Dialect::Sqlite, 32766}}) {
        EXPECT_EQ(criteriaSql({field("Id", Op::InList, listOf(limit))}, fields, QStringLiteral("Items"), dialect)
                      .values.size(),
                  limit);
        try {
            criteriaSql({field("Id", Op::InList, listOf(limit + 1))}, fields, QStringLiteral("Items"), dialect);
            ADD_FAILURE() << limit + 1 << " values were sent";
        } catch (const DataViewError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The criteria of the data view \"Items\" hold %1 values; the "
                                                  "database takes at most %2 in one statement.")
                                       .arg(limit + 1)
                                       .arg(limit));
        }
    }
}

TEST_F(DataViewDatabase, ARefusedValueOfAMegabyteShowsOnlyItsStart)
{
    // The message keeps the first 100 characters, which is exactly the run of "x"; a cut even one
    // character later would show a "y" and break the comparison.
    const QString value = QStringLiteral("x").repeated(100) + QStringLiteral("y").repeated(1 << 20);
    // In the list the item "1" is a valid number, so the message must quote the second item alone
    // and not the whole text of the criterion.
    for (const Criterion &c :
         {field("Qty", Op::Equal, value), field("Qty", Op::InList, QStringLiteral("1,") + value)}) {
        try {
            ids(itemsView({c}));
            ADD_FAILURE() << "the view ran";
        } catch (const DataViewError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("\"%1\u2026\" is not a whole number for the field \"Qty\" of the "
                                                  "data view \"Items\".")
                                       .arg(QStringLiteral("x").repeated(100)));
        }
    }
}

TEST_F(DataViewDatabase, HostileValuesLeaveTheTableAlone)
{
    // The rows found do not matter here, only that the statement has run. The list is split at its
    // comma into two values, "a');delete from Items;--" and "b".
    ids(itemsView({field("Name", Op::Equal, "'; drop table Items; --"), item(Kind::Or),
                   field("Name", Op::InList, "a');delete from Items;--,b")}));
    EXPECT_EQ(ids(itemsView({})).size(), 5);
}

TEST_F(DataViewDatabase, AFieldNamedLikeAConditionIsOneQuotedName)
{
    // The alias of the third column reads like a condition. Placed in the filter without quoting
    // its brackets, its "1=1" would let all five rows through instead of row 1.
    DataView view =
        withSql("select Id, Name as Requester, Name as \"[Requester] or 1=1 or [Requester]\" from Items order by Id",
                {field("[Requester] or 1=1 or [Requester]", Op::Equal, "Apple")});
    EXPECT_EQ(ids(view), QList<int>{1});
    view.criteria = {field("Requester", Op::Equal, "Banana")};
    EXPECT_EQ(ids(view), QList<int>{2});
}

TEST_F(DataViewDatabase, StatementsKeepTheirOrderAndCommonTableExpressions)
{
    struct Case {
        const char *name;
        const char *sql;
        Criterion criterion;
        QList<int> expected;
    };
    // Criteria filter the result of the statement, after its own limit. "order by Qty desc limit
    // 3" picks rows 2, 4 and 1, and Qty < 10 then leaves 4 and 1; filtering first would let row 3
    // in as well. The expected ids follow the order of each statement, so a lost "order by" shows
    // up even when the right rows are found.
    const Case cases[] = {
        {"OrderDescending",
         "select Id, Qty from Items order by Qty desc, Id;",
         field("Qty", Op::NotEqual, "10"),
         {4, 1, 3}},
        {"OrderByTablePrefix",
         "select i.Id, i.Qty, i.Price from Items i order by i.Price",
         field("Qty", Op::LessThan, "10"),
         {1, 4, 3}},
        {"OrderByBracketedPrefix",
         "select [i].[Id], [i].[Qty] from Items [i] order by [i].[Id] desc",
         field("Qty", Op::NotInList, "10,0"),
         {4, 1}},
        {"WithStatement",
         "with big as (select Id, Qty from Items where Qty > 0),\r\n  named (Id, Qty) as (select Id, Qty from big)\r\n"
         "select Id, Qty from named order by Id desc",
         field("Qty", Op::LessThan, "8"),
         {4, 1}},
        {"UnionAndSubqueryOrder",
         "select Id, Qty from Items where Id in (select Id from Items order by Id limit 2)\r\nunion\r\n"
         "select Id, Qty from Items where Id = 4 order by Id",
         field("Qty", Op::NotEqual, "10"),
         {1, 4}},
        {"LimitChoosesTheRowsTheCriteriaFilter",
         "select Id, Qty from Items order by Qty desc limit 3",
         field("Qty", Op::LessThan, "10"),
         {4, 1}},
        {"TopOnTheServerIsLimitHere",
         "select Id, Qty from Items order by Qty desc, Id limit 2 offset 1",
         field("Qty", Op::NotBlank, ""),
         {4, 1}},
        {"OrderByIsNull",
         "select Id, Qty from Items order by Qty is null desc, Qty",
         field("Id", Op::GreaterThan, "2"),
         {5, 3, 4}},
        {"StatementWordsAsNames",
         "select t.Id, t.Qty as Print, t.Name as \"Close\" from Items t order by Print, t.Id",
         field("Close", Op::NotBlank, ""),
         {3, 1, 2}},
        {"WithListAndALimit",
         "with q as (select Id, Qty from Items where Qty is not null)\r\nselect Id, Qty from q order by q.Qty limit 2",
         field("Qty", Op::GreaterThanOrEqualTo, "0"),
         {3, 1}},
        {"CommentsHoldingOrderBy",
         "select Id, Qty /* order by Qty */ from Items -- order by Name\r\norder by Id",
         field("Qty", Op::NotEqual, "10"),
         {1, 3, 4}},
    };
    for (const Case &c : cases) {
        // Caught inside the loop, so a refused statement is reported under its name and the
        // remaining cases still run.
        try {
            EXPECT_EQ(ids(withSql(c.sql, {c.criterion})), c.expected) << c.name;
        } catch (const DataViewError &e) {
            ADD_FAILURE() << c.name << ": " << e.message().toStdString();
        }
    }
}

TEST_F(DataViewDatabase, StatementTextShowsBoundMarkersNotValues)
{
    // Markers are numbered across all criteria: Name takes the first, and the two ends of the Due
    // range take the second and third. The upper end is compared with "<", so for 03/02/2024 to
    // count as a whole day the third value has to be the start of 03/03/2024.
    const QString sql = DataViewQuery::statementText(
        itemsView({field("Name", Op::Equal, "x' or 1=1 --"), field("Due", Op::Between, "03/01/2024,03/02/2024")}),
        connection);
    EXPECT_FALSE(sql.contains(QStringLiteral("1=1")));
    EXPECT_TRUE(sql.contains(QStringLiteral("[Name] = :omCriteria1"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("([Due] >= :omCriteria2 and [Due] < :omCriteria3)"))) << sql.toStdString();
    // The view's own "order by" must come last, behind the criteria, or the filtered rows would
    // lose their order.
    EXPECT_TRUE(sql.endsWith(QStringLiteral("order by Id"))) << sql.toStdString();
}

}  // namespace

// Days and times of a day whose clock goes from 00:00 straight to 01:00 find
// the rows stored at the times it skipped.
TEST_F(DataViewDatabase, DaysAndTimesTheClockSkippedFindTheirRows)
{
    // Must be in place before a criterion is read as a date. In this zone 09/08/2024 has no
    // midnight, so a start of day taken from the local clock would be 01:00 and miss rows 2 and 3.
    const omtest::LocalZone zone(omtest::kSantiago);  // 2024-09-08 has no 00:00 to 01:00
    exec("create table Stamps (Id integer primary key, Due datetime)");
    // Rows 2 and 3 lie in the skipped hour and row 4 at its end. Rows 1 and 5 lie just outside the
    // day, to show a range that reaches too far on either side.
    exec("insert into Stamps values (1, '2024-09-07 23:30:00.000'), (2, '2024-09-08 00:00:00.000'), "
         "(3, '2024-09-08 00:30:00.000'), (4, '2024-09-08 01:00:00.000'), (5, '2024-09-09 00:00:00.000')");
    const struct {
        const char *name;
        Criterion criterion;
        QList<int> expected;
    } cases[] = {
        {"the whole day", field("Due", Op::Equal, "09/08/2024"), {2, 3, 4}},
        {"a skipped time exactly", field("Due", Op::Equal, "09/08/2024 12:30:00 AM"), {3}},
        {"from the day", field("Due", Op::GreaterThanOrEqualTo, "09/08/2024"), {2, 3, 4, 5}},
        {"up to the end of the day before", field("Due", Op::LessThanOrEqualTo, "09/07/2024"), {1}},
        {"between skipped times", field("Due", Op::Between, "09/08/2024 12:00:00 AM,09/08/2024 12:45:00 AM"), {2, 3}},
        {"the day before whole", field("Due", Op::Between, "09/07/2024,09/07/2024"), {1}},
    };
    for (const auto &c : cases) {
        // Adds the name of the case to failures, since the cases share one comparison.
        SCOPED_TRACE(c.name);
        DataView v;
        v.name = QStringLiteral("Stamps");
        v.sql = QStringLiteral("select Id, Due from Stamps order by Id");
        v.criteria = {c.criterion};
        EXPECT_EQ(ids(v), c.expected);
    }
    // The other tests of the suite use the same database, so the extra table is removed again.
    exec("drop table Stamps");
}

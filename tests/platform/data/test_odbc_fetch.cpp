// The data layer's own fetch against Qt's ODBC driver: whatever a driver
// answers about itself, the rows come out as the values Qt's driver reads,
// on a table of every column kind with nulls, texts longer than their
// column, long notes, binaries and values the driver cannot convert.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omNamedRows.h"

#include "platform/data/omConnection.h"
#include "platform/data/omOdbcFetch.h"
#include "platform/data/omQuery.h"
#include "platform/data/omRowCache.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <gtest/gtest.h>

#include <functional>

using namespace omdata;

namespace {

// 600 rows, so that blocks of rows end inside the result; every seventh row
// is null but for its key. SQLite keeps texts longer than their column's
// size, as in Oversize. Texts beyond ASCII are made with char(), since
// the statement's own text reaches the driver in its 8-bit form.
const char *kFill = R"(
insert into Kinds (Id, Small, Tiny, Flag, Big, Ratio, Amount, Day, Clock, Stamp, Code, Name, Notes, Data, Oversize)
with recursive n(i) as (select 1 union all select i + 1 from n where i < 600)
select i,
  case when i % 7 = 0 then null when i % 11 = 0 then 'x' else i % 300 - 150 end,
  case when i % 7 = 0 then null else i % 200 end,
  case when i % 7 = 0 then null else i % 2 end,
  case when i % 7 = 0 then null else i * 1234567891 end,
  case when i % 7 = 0 then null else i / 8.0 end,
  case when i % 7 = 0 then null else i * 1.25 end,
  case when i % 7 = 0 then null else strftime('%Y-%m-%d', '2024-02-29', i || ' days') end,
  case when i % 7 = 0 then null else strftime('%H:%M:%S', '2024-01-01', (i * 97) || ' seconds') end,
  case when i % 7 = 0 then null when i % 13 = 0 then 'garbage' when i % 17 = 0 then ''
       when i % 19 = 0 then '2024-05-06T07:08:09.123' when i % 23 = 0 then '2024-05-06'
       when i % 29 = 0 then '2024-05-06 07:08:09' when i % 31 = 0 then '2024-05-06 07:08:09.5'
       when i % 37 = 0 then '2024-05-06 07:08:09.123456' when i % 41 = 0 then '2024-02-30 07:08:09.000'
       when i % 43 = 0 then '2024-05-06 24:00:00.000' when i % 47 = 0 then ' 2024-05-06 07:08:09.000'
       when i % 53 = 0 then '2460000.5' when i % 59 = 0 then '2024-5-6 7:8:9.000'
       when i % 61 = 0 then '0000-01-01 00:00:00.000' when i % 67 = 0 then '2024-05-06 07:08:60.000'
       when i % 71 = 0 then '2024-05-06 07:08:09.123Z'
       else strftime('%Y-%m-%d %H:%M:%f', '2024-03-30 22:00:00', (i * 3607 + i % 1000 / 1000.0) || ' seconds', (i % 1000) || ' days') end,
  case when i % 7 = 0 then null when i % 5 = 0 then '' when i % 5 = 1 then 'abc'
       when i % 5 = 2 then char(252, 8364, 128512) else 'ab' end,
  case when i % 7 = 0 then null when i % 3 = 0 then char(75, 228, 108, 116, 101, 32, 8211, 32, 20919, 21364, 22120, 32, 10003, 32, 128640, 32) || i
       when i % 4 = 1 then 'Maintenance team ' || char(228) || i
       when i % 4 = 2 then 'Maintenance team north wing, ' || char(252) || 'ber ' || i
       when i % 4 = 3 then 'Maintenance team north wing, ' || i
       else 'Name ' || i end,
  case when i % 7 = 0 then null when i % 4 = 0 then 'Kurz ' || i
       when i % 4 = 1 then substr(replace(hex(zeroblob(3000)), '00', char(228) || 'b'), 1, 4000 + i)
       when i % 4 = 2 then replace(hex(zeroblob(600 + i)), '00', '<p>Zeile ' || char(252, 32, 128512) || '</p>')
       else 'x' || hex(zeroblob(50000)) end,
  case when i % 7 = 0 then null else randomblob(i * 17 % 9000) end,
  case when i % 3 = 0 then 'abc' when i % 3 = 1 then 'abcdefghijklmnopq'
       else char(252, 8364, 128512, 252, 8364, 128512, 252) end
from n)";

// Each case starts from the traits the connection reported and alters just the members it names,
// so a plan differs from the real driver in those points and in nothing else.
struct PlanCase {
    const char *name;
    std::function<void(OdbcDriverTraits &)> change;  // what differs from the driver's own answers
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlanCase. Without it a failure would show the parameter as raw bytes instead of its name.
void PrintTo(const PlanCase &c, std::ostream *os)
{
    *os << c.name;
}

// Gives each test a fresh database with a filled Kinds table and, in readByQt, the reference
// result that the fetch under test is compared with.
class OdbcFetch : public ::testing::TestWithParam<PlanCase> {
protected:
    void SetUp() override
    {
        conn.setConnectionString(db.connectionString());
        conn.open();
        Query ddl(&conn);
        // Oversize is declared with 3 characters but filled with up to 17, which SQLite accepts.
        // The column size a driver reports is therefore too small for these texts, the case the
        // second test is about.
        ddl.setSql(QStringLiteral("create table Kinds (Id integer primary key, Small smallint, Tiny tinyint, Flag bit, "
                                  "Big bigint, Ratio real, Amount numeric(18,2), Day date, Clock time, Stamp datetime, "
                                  "Code varchar(3), Name varchar(40), Notes text, Data blob, Oversize varchar(3))"));
        ddl.execSql();
        // The first matching branch of a case wins: row 77 is null in Small although 77 % 11 = 0,
        // while row 11 holds the text 'x' in that smallint column. Oversize has no null branch, so
        // every seventh row has a text there too.
        ddl.setSql(QString::fromUtf8(kFill));
        ddl.execSql();
    }

    // Reads the whole result through QSqlQuery alone and returns copies. The query is gone when
    // this returns, so no statement of its own is left open beside the one the test runs next.
    QList<QVariantList> readByQt(const QString &sql)
    {
        QSqlQuery q(conn.database());
        q.setForwardOnly(true);
        // An ASSERT cannot be used in a function that returns a value. A failed statement is
        // recorded here and gives an empty list.
        EXPECT_TRUE(q.exec(sql));
        QList<QVariantList> rows;
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c);
            rows << row;
        }
        return rows;
    }

    // Declared before conn because members are destroyed in reverse order: the connection goes
    // first, and the database it points to after it.
    omtest::TestDatabase db;
    Connection conn;
};

// Runs each statement twice, once through readByQt and once through fetchOdbcRows on the handle of
// a second QSqlQuery, and compares the two results cell by cell.
TEST_P(OdbcFetch, EveryReadPlanGivesTheValuesQtReads)
{
    // A copy, so that the change made by the case does not reach the traits the connection keeps.
    OdbcDriverTraits traits = conn.driverTraits();
    GetParam().change(traits);
    // Two shapes of result: one with texts, notes and binaries at its end, and one of the number
    // and date columns only. The explicit column lists leave out Oversize, so plans without
    // getDataBound can run both.
    QStringList queries = {QStringLiteral("select Id, Small, Tiny, Flag, Big, Ratio, Amount, Day, Clock, Stamp, Code, "
                                          "Name, Notes, Data from Kinds order by Id"),
                           QStringLiteral("select Id, Small, Tiny, Flag, Big, Ratio, Amount, Day, Clock, Stamp "
                                          "from Kinds order by Id")};
    // The star adds Oversize, whose texts overrun their declared size. Only a driver that can read
    // a bound column again delivers them, so the other plans skip this statement and the next test
    // covers their refusal.
    if (traits.getDataBound)
        queries << QStringLiteral("select * from Kinds order by Id");
    for (const QString &sql : queries) {
        SCOPED_TRACE(sql.toStdString());
        const QList<QVariantList> expected = readByQt(sql);
        ASSERT_EQ(expected.size(), 600);
        QSqlQuery q(conn.database());
        q.setForwardOnly(true);
        ASSERT_TRUE(q.exec(sql));
        RowCache cache;
        // No next() is called on q before this, so the statement still stands before its first
        // row. The handle belongs to q, which must outlive the fetch.
        fetchOdbcRows(q.result()->handle(), traits, cache);
        ASSERT_EQ(cache.rowCount(), expected.size());
        ASSERT_EQ(cache.columnCount(), expected.first().size());
        int mismatches = 0;
        for (int r = 0; r < cache.rowCount() && mismatches < 5; ++r) {
            for (int c = 0; c < cache.columnCount(); ++c) {
                const QVariant want = expected[r][c], got = cache.value(r, c);
                // QVariant's own comparison converts between number types, so an int 5 equals a
                // qlonglong 5. The checks of type and null state catch a cell that is equal in
                // value but of another kind.
                const bool same = want.metaType() == got.metaType() && want.isNull() == got.isNull() && want == got;
                // The counter grows with each difference, but only the first five are reported.
                // The outer loop then ends after the current row, so a plan that is wrong
                // throughout does not print thousands of cells.
                if (!same && ++mismatches <= 5)
                    ADD_FAILURE() << "row " << r + 1 << " column " << c << ": Qt "
                                  << qPrintable(want.toString().left(60)) << " (" << want.typeName()
                                  << (want.isNull() ? ", null" : "") << "), fetch "
                                  << qPrintable(got.toString().left(60)) << " (" << got.typeName()
                                  << (got.isNull() ? ", null" : "") << ")";
            }
        }

        // the statement is Qt's again: it runs and reads once more
        ASSERT_TRUE(q.exec(sql));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0), expected.first().first());
    }
}

// A driver that cannot read a bound text again says so for a text longer
// than its column's size; nothing is cut short silently.
TEST_P(OdbcFetch, ATextLongerThanItsColumnIsReadWholeOrRefused)
{
    OdbcDriverTraits traits = conn.driverTraits();
    GetParam().change(traits);
    const QString sql = QStringLiteral("select Id, Oversize from Kinds order by Id");
    const QList<QVariantList> expected = readByQt(sql);
    QSqlQuery q(conn.database());
    q.setForwardOnly(true);
    ASSERT_TRUE(q.exec(sql));
    RowCache cache;
    // Without getDataBound there is no second read for the rest of a text, so the whole fetch must
    // end in an exception. The rows are not compared after that, hence the early return.
    if (!traits.getDataBound) {
        EXPECT_THROW(fetchOdbcRows(q.result()->handle(), traits, cache), DatabaseError);
        return;
    }
    fetchOdbcRows(q.result()->handle(), traits, cache);
    ASSERT_EQ(cache.rowCount(), expected.size());
    for (int r = 0; r < cache.rowCount(); ++r)
        ASSERT_EQ(cache.value(r, 1), expected[r][1]) << "row " << r + 1;
    // Row 1 has 1 % 3 = 1 and so holds the 17-letter text in a column of 3. Checking it literally
    // shows that the reference itself was not cut, which comparing two equally short texts would
    // miss.
    EXPECT_EQ(cache.value(0, 1).toString(), QStringLiteral("abcdefghijklmnopq"));
}

// Each plan runs both parameterized tests above. The changes are made one at a time first, then
// wide text is combined with the plan that cannot read beside bound columns.
INSTANTIATE_TEST_SUITE_P(
    Plans, OdbcFetch,
    ::testing::Values(PlanCase{"the_drivers_answers", [](OdbcDriverTraits &) {}},
                      PlanCase{"date_times_read_typed",
                               [](OdbcDriverTraits &traits) { traits.dateTimesAsText = false; }},
                      PlanCase{"wide_text", [](OdbcDriverTraits &traits) { traits.wideText = true; }},
                      PlanCase{"reading_only_after_the_bound_columns",
                               [](OdbcDriverTraits &traits) { traits.getDataAnyColumn = false; }},
                      PlanCase{"no_reading_beside_bound_columns",
                               [](OdbcDriverTraits &traits) { traits.getDataAnyColumn = traits.getDataBound = false; }},
                      PlanCase{"wide_text_without_reading_beside_bound_columns",
                               [](OdbcDriverTraits &traits) {
                                   // The comma joins two assignments, and the second sets both
                                   // getData members to false from right to left.
                                   traits.wideText = true, traits.getDataAnyColumn = traits.getDataBound = false;
                               }}),
    omtest::RowName());

// A date-time written without its seconds, as a hand-edited row may hold
// it, reads as the minute it names every time (the driver's own conversion
// fills the seconds with whatever its buffer held).
TEST(OdbcDriver, ADateTimeWithoutSecondsReadsAsItsMinute)
{
    omtest::TestDatabase db;
    Connection conn;
    conn.setConnectionString(db.connectionString());
    conn.open();
    Query ddl(&conn);
    ddl.setSql(QStringLiteral("create table Stamps (Id integer primary key, Stamp datetime)"));
    ddl.execSql();
    // Id is left to SQLite, which numbers the rows 1 to 50. Even rows lack the seconds and odd
    // ones end in 59.999, so each short value follows one whose seconds would show if a buffer
    // were reused uncleared.
    ddl.setSql(QStringLiteral("insert into Stamps (Stamp) with recursive n(i) as (select 1 union all select i + 1 "
                              "from n where i < 50) select case when i % 2 = 0 then '2024-05-06 07:08' "
                              "else '2024-05-06 07:08:59.999' end from n"));
    ddl.execSql();
    // Each pass uses a new statement and a new cache, so a result that depends on leftover memory
    // has three chances to differ.
    for (int pass = 0; pass < 3; ++pass) {
        QSqlQuery q(conn.database());
        q.setForwardOnly(true);
        ASSERT_TRUE(q.exec(QStringLiteral("select Id, Stamp from Stamps order by Id")));
        RowCache cache;
        fetchOdbcRows(q.result()->handle(), conn.driverTraits(), cache);
        ASSERT_EQ(cache.rowCount(), 50);
        // Row r has Id r + 1, so an odd r is an even Id: r = 1 is Id 2 and must read as
        // 07:08:00.000.
        for (int r = 0; r < cache.rowCount(); ++r)
            ASSERT_EQ(cache.value(r, 1).toDateTime(),
                      QDateTime(QDate(2024, 5, 6), r % 2 ? QTime(7, 8) : QTime(7, 8, 59, 999)))
                << "row " << r + 1 << ", pass " << pass + 1;
    }
}

// The SQLite driver knows no wide character types and reads any column,
// bound ones too; its connection reads date-times as text.
TEST(OdbcDriver, AnswersDecideTheReadPlan)
{
    omtest::TestDatabase db;
    Connection conn;
    // The traits come from an open connection, so asking for them earlier is an error and not a
    // set of default answers.
    EXPECT_THROW(conn.driverTraits(), DatabaseError);
    conn.setConnectionString(db.connectionString());
    conn.open();
    const OdbcDriverTraits &t = conn.driverTraits();
    EXPECT_FALSE(t.wideText);
    EXPECT_TRUE(t.getDataAnyColumn);
    EXPECT_TRUE(t.getDataBound);
    EXPECT_TRUE(t.dateTimesAsText);
    EXPECT_FALSE(askOdbcDriver(conn.database().driver()->handle()).dateTimesAsText);  // the connection's to say
    // A variant that holds a plain int instead of a driver's handle must be refused.
    EXPECT_THROW(askOdbcDriver(QVariant(42)), DatabaseError);
}

}  // namespace

// Data views on a copy of the demo database through the SQLite ODBC driver:
// views that a driver would rewrite, or that reach into the program, are
// refused before any driver sees them and leave the tables whole; views that
// only read give the rows the sqlite3 tool gives for the same text.
#include "tests/platform/report/data/omDemoDatabaseViews.h"
#include "tests/support/omNamedRows.h"

#include "platform/report/data/omDataViewQuery.h"
#include "platform/report/data/omViewStatement.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace omreport;

namespace {

class DemoDatabaseViews : public omtest::DemoDatabaseViewsTest<> {
protected:
    // The rows the sqlite3 tool gives for a statement, each as its values
    // joined by "|".
    static QStringList sqliteToolRows(const QString &sql)
    {
        QProcess tool;
        tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-noheader"),
                                               QStringLiteral("-separator"), QStringLiteral("|"), db->path(), sql});
        EXPECT_TRUE(tool.waitForFinished(30000)) << sql.toStdString();
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    static QStringList viewRows(const QString &sql)
    {
        DataView view;
        view.name = QStringLiteral("Units");
        view.sql = sql;
        return rowsOf(view);
    }
};

struct RefusedView {
    const char *name;
    const char *sql;
    const char *message;  // after "The SQL of the data view "Units" "
};

void PrintTo(const RefusedView &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedViews : public DemoDatabaseViews, public ::testing::WithParamInterface<RefusedView> {};

// Refused on reading its fields (the designer's field list) and on reading
// its rows, with the guard's message rather than the driver's, and the
// tables keep their rows.
TEST_P(RefusedViews, AreRefusedBeforeTheDriverSeesThemAndLeaveTheTablesWhole)
{
    const QString countUnits = QStringLiteral("select count(*) from Units");
    const QStringList before = sqliteToolRows(countUnits);
    DataView view;
    view.name = QStringLiteral("Units");
    view.sql = QString::fromUtf8(GetParam().sql);
    const QString message = QStringLiteral("The SQL of the data view \"Units\" ") + QString::fromUtf8(GetParam().message);
    try {
        DataViewQuery::viewFields(view, connection);
        ADD_FAILURE() << "its fields were read";
    } catch (const DataViewError &e) {
        EXPECT_EQ(e.message(), message);
    }
    try {
        DataViewQuery rows(view, connection);
        ADD_FAILURE() << "it ran, rows: " << rows.rowCount();
    } catch (const DataViewError &e) {
        EXPECT_EQ(e.message(), message);
    }
    EXPECT_EQ(sqliteToolRows(countUnits), before);
}

constexpr const char *kBraces =
    "may not hold \"{\" or \"}\": the database driver reads them as escapes of its own.";

INSTANTIATE_TEST_SUITE_P(
    Bypasses, RefusedViews,
    ::testing::Values(
        RefusedView{"escape the driver turns into a delete",
                    "with r as (select * from Requests) select RecordNumber from r {x(} ) delete from Units /{x}*",
                    kBraces},
        // the driver's reading of these takes minutes: the test would time out
        RefusedView{"braces the driver reads for minutes", "select 1 as x {{{{{{{{{{{{{{{{{{{{{{{{", kBraces},
        RefusedView{"library loaded into the program", "select load_extension('/nonexistent/x.so') as x",
                    "may not use LOAD_EXTENSION: it reaches into the program."},
        RefusedView{"library loaded through a bracketed name",
                    "select [load_extension] /* x */ ('/nonexistent/x.so') as x",
                    "may not use LOAD_EXTENSION: it reaches into the program."},
        RefusedView{"address of the program's tokenizer", "select hex(fts3_tokenizer('simple')) as x",
                    "may not use FTS3_TOKENIZER: it reaches into the program."},
        RefusedView{"semicolon in a bracketed name", "select RecordNumber as [a;b] from Units",
                    "holds \";\" in a name or a comment, where the database driver takes it for the end of the "
                    "statement."},
        RefusedView{"delete in a with list", "with a as (delete from Units returning RecordNumber) select * from a",
                    "must be one SELECT statement."}),
    omtest::RowName());

// Views that only read, some near what is refused, give the rows the sqlite3
// tool gives for the same text.
TEST_F(DemoDatabaseViews, ViewsThatOnlyReadGiveTheRowsOfTheSqliteTool)
{
    const char *views[] = {
        "select RecordNumber, Name from Units where 1e0 = 1 and RecordNumber > 2.5E-1 order by RecordNumber desc",
        "select 'a;b' as \"c;d\", 'load_extension(1)' as e, RecordNumber from Units order by RecordNumber limit 3",
        "select RecordNumber as \"into\", Site from Units where Site in ('x', '') or RecordNumber < 4 order by 1",
        "select Site, count(*) as n from Units group by Site order by Site",
        "with a(x) as (values (1), (2)), b as (with c as (select 3) select * from c) "
        "select x from a union select * from b order by x",
        "select r.RecordNumber, u.Name from Requests r join Units u on u.RecordNumber = r.UnitNumber "
        "order by r.RecordNumber",
    };
    for (const char *sql : views) {
        const QString text = QString::fromUtf8(sql);
        try {
            const QStringList expected = sqliteToolRows(text);
            EXPECT_FALSE(expected.isEmpty()) << sql;
            EXPECT_EQ(viewRows(text), expected) << sql;
        } catch (const DataViewError &e) {
            ADD_FAILURE() << sql << ": " << e.message().toStdString();
        }
    }
}

// What the guard's refusal of braces stands in for: the SQLite driver does
// not take SQL_ATTR_NOSCAN, even when the driver manager sets it on every
// statement, and rewrites "{word rest}" into " rest" after the guard has read
// the text, so that the database runs a condition the guard read as an escape.
TEST_F(DemoDatabaseViews, TheSqliteDriverRewritesBracesTheGuardLetsPassEvenWithoutEscapeScanning)
{
    omdata::Connection noScan;
    noScan.setConnectionString(
        QStringLiteral("ODBCDriver=SQLite3;Database=%1;ODBCAdvanced={DMStmtAttr=SQL_ATTR_NOSCAN=SQL_NOSCAN_ON};"
                       "DriverID=ODBC")
            .arg(db->path()));
    noScan.open();
    DataView view;
    view.name = QStringLiteral("Units");
    view.sql = QStringLiteral("select count(*) as n from Units {x where 1 = 0}");
    const ViewStatement::BracesPassing passing;
    DataViewQuery rows(view, &noScan);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, 0).toInt(), 0);
}

}  // namespace

// Reading the rows of the request list report through the data layer on SQL
// Server's wire (the FreeTDS driver to the test suite's TDS responder on
// 127.0.0.1) against the same rows through the SQLite driver, on a database
// of generated requests. The responder holds the rows read once from the
// database and only writes them onto the wire as they are asked for, on a
// thread of its own, as a server holding them in memory would; its own share
// (the rows written into tokens, without the wire) is timed apart. Each
// repeat reads through the SQLite driver and then over the wire, each on a
// connection held open for the run; prints the best and median times and the
// median of the repeats' ratios. No goal yet.
//
//   om_bench_tds_read [rows=100000] [repeats=5]
#include "bench/omBenchSupport.h"
#include "tests/support/tds/omTdsResponder.h"
#include "tests/support/tds/omTdsSqlite.h"
#include "tests/support/tds/omTdsTokens.h"

#include "db/omDatabaseFiles.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"
#include "platform/sys/omProcessEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using ombench::Clock;

const QString kSelect = QStringLiteral(
    "select RecordNumber, Requester, DateRequested, Status, Priority, UnitName, Site, Location, Service, "
    "DateDesired, ReviewerChanged, WorkOrder, NotesText from Requests order by RecordNumber");

double openThroughLayer(omdata::Connection &connection, int &rowsRead)
{
    omdata::Query q(&connection);
    q.setSql(kSelect);
    const auto start = Clock::now();
    q.open();
    const double ms = ombench::msSince(start);
    rowsRead = q.recordCount();
    return ms;
}

double tokensMs(const omtest::TdsResult &rows)
{
    const auto start = Clock::now();
    omtest::TdsTokens tokens(omtest::TdsVersion{});
    tokens.columns(rows.columns);
    for (const QVariantList &row : rows.rows)
        tokens.row(rows.columns, row);
    const double ms = ombench::msSince(start);
    std::printf("wire bytes:             %.1f MB\n", double(tokens.bytes().size()) / 1e6);
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(100, atoi(argv[1])) : 100000;
    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    omdb::createDatabase(path, false);
    ombench::addDemoRequests(path, rows);

    omtest::TdsResult held;
    {
        omtest::TdsSqliteDatabase database(path);
        held = *database.run(kSelect, {}, {}).first().result;
    }
    omtest::TdsResponder server;
    server.answer(QStringLiteral("from Requests"), omtest::tdsRows(held));

    omdata::Connection sqlite;
    sqlite.setConnectionString(omdb::sqliteConnectionString(path));
    sqlite.open();
    omdata::Connection wire;
    wire.setConnectionString(server.connectionString());
    wire.open();

    ombench::PairedRuns runs;
    int sqliteRows = 0, wireRows = 0;
    for (int i = 0; i < repeats; ++i) {
        const double baseline = openThroughLayer(sqlite, sqliteRows);
        runs.add(baseline, openThroughLayer(wire, wireRows));
    }
    if (wireRows != sqliteRows || wireRows != rows) {
        std::fprintf(stderr, "row counts differ: SQLite driver %d, TDS %d, generated %d\n", sqliteRows, wireRows, rows);
        return 1;
    }
    const double responderMs = tokensMs(held);
    std::printf("rows read:              %d\n", wireRows);
    std::printf("SQLite driver:          %.1f ms (median %.1f ms)\n", runs.bestBaseline(), runs.medianBaseline());
    std::printf("FreeTDS over the wire:  %.1f ms (median %.1f ms)\n", runs.bestMeasured(), runs.medianMeasured());
    std::printf("ratio TDS / SQLite:     %.2f (median of %d paired runs; of the best times %.2f; no goal yet)\n",
                runs.medianRatio(), runs.count(), runs.bestMeasured() / runs.bestBaseline());
    std::printf("responder's tokens:     %.1f ms of the TDS time (the rows written, without the wire)\n",
                responderMs);
    return 0;
}

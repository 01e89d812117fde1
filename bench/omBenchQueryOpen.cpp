// Opening a query through the data layer against reading the same rows with
// the SQLite C API, on a generated Requests table of 200,000 rows of which
// the query returns 20,000. Both sides hold one read-write connection open
// for the whole run, as the programs do, and prepare their statement on each
// open. Each repeat reads through the C API and then through the layer.
// Prints the best and median times and the median of the repeats' ratios;
// then, in a pass of its own after the timed repeats, the memory the layer's
// row cache takes per row.
//
//   om_bench_query_open [rows=200000] [repeats=15]
#include "bench/omBenchSupport.h"

#include "db/omDatabaseFiles.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"
#include "platform/sys/omProcessEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

using ombench::check;
using ombench::Clock;

const QString kSelect = QStringLiteral(
    "select * from Requests where Requester = ? and DateRequested between ? and ? order by DateRequested");
const QString kLayerSelect =
    QStringLiteral("select * from Requests\nwhere Requester=:pUser\nand (DateRequested Between :pDate1 and :pDate2)\n"
                   "order by DateRequested Asc");
const QString kFrom = QStringLiteral("2020-01-01 00:00:00.000");
const QString kThru = QStringLiteral("2030-01-01 00:00:00.000");

// Every tenth row belongs to the requester the query asks for.
void generate(const QString &path, int rows)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    check(sqlite3_exec(db, "begin", nullptr, nullptr, nullptr), db, "begin");
    sqlite3_stmt *ins = nullptr;
    check(sqlite3_prepare_v2(
              db,
              "insert into Requests (Requester, DateRequested, UnitNumber, UnitName, Priority, DateDesired,"
              " Site, Location, Service, ServiceNotes, NotesText, Status, WorkOrder, RequesterChanged,"
              " ReviewerChanged, CostCenter, CreatedTime, WinLogin, Reference, Checked, MgmtOfChange,"
              " InsertUserID, UpdateUserID) values (?, ?, ?, ?, 'Normal', ?, 'North Plant', 'Building A',"
              " 'Mechanical Repair', ?, ?, 'Submitted', 0, 1, 0, '100-MNT', ?, 'user', 'Normal', 'N', 'N', 2, 2)",
              -1, &ins, nullptr),
          db, "prepare insert");
    for (int i = 0; i < rows; ++i) {
        const QByteArray requester =
            i % 10 == 0 ? QByteArray("Bench Requester") : "Requester " + QByteArray::number(i % 97);
        const QByteArray when = QDateTime(QDate(2024, 1, 1), QTime(8, 0))
                                    .addSecs(i * 60LL)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                    .toUtf8();
        const QByteArray unit = "Unit " + QByteArray::number(i % 500);
        const QByteArray notes = "Request " + QByteArray::number(i) + ": the unit makes a noise when it starts.";
        const QByteArray html = "<p>" + notes + "</p>";
        sqlite3_bind_text(ins, 1, requester.constData(), int(requester.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, when.constData(), int(when.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 3, i % 500);
        sqlite3_bind_text(ins, 4, unit.constData(), int(unit.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 5, when.constData(), int(when.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 6, html.constData(), int(html.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 7, notes.constData(), int(notes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 8, when.constData(), int(when.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(ins), db, "insert");
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    check(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

void bindParams(omdata::Query &q)
{
    q.setSql(kLayerSelect);
    q.paramByName(QStringLiteral("pUser")).setAsString(QStringLiteral("Bench Requester"));
    q.paramByName(QStringLiteral("pDate1"))
        .setAsDateTime(QDateTime::fromString(kFrom, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    q.paramByName(QStringLiteral("pDate2"))
        .setAsDateTime(QDateTime::fromString(kThru, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}

double openThroughLayer(omdata::Connection &conn, int &rowsRead)
{
    omdata::Query q(&conn);
    bindParams(q);
    const auto start = Clock::now();
    q.open();
    const double ms = ombench::msSince(start);
    rowsRead = q.recordCount();
    return ms;
}

// The heap in use, small blocks and mapped ones alike.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// What an open query holds beyond the closed one, per row read.
double cacheBytesPerRow(omdata::Connection &conn)
{
    omdata::Query q(&conn);
    bindParams(q);
    // The driver's copy of an earlier result, and of this one, is freed on a
    // thread of its own; the connection waits for it before its next use.
    conn.database();
    const size_t before = heapInUse();
    q.open();
    conn.database();
    const size_t after = heapInUse();
    return q.recordCount() ? double(after > before ? after - before : 0) / q.recordCount() : 0;
}

}  // namespace

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1000, atoi(argv[1])) : 200000;
    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 15;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.db"));
    omdb::createDatabase(path, false);
    const auto genStart = Clock::now();
    generate(path, rows);
    std::printf("generated %d rows in %.0f ms\n", rows, ombench::msSince(genStart));

    omdata::Connection conn;
    conn.setConnectionString(omdb::sqliteConnectionString(path));
    conn.open();
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");

    ombench::PairedRuns runs;
    int layerRows = 0, apiRows = 0;
    for (int i = 0; i < repeats; ++i) {
        const double api =
            ombench::readWithCApi(db, kSelect, {QStringLiteral("Bench Requester"), kFrom, kThru}, apiRows);
        runs.add(api, openThroughLayer(conn, layerRows));
    }
    sqlite3_close(db);
    const double bytesPerRow = cacheBytesPerRow(conn);
    if (layerRows != apiRows) {
        std::fprintf(stderr, "row counts differ: layer %d, C API %d\n", layerRows, apiRows);
        return 1;
    }
    std::printf("rows returned:          %d\n", layerRows);
    std::printf("SQLite C API:           %.1f ms (median %.1f ms)\n", runs.bestBaseline(), runs.medianBaseline());
    std::printf("data layer (ODBC):      %.1f ms (median %.1f ms)\n", runs.bestMeasured(), runs.medianMeasured());
    std::printf("ratio layer / C API:    %.2f (median of %d paired runs; of the best times %.2f; goal 2.1)\n",
                runs.medianRatio(), runs.count(), runs.bestMeasured() / runs.bestBaseline());
    std::printf("row cache memory:       %.0f bytes per row\n", bytesPerRow);
    return 0;
}

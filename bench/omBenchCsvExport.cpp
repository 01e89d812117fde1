// Exporting a request list to CSV end to end: the query opened through the
// data layer, shown in a grid and written from the grid by the
// export's CSV writer (the stored values, as the export without formatting
// writes them), against the sqlite3 shell writing the same rows with -csv
// in the same run, the shell first in each repeat. Prints the best and
// median times and the median of the repeats' ratios.
//
//   om_bench_csv_export [requests=100000] [repeats=5]
#include "bench/omBenchSupport.h"
#include "reports/exports/GridExportWriters.h"

#include "db/omDatabaseFiles.h"

#include "platform/data/omConnection.h"
#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"
#include "platform/sys/omProcessEnvironment.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Both sides run this one statement, so they read the same rows and columns.
const QString kSelect = QStringLiteral("select * from Requests");

// The time covers starting the process, opening the database and writing the rows. A failure ends
// the program, so no broken run enters the ratios.
double exportWithShell(const QString &shell, const QString &database, const QString &target)
{
    QProcess process;
    // Set before start, this sends the shell's output straight to the file. Standard error stays
    // readable for the message below.
    process.setStandardOutputFile(target);
    const auto start = ombench::Clock::now();
    process.start(shell, {QStringLiteral("-csv"), database, kSelect});
    // The wait is in milliseconds, so ten minutes at most, and it also returns false if the
    // process could not start. The exit code means something only after a normal exit, so it is
    // tested last.
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 -csv failed: %s\n",
                     qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
        std::exit(1);
    }
    return ombench::msSince(start);
}

// Opens everything anew on each call, as the shell does. The grid is declared last and so
// destroyed first, before the query and the connection it rests on.
double exportThroughLayer(const QString &database, const QString &target, int &rows)
{
    const auto start = ombench::Clock::now();
    omdata::Connection conn;
    conn.setConnectionString(omdb::sqliteConnectionString(database));
    conn.open();
    omdata::Query requests(&conn);
    requests.setSql(kSelect);
    requests.open();
    omgrid::GridTableView grid;
    grid.setDataSet(&requests);
    grid.gridModel()->createDefaultColumns(QStringLiteral("View1"));
    const QString error = WriteDelimitedFile(target, grid, QLatin1Char(','), false);
    // The clock stops before the error check and the record count, and before the objects are
    // destroyed on return.
    const double ms = ombench::msSince(start);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "the export failed: %s\n", qPrintable(error));
        std::exit(1);
    }
    rows = grid.gridModel()->recordCount();
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    // The platform plugin is chosen when QApplication is built, so this must come before it; a
    // platform already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // atoi gives 0 for text that is no number, so "abc" runs 1000 requests, and as repeats it
    // gives 1.
    const int requests = argc > 1 ? std::max(1000, atoi(argv[1])) : 100000;
    const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        std::fprintf(stderr, "the sqlite3 shell is not installed\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("export.db"));
    omdb::createDatabase(database, false);
    const auto genStart = ombench::Clock::now();
    ombench::addDemoRequests(database, requests);
    std::printf("generated %d requests in %.0f ms\n", requests, ombench::msSince(genStart));

    ombench::PairedRuns runs;
    int rows = 0;
    for (int i = 0; i < repeats; ++i) {
        // Kept in a local because C++ leaves the order of evaluating arguments open; inside the
        // call below, the shell might run second.
        const double shellMs = exportWithShell(shell, database, dir.filePath(QStringLiteral("shell.csv")));
        runs.add(shellMs, exportThroughLayer(database, dir.filePath(QStringLiteral("layer.csv")), rows));
    }
    // Times are printed only if the grid held every generated request in the last repeat.
    if (rows != requests) {
        std::fprintf(stderr, "the export wrote %d rows of %d\n", rows, requests);
        return 1;
    }
    std::printf("rows exported:                %d\n", rows);
    std::printf("sqlite3 -csv:                 %.0f ms, median %.0f ms (%lld bytes)\n", runs.bestBaseline(),
                runs.medianBaseline(), QFileInfo(dir.filePath(QStringLiteral("shell.csv"))).size());
    std::printf("export through the data layer: %.0f ms, median %.0f ms (%lld bytes)\n", runs.bestMeasured(),
                runs.medianMeasured(), QFileInfo(dir.filePath(QStringLiteral("layer.csv"))).size());
    // A shell time of 100 ms and an export of 150 ms give 1.50. The best times may come from
    // different repeats.
    std::printf("ratio export / sqlite3 -csv:  %.2f (median of %d paired runs; of the best times %.2f; goal 1.8)\n",
                runs.medianRatio(), runs.count(), runs.bestMeasured() / runs.bestBaseline());
    return 0;
}

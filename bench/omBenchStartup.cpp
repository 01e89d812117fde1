// The request client's start-up on a large database: a demo database grown
// to the given number of requests and holding the shipped reports, then the
// start-up the program runs, on the offscreen platform up to a filled main
// window, in a process of its own each run; right after it, in that
// process, the search the start-up ran through the SQLite C API. Prints the
// median and best times, the median of the runs' ratios and the peak memory.
//
//   om_bench_startup [requests=200000] [runs=5]
#include "bench/omBenchSupport.h"
#include "reports/manager/RBuilderExchange.h"
#include "request/data/RequestDataModule.h"
#include "request/mainwindow/MainWindow.h"
#include "request/mainwindow/RequestApplication.h"

#include "db/omDemoFolder.h"
#include "db/omDemoSettings.h"

#include "common/omProgramVariant.h"

#include "platform/data/omParams.h"
#include "platform/data/omQuery.h"
#include "platform/data/omSqlDialect.h"
#include "platform/sys/omProcessEnvironment.h"
#include "platform/ui/omMessages.h"
#include "platform/ui/omProgramEnd.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

// No box may wait for an answer here: each is printed, and the run fails.
class PrintedMessages final : public omui::MessageService {
public:
    omui::Button show(const omui::MessageRequest &request) override
    {
        std::fprintf(stderr, "message during the start-up: %s\n", qPrintable(request.text));
        ++shown;
        return request.defaultButton != omui::Button::None ? request.defaultButton : request.buttons.value(0);
    }
    int shown = 0;
};

// The search the start-up opened, as the SQLite text and values the data
// layer ran it with.
double searchThroughCApi(const QString &path, int &rows)
{
    omdata::Query &q = *DataModule1->sqlRequests;
    const omdata::PositionalSql p =
        omdata::toPositional(omdata::sqlForDialect(q.sqlText(), omdata::Dialect::Sqlite), omdata::Dialect::Sqlite);
    QVariantList values;
    for (const QString &name : p.names)
        values << omdata::bindValueFor(q.paramByName(name).value(), omdata::Dialect::Sqlite);
    double best = 1e300;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, ombench::readWithCApi(path, p.sql, values, rows));
    return best;
}

// The shipped reports in the report table, as the first run leaves them: the
// start-up measured is that of an installation already in use.
void addShippedReports(const QString &path)
{
    sqlite3 *db = nullptr;
    ombench::check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    sqlite3_stmt *ins = nullptr;
    ombench::check(sqlite3_prepare_v2(db, "insert into Reports (ReportName, ReportGroup, fdDef) values (?, ?, ?)", -1,
                                      &ins, nullptr),
                   db, "prepare insert");
    for (const ExchangeReport &r : exchangeReports(readExchangeLines(QStringLiteral(OM_REPORT_BUNDLE)), QString())) {
        const QByteArray name = r.name.toUtf8(), group = r.group.toUtf8(), definition = r.definition.toUtf8();
        sqlite3_bind_text(ins, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, group.constData(), int(group.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, definition.constData(), int(definition.size()), SQLITE_TRANSIENT);
        ombench::check(sqlite3_step(ins), db, "insert");
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_close(db);
}

// One start-up in this process, on the demo folder the measuring run made:
// prints its time, the C API search's best of three right after it, the rows
// and the peak memory, one figure a line, for that run to read.
int startUpOnce(int argc, char **argv, const QString &folder)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RequestApplication app(argc, argv);
    SetProgramVariant(omProgramVariant::RequestClient);
    PrintedMessages messages;
    omui::setMessageService(&messages);
    const omdb::DemoFolder demo =
        omdb::prepareDemoFolder(folder, QStringLiteral(OM_DEMO_LOGIN), QStringLiteral(OM_DEMO_PASSWORD));
    QDir::setCurrent(QFileInfo(demo.settingsPath).path());

    // The window's first showing runs inside show(), which the event loop
    // calls; the events after it paint the window.
    const auto start = ombench::Clock::now();
    const int exitCode = omui::runProgram([&start] {
        StartMainWindow();
        while (frmOpen && !frmOpen->isVisible() && ombench::msSince(start) < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return 0;
    });
    const double startMs = ombench::msSince(start);
    if (exitCode != 0 || !frmOpen || !frmOpen->isVisible() || !DataModule1 || messages.shown > 0) {
        std::fprintf(stderr, "the start-up did not reach a filled main window\n");
        return 1;
    }
    const int loaded = DataModule1->sqlRequests->recordCount();
    int apiRows = 0;
    const double apiMs = searchThroughCApi(demo.databasePath, apiRows);
    if (apiRows != loaded) {
        std::fprintf(stderr, "row counts differ: start-up %d, C API %d\n", loaded, apiRows);
        return 1;
    }
    std::printf("%f\n%f\n%d\n%f\n", startMs, apiMs, loaded, ombench::peakMemoryMB());
    delete frmOpen.data();
    omui::setMessageService(nullptr);
    return 0;
}

// Makes the demo folder with the requests, then runs the start-up in a new
// process each time (a start-up happens once in a process) and gathers what
// they print.
int measure(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int requests = argc > 1 ? std::max(1000, atoi(argv[1])) : 200000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, dir.filePath(QString::fromLatin1(name)).toUtf8());
    qputenv("OM_ERROR_CHECK_FILE", dir.filePath(QStringLiteral("no-error-checking")).toUtf8());
    const QString folder = dir.filePath(QStringLiteral("demo"));

    const auto genStart = ombench::Clock::now();
    const omdb::DemoFolder demo =
        omdb::prepareDemoFolder(folder, QStringLiteral(OM_DEMO_LOGIN), QStringLiteral(OM_DEMO_PASSWORD));
    ombench::addDemoRequests(demo.databasePath, requests);
    addShippedReports(demo.databasePath);
    std::printf("generated %d requests in %.0f ms\n", requests, ombench::msSince(genStart));

    ombench::PairedRuns startUps;
    int loaded = 0;
    double peakMB = 0;
    for (int i = 0; i < runs; ++i) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start-up"), folder});
        if (!run.waitForFinished(300000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            return 1;
        const QList<QByteArray> figures = run.readAllStandardOutput().split('\n');
        if (figures.size() < 4) {
            std::fprintf(stderr, "a start-up printed no figures\n");
            return 1;
        }
        startUps.add(figures[1].toDouble(), figures[0].toDouble());
        loaded = figures[2].toInt();
        peakMB = std::max(peakMB, figures[3].toDouble());
    }
    std::printf("rows loaded by the start-up search: %d\n", loaded);
    std::printf("start-up: %.0f ms (median of %d runs; best %.0f ms)\n", startUps.medianMeasured(), startUps.count(),
                startUps.bestMeasured());
    std::printf("search through the C API: %.0f ms (median; best %.0f ms)\n", startUps.medianBaseline(),
                startUps.bestBaseline());
    std::printf("ratio start-up / C API search: %.2f (median of the runs' ratios; of the best times %.2f; goal 2.6)\n",
                startUps.medianRatio(), startUps.bestMeasured() / startUps.bestBaseline());
    std::printf("peak memory: %.0f MB\n", peakMB);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    if (argc == 3 && std::strcmp(argv[1], "--start-up") == 0)
        return startUpOnce(argc, argv, QString::fromLocal8Bit(argv[2]));
    return measure(argc, argv);
}

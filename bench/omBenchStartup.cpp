// The request client's start-up on a large database: a demo database grown
// to the given number of requests, then the start-up the program runs, in
// this process on the offscreen platform, up to a filled main window; in the
// same run, the search the start-up ran, through the SQLite C API. Prints
// both times, their ratio and the process's peak memory.
//
//   om_bench_startup [requests=200000]
#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench/omBenchSupport.h"
#include "common/omProgramVariant.h"
#include "db/omDemoFolder.h"
#include "db/omDemoSettings.h"
#include "platform/data/omParams.h"
#include "platform/data/omQuery.h"
#include "platform/data/omSqlDialect.h"
#include "platform/sys/omProcessEnvironment.h"
#include "platform/ui/omMessages.h"
#include "request/data/RequestDataModule.h"
#include "request/mainwindow/RequestApplication.h"
#include "request/mainwindow/MainWindow.h"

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
    const omdata::PositionalSql p = omdata::toPositional(omdata::sqlForDialect(q.sqlText(), omdata::Dialect::Sqlite));
    QVariantList values;
    for (const QString &name : p.names)
        values << omdata::bindValueFor(q.paramByName(name).value(), omdata::Dialect::Sqlite);
    double best = 1e300;
    for (int i = 0; i < 3; ++i)
        best = std::min(best, ombench::readWithCApi(path, p.sql, values, rows));
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    QTemporaryDir dir;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, dir.filePath(QString::fromLatin1(name)).toUtf8());
    qputenv("OM_ERROR_CHECK_FILE", dir.filePath(QStringLiteral("no-error-checking")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RequestApplication app(argc, argv);
    SetProgramVariant(omProgramVariant::RequestClient);
    PrintedMessages messages;
    omui::setMessageService(&messages);
    const int requests = argc > 1 ? std::max(1000, atoi(argv[1])) : 200000;

    const auto genStart = ombench::Clock::now();
    const omdb::DemoFolder demo = omdb::prepareDemoFolder(dir.filePath(QStringLiteral("demo")), QStringLiteral(OM_DEMO_LOGIN),
                                                          QStringLiteral(OM_DEMO_PASSWORD));
    ombench::addDemoRequests(demo.databasePath, requests);
    std::printf("generated %d requests in %.0f ms\n", requests, ombench::msSince(genStart));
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
    std::printf("rows loaded by the start-up search: %d\n", loaded);
    std::printf("start-up: %.0f ms\n", startMs);
    std::printf("search through the C API: %.0f ms\n", apiMs);
    std::printf("ratio start-up / C API search: %.1f\n", startMs / apiMs);
    std::printf("peak memory: %.0f MB\n", ombench::peakMemoryMB());
    delete frmOpen.data();
    omui::setMessageService(nullptr);
    return 0;
}

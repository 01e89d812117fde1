// omdemo <folder>: prepares the folder in which the request client runs on
// the demo database (see omDemoFolder.h).
#include "db/omDemoFolder.h"
#include "db/omDemoSettings.h"

#include "common/omProgramVariant.h"

#include "platform/sys/omProcessEnvironment.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

// Runs prepareDemoFolder on the one folder argument and reports the outcome as an exit code: 0
// when the folder is ready, 1 for an exception, with its reason on stderr, and 2 for a wrong
// number of arguments. Kept files count as success, so a second run on an unchanged folder prints
// "kept" twice.
int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: omdemo <folder>\n");
        return 2;
    }
    SetProgramVariant(omProgramVariant::ConfigUtility);
    try {
        const omdb::DemoFolder f =
            omdb::prepareDemoFolder(args.at(1), QStringLiteral(OM_DEMO_LOGIN), QStringLiteral(OM_DEMO_PASSWORD));
        std::printf("%s %s\n", f.databaseCreated ? "created" : "kept", qPrintable(f.databasePath));
        std::printf("%s %s\n", f.settingsWritten ? "wrote" : "kept", qPrintable(f.settingsPath));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "omdemo: %s\n", e.what());
        return 1;
    }
}

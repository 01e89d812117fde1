// Walking a long section of the uninstaller's settings file (the keys and
// the value of each entry, as the sequence does) against reading the file,
// on a generated file whose Files section holds 80,000 entries. Prints both
// times and their ratio: a walk that reads the section once takes about as
// long as reading the file (a walk that looks each key up again grows with
// the square of the entries and takes minutes here).
//
//   om_bench_uninstall_section [entries] [repeats]
#include "bench/omBenchSupport.h"
#include "uninstall/UninstallSettings.h"

#include "platform/folders/omWholeFile.h"
#include "platform/sys/omProcessEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using ombench::Clock;
using ombench::msSince;

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    const int entries = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 80000;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Uninstall.ini"));
    QByteArray text = "[General]\nAppName=Bench\n[Files]\n";
    for (int i = 0; i < entries; ++i)
        text += QStringLiteral("%1=/opt/bench/lib/file-%1.so\n").arg(i).toUtf8();
    QString error;
    if (!omfolders::writeWholeFile(path, text, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(error));
        return 1;
    }

    double bestRead = 1e300;
    double bestWalk = 1e300;
    qsizetype walked = 0;
    for (int r = 0; r < repeats; ++r) {
        const Clock::time_point readStart = Clock::now();
        const TUninstallSettings settings(path);
        bestRead = std::min(bestRead, msSince(readStart));
        const Clock::time_point walkStart = Clock::now();
        const QStringList keys = settings.keys(QStringLiteral("Files"));
        const QStringList values = settings.entries(QStringLiteral("Files"));
        bestWalk = std::min(bestWalk, msSince(walkStart));
        walked = std::min(keys.size(), values.size());
    }
    if (walked != entries) {
        std::fprintf(stderr, "walked %lld entries of %d\n", static_cast<long long>(walked), entries);
        return 1;
    }
    std::printf("entries walked:          %d\n", entries);
    std::printf("reading the file:        %.1f ms\n", bestRead);
    std::printf("walking the section:     %.1f ms\n", bestWalk);
    std::printf("ratio walk / read:       %.2f\n", bestWalk / bestRead);
    return 0;
}

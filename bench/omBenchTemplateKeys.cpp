// Reading a template whose detail band holds many keys the program does not
// know (a template of a later program, or a damaged one) against reading the
// same keys spread over labels of ten keys each. Prints both times and their
// ratio: a reader that checks each key against a block's earlier ones in one
// look-up reads both in about the same time (a reader that scans every
// earlier key grows with the square of a block's keys and takes tens of
// seconds at 100,000).
//
//   om_bench_template_keys [keys] [repeats]
#include "bench/omBenchSupport.h"

#include "platform/report/model/omTemplateFormat.h"
#include "platform/sys/omProcessEnvironment.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using ombench::Clock;
using ombench::msSince;

namespace {

const QString kHead = QStringLiteral("OrvaneReportTemplate 1\nTemplate.DatabaseSettings.Name = 'Keys'\ndetail\n");

// keys unknown keys, keysPerLabel to a label, or all in the band for 0.
QString templateText(int keys, int keysPerLabel)
{
    QString text = kHead;
    for (int i = 0; i < keys; ++i) {
        if (keysPerLabel > 0 && i % keysPerLabel == 0)
            text += QStringLiteral("  label 'l%1'\n").arg(i);
        text += QStringLiteral("    Future%1 = %1\n").arg(i);
        if (keysPerLabel > 0 && (i + 1) % keysPerLabel == 0)
            text += QStringLiteral("  end\n");
    }
    return text + QStringLiteral("end\n");
}

double readTime(const QString &text, qsizetype &warningCount)
{
    QStringList warnings;
    const Clock::time_point start = Clock::now();
    const omreport::ReportTemplate t = omreport::readReportTemplate(text, &warnings);
    const double ms = msSince(start);
    warningCount = warnings.size();
    return t.bands.empty() ? -1 : ms;
}

}  // namespace

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    const int keys = (argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000) / 10 * 10;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const QString oneBlock = templateText(keys, 0);
    const QString labels = templateText(keys, 10);

    ombench::PairedRuns runs;
    qsizetype oneBlockWarnings = 0;
    qsizetype labelWarnings = 0;
    for (int r = 0; r < repeats; ++r) {
        const double baseline = readTime(labels, labelWarnings);
        const double measured = readTime(oneBlock, oneBlockWarnings);
        if (baseline < 0 || measured < 0) {
            std::fprintf(stderr, "a template was read without its detail band\n");
            return 1;
        }
        runs.add(baseline, measured);
    }
    if (oneBlockWarnings != 1 || labelWarnings != keys / 10) {
        std::fprintf(stderr, "%lld warnings for one block, %lld for %d labels\n",
                     static_cast<long long>(oneBlockWarnings), static_cast<long long>(labelWarnings), keys / 10);
        return 1;
    }
    std::printf("unknown keys:               %d (%.1f MB of text)\n", keys, double(oneBlock.toUtf8().size()) / 1e6);
    std::printf("in labels of ten keys:      %.1f ms\n", runs.bestBaseline());
    std::printf("in one block:               %.1f ms\n", runs.bestMeasured());
    std::printf("ratio one block / labels:   %.2f (median of pairs)\n", runs.medianRatio());
    return 0;
}

/*
 * Prepares a report over ten rows in memory. SetUp extends the template from fieldTemplate, hands
 * it to report and registers the rows under the pipeline name the template uses; messages takes
 * the boxes shown from construction on.
 */
#pragma once
// A report of ten pages, one row each, grouped by a letter, with a black
// box on every page; the messages it shows are recorded.
#include "tests/support/omRecordingMessages.h"
#include "tests/support/report/omReportSamples.h"

#include "platform/report/devices/omReport.h"

#include <gtest/gtest.h>

namespace omtest {

class TenPageReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        omreport::ReportTemplate t =
            fieldTemplate(QStringLiteral("Ten Pages"), QStringLiteral("Rows"), QStringLiteral("Name"), 250000);
        omreport::ReportObject box =
            object(omreport::ObjectKind::Shape, QStringLiteral("shpBox"), 10000, 10000, 10000, 10000);
        box.brushColor = QColor(Qt::black);
        t.bands.front().objects.push_back(box);
        // The letters A, B and C split the ten rows into groups of three, three and four.
        omreport::Group g;
        g.breakField = QStringLiteral("Letter");
        t.groups.push_back(g);
        report.setDefinition(t);
        report.addPipeline(QStringLiteral("Rows"), &rows);
    }

    // The word "needle" occurs four times in three rows: once in the first and fourth, twice in
    // the tenth. report is given a pointer to rows, so rows is declared first and outlives it.
    RowsPipeline rows{{QStringLiteral("Name"), QStringLiteral("Letter")},
                      {{"Alpha needle", "A"},
                       {"Beta", "A"},
                       {"Gamma", "A"},
                       {"Delta needle", "B"},
                       {"Epsilon", "B"},
                       {"Zeta", "B"},
                       {"Eta", "C"},
                       {"Theta", "C"},
                       {"Iota", "C"},
                       {"Kappa needle needle", "C"}}};
    omreport::Report report;
    RecordingMessages messages;
};

}  // namespace omtest

#pragma once
// Requests' notes laid out as a report prints them: the field ServiceNotes of
// the pipeline "Requests" as stretching rich text 150 mm wide, a row a note,
// the rows numbered from RecordNumber 101; the notes at `top` (µm) in their
// band, below the caption "Notes:" when they are not at its top.
#include "tests/support/report/omReportSamples.h"

#include "platform/report/devices/omPdfDevice.h"
#include "platform/report/layout/omReportLayout.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace omtest {

inline std::unique_ptr<omreport::RenderedReport> layoutNotes(const QStringList &notes, int top = 0)
{
    using namespace omreport;
    ReportTemplate t;
    t.name = QStringLiteral("Notes");
    t.mainPipeline = QStringLiteral("Requests");
    Band detail = Band::ofKind(BandKind::Detail);
    detail.height = top + 5000;
    if (top > 0) {
        ReportObject caption = object(ObjectKind::Label, QStringLiteral("lblNotes"), 0, top - 6000, 40000, 5000);
        caption.caption = QStringLiteral("Notes:");
        detail.objects.push_back(caption);
    }
    ReportObject rich = object(ObjectKind::RichText, QStringLiteral("rtNotes"), 0, top, 150000, 5000);
    rich.dataField = QStringLiteral("ServiceNotes");
    rich.stretch = true;
    detail.objects.push_back(rich);
    t.bands = {detail};
    std::vector<QVariantList> rows;
    for (const QString &note : notes)
        rows.push_back({101 + int(rows.size()), note});
    const RowsPipeline pipeline({QStringLiteral("RecordNumber"), QStringLiteral("ServiceNotes")}, std::move(rows));
    Pipelines pipelines;
    pipelines.add(QStringLiteral("Requests"), &pipeline);
    return layoutReport(t, pipelines, LayoutOptions{});
}

// The lines of the notes the report prints, page by page: laid out as rich
// text, or as text in the notes' column when the note reader refuses them.
inline std::vector<QStringList> printedLines(const omreport::RenderedReport &report)
{
    std::vector<QStringList> pages;
    for (const omreport::DisplayPage &page : report.pages) {
        pages.emplace_back();
        for (const omreport::DisplayItem &i : page.items)
            if (i.kind == omreport::ItemKind::RichLineText ||
                (i.kind == omreport::ItemKind::Text && i.box.width() == 150000))
                pages.back() << i.text;
    }
    return pages;
}

// The report printed to a PDF file in `dir`; gives the file's name.
inline QString printNotesPdf(std::shared_ptr<const omreport::RenderedReport> report, const QTemporaryDir &dir)
{
    omreport::PrintJob job;
    job.fileName = dir.filePath(QStringLiteral("notes.pdf"));
    EXPECT_TRUE(omreport::PdfDevice().print(report, job));
    return job.fileName;
}

}  // namespace omtest

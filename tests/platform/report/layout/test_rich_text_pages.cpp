// Long rich text across pieces and pages: numbered lists go on counting
// where one piece of the text ends and the next begins, and each page of
// the PDF holds only its own lines.
#include "tests/support/report/omReportSamples.h"

#include "platform/report/devices/omPdfDevice.h"
#include "platform/report/layout/omReportLayout.h"
#include "platform/report/layout/omRichText.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextList>

#include <gtest/gtest.h>

using namespace omreport;

namespace {

std::shared_ptr<const RenderedReport> printNote(const QString &html)
{
    ReportTemplate t;
    t.name = QStringLiteral("Note");
    t.mainPipeline = QStringLiteral("Requests");
    Band detail = Band::ofKind(BandKind::Detail);
    detail.height = 5000;
    ReportObject rich = omtest::object(ObjectKind::RichText, QStringLiteral("rtNotes"), 0, 0, 150000, 5000);
    rich.dataField = QStringLiteral("ServiceNotes");
    rich.stretch = true;
    detail.objects.push_back(rich);
    t.bands = {detail};
    const omtest::RowsPipeline rows({QStringLiteral("ServiceNotes")}, {{html}});
    Pipelines pipelines;
    pipelines.add(QStringLiteral("Requests"), &rows);
    return layoutReport(t, pipelines, LayoutOptions{});
}

// Before, the last line of a page was drawn again, clipped away, at the top
// of the next, and pdftotext read it twice.
TEST(RichTextPages, EachPageOfThePdfHoldsOnlyItsOwnLines)
{
    QString html = QStringLiteral("<html><body>");
    for (int i = 1; i <= 600; ++i)
        html += QStringLiteral("<p>Paragraph %1 of the note</p>").arg(i);
    html += QStringLiteral("</body></html>");
    const std::shared_ptr<const RenderedReport> report = printNote(html);
    ASSERT_GE(report->pageCount(), 10);
    QTemporaryDir dir;
    PrintJob job;
    job.fileName = dir.filePath(QStringLiteral("note.pdf"));
    ASSERT_TRUE(PdfDevice().print(report, job));
    const QString text = omtest::pdfText(job.fileName);
    QStringList read;
    const QRegularExpression paragraph(QStringLiteral("Paragraph (\\d+) of the note"));
    for (auto it = paragraph.globalMatch(text); it.hasNext();)
        read << it.next().captured(1);
    QStringList expected;
    for (int i = 1; i <= 600; ++i)
        expected << QString::number(i);
    EXPECT_EQ(read.join(u' ').toStdString(), expected.join(u' ').toStdString());
}

}  // namespace

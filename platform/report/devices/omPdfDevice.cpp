#include "platform/report/devices/omPdfDevice.h"

#include "platform/folders/omWholeFile.h"
#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/layout/omPagePainter.h"

#include <QCoreApplication>
#include <QPdfWriter>

namespace omreport {

namespace {

constexpr int kPdfResolution = 1200;

}  // namespace

namespace {

// Writes the PDF file of a report through paint, which paints its pages
// with the painting it is given. Throws DeviceError.
void writePdf(const RenderedReport &report, const QString &fileName, const std::function<void(PagedPainting &)> &paint)
{
    // The pages go to the file one by one as they are painted, so that a
    // long report is never held twice; the file replaces its target only
    // once every byte of it was written.
    requireOutputName(fileName);
    QString error;
    const bool written = omfolders::writeWholeFile(
        fileName,
        [&](QIODevice &file) {
            QPdfWriter writer(&file);
            writer.setResolution(kPdfResolution);
            writer.setTitle(report.name);
            writer.setCreator(QCoreApplication::applicationName());
            writer.setPageLayout(pageLayoutOf(report));
            PagedPainting painting(writer);
            if (painting.isActive())
                paint(painting);
            if (!painting.finish())
                throw DeviceError(QStringLiteral("The PDF file %1 could not be written.").arg(fileName));
        },
        &error);
    if (!written)
        throw outputError(fileName, error);
}

void requireFileName(const PrintJob &job)
{
    if (job.fileName.isEmpty())
        throw DeviceError(QStringLiteral("No file name was given for the PDF file."));
}

}  // namespace

void writePdfFile(const RenderedReport &report, const QString &fileName, int first, int last)
{
    writePdf(report, fileName, [&](PagedPainting &painting) {
        for (int page = first; page <= last; ++page)
            painting.paint(report, page);
    });
}

bool PdfDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    requireFileName(job);
    writePdfFile(*report, job.fileName, 0, report->pageCount() - 1);
    return true;
}

bool PdfDevice::print(const PagesInTurn &pages, const PrintJob &job)
{
    requireFileName(job);
    writePdf(*pages.counted, job.fileName, [&pages](PagedPainting &painting) {
        pages.layOut([&painting](const RenderedReport &report, int page) { painting.paint(report, page); });
    });
    return true;
}

}  // namespace omreport

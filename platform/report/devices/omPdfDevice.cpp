#include "platform/report/devices/omPdfDevice.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/layout/omPagePainter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPdfWriter>

namespace omreport {

namespace {

constexpr int kPdfResolution = 1200;

}  // namespace

void writePdfFile(const RenderedReport &report, const QString &fileName, int first, int last)
{
    // The document is made in memory and written whole: the PDF writer does
    // not report a write that fails part-way (a full disk).
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(report.name);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(pageLayoutOf(report));
        if (!paintPages(writer, report, first, last))
            throw DeviceError(QStringLiteral("The PDF file %1 could not be written.").arg(fileName));
    }
    writeOutputFile(fileName, bytes);
}

bool PdfDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    if (job.fileName.isEmpty())
        throw DeviceError(QStringLiteral("No file name was given for the PDF file."));
    writePdfFile(*report, job.fileName, 0, report->pageCount() - 1);
    return true;
}

}  // namespace omreport

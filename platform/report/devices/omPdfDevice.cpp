#include "platform/report/devices/omPdfDevice.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/layout/omPagePainter.h"

#include "platform/folders/omWholeFile.h"

#include <QCoreApplication>
#include <QPdfWriter>

namespace omreport {

namespace {

constexpr int kPdfResolution = 1200;

}  // namespace

void writePdfFile(const RenderedReport &report, const QString &fileName, int first, int last)
{
    // The pages go to the file one by one as they are painted, so that a
    // long report is never held twice; the file replaces its target only
    // once every byte of it was written.
    requireOutputName(fileName);
    QString error;
    const bool written = omfolders::writeWholeFile(fileName, [&](QIODevice &file) {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setTitle(report.name);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(pageLayoutOf(report));
        if (!paintPages(writer, report, first, last))
            throw DeviceError(QStringLiteral("The PDF file %1 could not be written.").arg(fileName));
    }, &error);
    if (!written)
        throw outputError(fileName, error);
}

bool PdfDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    if (job.fileName.isEmpty())
        throw DeviceError(QStringLiteral("No file name was given for the PDF file."));
    writePdfFile(*report, job.fileName, 0, report->pageCount() - 1);
    return true;
}

}  // namespace omreport

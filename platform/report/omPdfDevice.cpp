/*
 * Paints a whole report through QPdfWriter into a QSaveFile, which puts the file in place only at
 * commit(). Failures are thrown as DeviceError, so a normal return is true.
 */
#include "platform/report/omPdfDevice.h"

#include "platform/report/omPagePainter.h"

#include <QCoreApplication>
#include <QPdfWriter>
#include <QSaveFile>

namespace omreport {

namespace {

constexpr int kPdfResolution = 1200;

}  // namespace

bool PdfDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    if (job.fileName.isEmpty())
        throw DeviceError(QStringLiteral("No file name was given for the PDF file."));
    QSaveFile file(job.fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw DeviceError(QStringLiteral("The PDF file %1 could not be written:\r\n%2").arg(job.fileName, file.errorString()));
    {
        // The block destroys the writer before commit() closes the file it writes to.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setTitle(report->name);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(pageLayoutOf(*report));
        // Page numbers are 0-based and inclusive. Throwing here leaves the file uncommitted, so an
        // earlier file of that name stays.
        if (!paintPages(writer, *report, 0, report->pageCount() - 1))
            throw DeviceError(QStringLiteral("The PDF file %1 could not be written.").arg(job.fileName));
    }
    if (!file.commit())
        throw DeviceError(QStringLiteral("The PDF file %1 could not be written:\r\n%2").arg(job.fileName, file.errorString()));
    return true;
}

}  // namespace omreport

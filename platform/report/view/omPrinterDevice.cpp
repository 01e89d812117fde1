/*
 * Sends a report to a printer, or to a PDF file when the job asks for one, the user picks one in
 * the dialog, or no printer is installed. print() sets up a QPrinter from the report, lets the
 * dialog change it, and reads back the page range and output file before painting. A return of
 * false means the user declined; a failure to print is thrown as DeviceError.
 */
#include "platform/report/view/omPrinterDevice.h"

#include "platform/report/devices/omPdfDevice.h"
#include "platform/report/layout/omPagePainter.h"
#include "platform/report/model/omReportLog.h"
#include "platform/report/view/omPrintDialogs.h"
#include "platform/ui/omFileDialogs.h"
#include "platform/ui/omMessages.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace omreport {

namespace {

QPrinter::DuplexMode duplexOf(Duplex d)
{
    switch (d) {
    case Duplex::LongEdge: return QPrinter::DuplexLongSide;
    case Duplex::ShortEdge: return QPrinter::DuplexShortSide;
    default: return QPrinter::DuplexNone;
    }
}

}  // namespace

void PrinterDevice::setUp(QPrinter &printer, const RenderedReport &report)
{
    const QString wanted = report.printer.printerName;
    // An empty name or Default, in upper or lower case, leaves the printer that QPrinter starts
    // with.
    if (!wanted.isEmpty() && wanted.compare(QLatin1String("Default"), Qt::CaseInsensitive) != 0) {
        if (QPrinterInfo::printerInfo(wanted).isNull())
            qCWarning(lcReport) << "the printer" << wanted << "of report" << report.name
                                << "is not installed; the default printer is used";
        else
            printer.setPrinterName(wanted);
    }
    printer.setDocName(report.printer.documentName.isEmpty() ? report.name : report.printer.documentName);
    printer.setCopyCount(qMax(1, report.printer.copies));
    printer.setDuplex(duplexOf(report.printer.duplex));
    // Places the origin at the corner of the paper instead of the printable area.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(report));
}

bool PrinterDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    const bool toFile = job.printToFile && !job.fileName.isEmpty();
    // Checked only for jobs not bound for a file, so a file can be written without any printer.
    if (!toFile && QPrinterInfo::availablePrinters().isEmpty())
        return printPdfInstead(report, job);
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer, *report);
    if (toFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(job.fileName);
    }
    printer.setFromTo(1, report->pageCount());
    // Runs after setUp() so that the dialog opens with the report's settings, and before they are
    // read back below.
    if (job.showPrintDialog && !printDialogs().choosePrinter(printer, qobject_cast<QWidget *>(job.parent)))
        return false;
    int first = 0, last = report->pageCount() - 1;
    // The printer counts pages from 1, painting from 0: pages 3 to 5 of 10 become 2 to 4. An end
    // before the start is raised to it, so 5 to 3 prints page 5 alone.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = qBound(0, printer.fromPage() - 1, last);
        last = qBound(first, printer.toPage() - 1, last);
    }
    // QPrinter does not report a PDF file it could not write in full (a full
    // disk), so a file is made as the PDF device makes it: whole or not at
    // all, an earlier file kept on failure.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // Reached for a job's own file and for one chosen in the dialog; the QPrinter then serves
        // only to carry settings and is not painted on.
        writePdfFile(*report, printer.outputFileName(), first, last);
        return true;
    }
    if (!paintPages(printer, *report, first, last))
        throw DeviceError(QStringLiteral("The printer %1 could not print the report.").arg(printer.printerName()));
    return true;
}

bool PrinterDevice::printPdfInstead(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    const omui::Button answer =
        omui::showMessage(QStringLiteral("Print"),
                          QStringLiteral("No printer is installed on this computer.\r\n\r\nWould you like to print the "
                                         "report to a PDF file instead?"),
                          omui::Icon::Question, {omui::Button::Yes, omui::Button::No});
    if (answer != omui::Button::Yes)
        return false;
    const QString file = omui::chooseFile(qobject_cast<QWidget *>(job.parent),
                                          {omui::FileDialogKind::Save,
                                           QStringLiteral("Print to PDF File"),
                                           QDir::home().filePath(report->name + QStringLiteral(".pdf")),
                                           {QStringLiteral("PDF Files (*.pdf)")},
                                           QString()});
    if (file.isEmpty())
        return false;
    // The job is const, so the chosen name goes into a copy.
    PrintJob toFile = job;
    toFile.fileName = file;
    return PdfDevice().print(report, toFile);
}

}  // namespace omreport

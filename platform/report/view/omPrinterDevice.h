#pragma once
// The "Printer" device: the pages through QPrinter, on the template's
// printer (or the system's default) with its copies and duplex setting,
// after the print dialog when asked for. Printing to a file writes a PDF
// file whole, as the "PDF" device does. Without any printer installed the
// user is offered a PDF file instead.
#include "platform/report/devices/omReportDevice.h"

class QPrinter;

namespace omreport {

class PrinterDevice : public ReportDevice {
public:
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;

private:
    bool printPdfInstead(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job);
    static void setUp(QPrinter &printer, const RenderedReport &report);
};

}  // namespace omreport

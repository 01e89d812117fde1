#pragma once
// Output devices by name, added with registerDevice (a program registers
// them all at start with omreport::registerReportDevices). A device paints
// the pages of a laid-out report; it never runs the report again.
#include "platform/report/layout/omReportLayout.h"
#include "platform/report/model/omReportError.h"

#include <QStringList>

#include <functional>
#include <memory>

class QObject;

namespace omreport {

class Report;

// A device that could not do its work.
class DeviceError : public ReportError {
public:
    using ReportError::ReportError;
};

struct PrintJob {
    QString fileName;              // file devices write here
    bool printToFile = false;      // the printer prints to fileName (as PDF) instead of paper
    bool showPrintDialog = false;  // the printer's dialog (printer, pages, copies) first
    QObject *parent = nullptr;     // the widget the device's dialogs and windows belong to (may be nullptr)
    Report *source = nullptr;      // the report printed, for the preview's plug-in (may be nullptr)
};

class ReportDevice {
public:
    virtual ~ReportDevice() = default;
    // False when the user cancelled; throws DeviceError when it failed (a
    // file device then leaves any earlier file as it was).
    virtual bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) = 0;
};

// A report's pages one at a time: counted is a first run with the page
// count, paper and outline (but no page contents), and layOut lays the same
// rows out again, handing each page on as it is finished.
struct PagesInTurn {
    std::shared_ptr<const RenderedReport> counted;
    std::function<void(const PageSink &onPage)> layOut;
};

// A device that can write a report page by page, so that a report that
// nothing else shows is never held whole.
class PageByPageDevice {
public:
    virtual ~PageByPageDevice() = default;
    // As ReportDevice::print.
    virtual bool print(const PagesInTurn &pages, const PrintJob &job) = 0;
};

using DeviceFactory = std::function<std::unique_ptr<ReportDevice>()>;

// Adds a device, or replaces the one of that name (case-insensitive).
void registerDevice(const QString &name, DeviceFactory factory);
// A new device of that name; nullptr when there is none.
std::unique_ptr<ReportDevice> createDevice(const QString &name);
QStringList deviceNames();

// The names of the preview, the printer and the PDF file.
inline const QString kScreenDevice = QStringLiteral("Screen");
inline const QString kPrinterDevice = QStringLiteral("Printer");
inline const QString kPdfDevice = QStringLiteral("PDF");

}  // namespace omreport

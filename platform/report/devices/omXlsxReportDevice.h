#pragma once
// The "XlsxReport" device: the report as an Excel workbook laid out like the
// printout (columns and rows from where the texts stand, numbers and dates
// typed, fonts and alignment kept) on the sheet "Report"; the book names
// OrvaneMaintenance as its application and author, and "Report" as its
// title and subject. The device does not write the older binary .xls form:
// such a file name is refused with a message that points to .xlsx.
#include "platform/report/devices/omReportDevice.h"

namespace omreport {

class XlsxReportDevice : public ReportDevice {
public:
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;
};

// Throws DeviceError for a file name of the older binary workbook form.
void refuseLegacyWorkbook(const QString &fileName);

}  // namespace omreport

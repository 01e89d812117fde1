#pragma once
// The "ReportTextFile" device: the report as plain text (UTF-8), every page
// set on a character grid, a form feed between pages.
#include "platform/report/devices/omReportDevice.h"

namespace omreport {

class TextFileDevice : public ReportDevice {
public:
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;
};

// The whole text the device writes.
QString reportText(const RenderedReport &report);

}  // namespace omreport

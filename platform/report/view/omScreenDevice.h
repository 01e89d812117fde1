#pragma once
// The "Screen" device: the report in a preview window of its own.
#include "platform/report/devices/omReportDevice.h"

namespace omreport {

class ScreenDevice : public ReportDevice {
public:
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;
};

}  // namespace omreport

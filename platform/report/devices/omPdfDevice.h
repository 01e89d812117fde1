#pragma once
// The "PDF" device: every page into a PDF file with its fonts embedded,
// written whole or not at all.
#include "platform/report/devices/omReportDevice.h"

namespace omreport {

class PdfDevice : public ReportDevice {
public:
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;
};

}  // namespace omreport

#pragma once
// The "XlsxData" device: the report's data as an Excel workbook, without its
// layout: a heading row of the fields the groups break on and the detail
// band's data fields (left to right, as printed), then one row per row of
// the main data, each value typed; rich text (HTML notes) as its plain text.
#include "platform/report/devices/omReportDevice.h"

namespace omreport {

class XlsxDataDevice : public ReportDevice {
public:
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;
};

}  // namespace omreport

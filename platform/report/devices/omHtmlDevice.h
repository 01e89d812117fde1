#pragma once
// The "HTMLFile" device: the report as one web page, every report page a
// block of its paper's size in which each text, line, shape and picture is
// placed absolutely, as printed. Every text is escaped; pictures are
// embedded, so the page needs no other file.
#include "platform/report/devices/omReportDevice.h"

namespace omreport {

class HtmlDevice : public ReportDevice {
public:
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;
};

// The page the device writes.
QString htmlDocument(const RenderedReport &report);

}  // namespace omreport

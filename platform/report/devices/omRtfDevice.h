#pragma once
// The "RTF" device: the report as a Rich Text document, each page's texts
// in frames at their places, its lines, shapes and pictures with them.
#include "platform/report/devices/omReportDevice.h"

namespace omreport {

class RtfDevice : public ReportDevice {
public:
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;
};

// The document the device writes.
QByteArray rtfDocument(const RenderedReport &report);

}  // namespace omreport

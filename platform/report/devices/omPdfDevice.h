#pragma once
// The "PDF" device: every page into a PDF file with its fonts embedded,
// written whole or not at all.
#include "platform/report/devices/omReportDevice.h"

namespace omreport {

// Pages first .. last (0-based) as a PDF file, painted straight into the
// file and written whole. Throws DeviceError naming the file and the cause; an earlier file
// then stays as it was.
void writePdfFile(const RenderedReport &report, const QString &fileName, int first, int last);

class PdfDevice : public ReportDevice, public PageByPageDevice {
public:
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;
    // Each page is painted into the file as the layout finishes it.
    bool print(const PagesInTurn &pages, const PrintJob &job) override;
};

}  // namespace omreport

#include "platform/report/view/omScreenDevice.h"

#include "platform/report/view/omReportPreview.h"

namespace omreport {

bool ScreenDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    showPreviewWindow(report, job.source, job.parent);
    return true;
}

}  // namespace omreport

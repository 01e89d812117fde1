/*
 * Opens the preview window and returns true at once, without waiting for the user to close it.
 */
#include "platform/report/view/omScreenDevice.h"

#include "platform/report/view/omReportPreview.h"

#include <QWidget>

namespace omreport {

bool ScreenDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    showPreviewWindow(report, job.source, qobject_cast<QWidget *>(job.parent));
    return true;
}

}  // namespace omreport

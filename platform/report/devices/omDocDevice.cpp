/*
 * Writes the report's Rich Text bytes under the requested name. A .docx ending is refused in
 * either letter case before the file is touched; other names pass unchanged, and failures arrive
 * as DeviceError, never as false.
 */
#include "platform/report/devices/omDocDevice.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/devices/omRtfDevice.h"

namespace omreport {

bool DocDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    if (job.fileName.endsWith(QStringLiteral(".docx"), Qt::CaseInsensitive))
        throw DeviceError(QStringLiteral("Word documents in the .docx form cannot be written on this computer.\r\n"
                                         "Please choose the Word document form (.doc), which Word opens as well."));
    writeOutputFile(job.fileName, rtfDocument(*report));
    return true;
}

}  // namespace omreport

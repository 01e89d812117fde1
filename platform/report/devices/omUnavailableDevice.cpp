/*
 * Refuses every print by throwing the message given at construction.
 */
#include "platform/report/devices/omUnavailableDevice.h"

namespace omreport {

bool UnavailableDevice::print(const std::shared_ptr<const RenderedReport> &, const PrintJob &)
{
    throw DeviceError(m_message);
}

}  // namespace omreport

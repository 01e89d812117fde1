/*
 * Ties the preview and printer names to factories that make a new device object on each call, then
 * adds the file devices.
 */
#include "platform/report/view/omReportDevices.h"

#include "platform/report/devices/omFileDevices.h"
#include "platform/report/view/omPrinterDevice.h"
#include "platform/report/view/omScreenDevice.h"

namespace omreport {

void registerReportDevices()
{
    registerDevice(kScreenDevice, [] { return std::make_unique<ScreenDevice>(); });
    registerDevice(kPrinterDevice, [] { return std::make_unique<PrinterDevice>(); });
    registerFileDevices();
}

}  // namespace omreport

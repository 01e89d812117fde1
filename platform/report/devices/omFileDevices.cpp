/*
 * Binds device names to factories in one place, so a device is created by name without its class
 * being known to the caller. Formats that can be written go through add, and the two that cannot
 * go through addUnavailable, which gives UnavailableDevice a message to carry.
 */
#include "platform/report/devices/omFileDevices.h"

#include "platform/report/devices/omBmpDevice.h"
#include "platform/report/devices/omDocDevice.h"
#include "platform/report/devices/omGifDevice.h"
#include "platform/report/devices/omHtmlDevice.h"
#include "platform/report/devices/omJpegDevice.h"
#include "platform/report/devices/omPdfDevice.h"
#include "platform/report/devices/omRtfDevice.h"
#include "platform/report/devices/omTextFileDevice.h"
#include "platform/report/devices/omUnavailableDevice.h"
#include "platform/report/devices/omXlsxDataDevice.h"
#include "platform/report/devices/omXlsxReportDevice.h"

namespace omreport {

namespace {

template <class Device>
void add(const QString &name)
{
    // The factory is registered, not a device: it builds a new instance whenever it runs, so no
    // state passes from one device to the next.
    registerDevice(name, [] { return std::make_unique<Device>(); });
}

void addUnavailable(const QString &name, const QString &message)
{
    // The message is captured by value because the factory can run after the caller's string is
    // gone.
    registerDevice(name, [message] { return std::make_unique<UnavailableDevice>(message); });
}

}  // namespace

void registerFileDevices()
{
    add<PdfDevice>(kPdfDevice);
    add<XlsxReportDevice>(kXlsxReportDevice);
    // Both Excel names lead to the same class, so a job under either gets the same device.
    add<XlsxReportDevice>(kXlsReportDevice);
    add<XlsxDataDevice>(kXlsxDataDevice);
    add<DocDevice>(kDocDevice);
    add<RtfDevice>(kRtfDevice);
    add<HtmlDevice>(kHtmlDevice);
    add<TextFileDevice>(kTextFileDevice);
    add<JpegDevice>(kJpegDevice);
    add<BmpDevice>(kBmpDevice);
    add<GifDevice>(kGifDevice);
    addUnavailable(kMetaFileDevice,
                   QStringLiteral("Windows metafiles (.wmf) cannot be written on this computer.\r\n"
                                  "Please choose PDF, which keeps every page as a drawing, or a picture format."));
    addUnavailable(
        kArchiveDevice,
        QStringLiteral("Report archives of the earlier report designer cannot be written on this computer.\r\n"
                       "Please choose PDF, which keeps every page as printed."));
}

}  // namespace omreport

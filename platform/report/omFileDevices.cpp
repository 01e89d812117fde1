/*
 * Fills the device registry with the devices that write files. A name is tied to a factory rather
 * than to a device, so a new object is built for each request and none during registration. Two
 * formats have no writer here; their names are registered all the same, with a device that carries
 * an explanation.
 */
#include "platform/report/omFileDevices.h"

#include "platform/report/omBmpDevice.h"
#include "platform/report/omDocDevice.h"
#include "platform/report/omGifDevice.h"
#include "platform/report/omHtmlDevice.h"
#include "platform/report/omJpegDevice.h"
#include "platform/report/omRtfDevice.h"
#include "platform/report/omTextFileDevice.h"
#include "platform/report/omUnavailableDevice.h"
#include "platform/report/omXlsxDataDevice.h"
#include "platform/report/omXlsxReportDevice.h"

namespace omreport {

namespace {

template <class Device>
void add(const QString &name)
{
    registerDevice(name, [] { return std::make_unique<Device>(); });
}

void addUnavailable(const QString &name, const QString &message)
{
    // The message is captured by value because the factory outlives this call.
    registerDevice(name, [message] { return std::make_unique<UnavailableDevice>(message); });
}

}  // namespace

void registerFileDevices()
{
    add<XlsxReportDevice>(kXlsxReportDevice);
    // This name gets the same class as the one above, so both create the same kind of device.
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
    addUnavailable(kArchiveDevice,
                   QStringLiteral("Report archives of the earlier report designer cannot be written on this computer.\r\n"
                                  "Please choose PDF, which keeps every page as printed."));
}

}  // namespace omreport

#pragma once
// Pages as pictures: every page of a report painted onto a white image at a
// fixed resolution, and the base of the devices that write one image file
// a page ("Sales.jpg" gives "Sales_1.jpg", "Sales_2.jpg" ...).
#include "platform/report/devices/omReportDevice.h"

#include <QImage>

namespace omreport {

// The resolution of page images.
inline constexpr int kPageImageDpi = 150;
// The largest page picture: pixels on a side (as far as the painter draws
// exactly), and bytes in memory (what picture readers open by default).
inline constexpr int kMaxPageImageSide = 32767;
inline constexpr qint64 kMaxPageImageBytes = qint64(256) << 20;

// Throws DeviceError, naming the paper and the limits, when a page of the
// report's paper makes a picture beyond those limits at the given resolution.
void requirePageImageSize(const RenderedReport &report, int dotsPerInch = kPageImageDpi);

// Page `page` (0-based) painted on a white image of the given resolution;
// throws DeviceError when there is no memory for the image.
QImage pageImage(const RenderedReport &report, int page, int dotsPerInch = kPageImageDpi);

class PageImageDevice : public ReportDevice {
public:
    // Writes every page's file, or none of them (earlier files stay). Paper
    // too large for a picture is refused before anything is painted.
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job) override;

protected:
    // The image as the bytes of the device's file format; false with the
    // reason in error.
    virtual bool encode(const QImage &image, QByteArray *out, QString *error) const = 0;
    // Encodes through Qt's writer of the format ("jpeg", "bmp"); quality -1
    // is the format's default.
    static bool encodeWithQt(const QImage &image, const char *format, int quality, QByteArray *out, QString *error);
};

}  // namespace omreport

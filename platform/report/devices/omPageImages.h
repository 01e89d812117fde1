#pragma once
// Pages as pictures: every page of a report painted onto a white image at a
// fixed resolution, and the base of the devices that write one image file
// a page ("Sales.jpg" gives "Sales_1.jpg", "Sales_2.jpg" ...).
#include "platform/report/devices/omReportDevice.h"

#include <QImage>

namespace omreport {

// The resolution of page images.
inline constexpr int kPageImageDpi = 150;

// Page `page` (0-based) painted on a white image of the given resolution.
QImage pageImage(const RenderedReport &report, int page, int dotsPerInch = kPageImageDpi);

class PageImageDevice : public ReportDevice {
public:
    // Writes every page's file, or none of them (earlier files stay).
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

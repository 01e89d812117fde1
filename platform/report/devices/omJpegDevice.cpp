#include "platform/report/devices/omJpegDevice.h"

namespace omreport {

namespace {

// Sharp enough for small print, a tenth of the bitmap's size.
constexpr int kJpegQuality = 90;

}  // namespace

bool JpegDevice::encode(const QImage &image, QByteArray *out, QString *error) const
{
    return encodeWithQt(image, "jpeg", kJpegQuality, out, error);
}

}  // namespace omreport

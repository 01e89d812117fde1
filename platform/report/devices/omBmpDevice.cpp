/*
 * Encodes a page picture as BMP through Qt's writer, at its default quality.
 */
#include "platform/report/devices/omBmpDevice.h"

namespace omreport {

bool BmpDevice::encode(const QImage &image, QByteArray *out, QString *error) const
{
    return encodeWithQt(image, "bmp", -1, out, error);
}

}  // namespace omreport

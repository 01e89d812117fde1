/*
 * Hands the page picture to encodeGif, passing its result and error text through unchanged.
 */
#include "platform/report/devices/omGifDevice.h"

#include "platform/report/devices/omGifEncoder.h"

namespace omreport {

bool GifDevice::encode(const QImage &image, QByteArray *out, QString *error) const
{
    return encodeGif(image, out, error);
}

}  // namespace omreport

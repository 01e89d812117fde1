/*
 * Encodes an image through encodeGif, passing its result and error on unchanged.
 */
#include "platform/report/omGifDevice.h"

#include "platform/report/omGifEncoder.h"

namespace omreport {

bool GifDevice::encode(const QImage &image, QByteArray *out, QString *error) const
{
    return encodeGif(image, out, error);
}

}  // namespace omreport

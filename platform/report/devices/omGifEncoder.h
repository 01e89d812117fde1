#pragma once
// GIF images through giflib (Qt reads GIF but cannot write it): the image is
// reduced to a palette of at most 256 colours, exactly when it has no more,
// and LZW-encoded.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace omreport {

// The image as the bytes of a GIF file; false with the reason in error.
bool encodeGif(const QImage &image, QByteArray *out, QString *error);

}  // namespace omreport

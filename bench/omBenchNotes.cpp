/*
 * Builds the HTML of heavy notes as strings, with pictures embedded as base64 PNG so that a note
 * needs no other file.
 */
#include "bench/omBenchNotes.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>

namespace ombench {

QString noteHtml(const QString &body)
{
    return QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");
}

QString pngAddress(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Colours repeat every 256 rows: row 300 gives red 44 and blue 211.
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)), width, qRgb(y % 256, 128, 255 - y % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QString photoAlbum(int count)
{
    // The picture is encoded once and its address repeated in full for each photo.
    const QString photo = QStringLiteral("<img src=\"%1\">").arg(pngAddress(800, 3000));
    QString album;
    for (int i = 1; i <= count; ++i)
        album += QStringLiteral("<p>Photo %1</p>").arg(i) + photo;
    return noteHtml(album);
}

// Two breaks make three lines: x, an empty one and y.
QString tallLines(int breaks)
{
    return noteHtml(QStringLiteral("<p style=\"line-height:400px\">x") + QStringLiteral("<br>").repeated(breaks) +
                    QStringLiteral("y</p>"));
}

}  // namespace ombench

/*
 * Turns an image into GIF bytes in memory. The image is first reduced to palette indexes, then a
 * colour map is built from that palette, and giflib writes the screen, the image and its rows in
 * that order. Its output reaches the caller's array through appendBytes, and failures come back as
 * false with a text in error.
 */
#include "platform/report/devices/omGifEncoder.h"

#include <QHash>
#include <QList>

#include <gif_lib.h>
#include <memory>

namespace omreport {

namespace {

int appendBytes(GifFileType *gif, const GifByteType *bytes, int length)
{
    // UserData is the array given to EGifOpen. Returning the full length tells giflib that the
    // write succeeded.
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

// The image with a palette: its own colours when it has at most 256 (a page
// of text mostly has), else the nearest of Qt's reduction, dithered.
QImage indexed(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> colours;
    QList<QRgb> table;
    QImage out(rgb.size(), QImage::Format_Indexed8);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *line = out.scanLine(y);
        // Flipping a bit makes this differ from the row's first pixel, so that pixel is looked up.
        // Later pixels of the same colour reuse lastIndex without a hash lookup.
        QRgb last = in[0] ^ 1;
        int lastIndex = 0;
        for (int x = 0; x < rgb.width(); ++x) {
            if (in[x] != last) {
                last = in[x];
                auto found = colours.constFind(last);
                if (found == colours.constEnd()) {
                    // The 257th colour does not fit a one-byte index, so the partly filled image
                    // is dropped and Qt reduces the whole picture instead.
                    if (table.size() == 256)
                        return rgb.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
                    found = colours.insert(last, int(table.size()));
                    table << last;
                }
                lastIndex = found.value();
            }
            line[x] = uchar(lastIndex);
        }
    }
    out.setColorTable(table);
    return out;
}

QString gifError(int code)
{
    const char *text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

}  // namespace

bool encodeGif(const QImage &image, QByteArray *out, QString *error)
{
    if (image.isNull()) {
        *error = QStringLiteral("There is no image to write.");
        return false;
    }
    const QImage pixels = indexed(image);
    const QList<QRgb> table = pixels.colorTable();
    // A GIF colour map holds a power of two of entries: 2 colours need 1 bit, 3 need 2, and 200
    // need 8, which makes a map of 256.
    int bits = 1;
    while ((1 << bits) < table.size())
        ++bits;
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject *)> map(GifMakeMapObject(1 << bits, nullptr),
                                                                    GifFreeMapObject);
    if (!map) {
        *error = QStringLiteral("Not enough memory for the colour table.");
        return false;
    }
    for (int i = 0; i < map->ColorCount; ++i) {
        // Entries past the palette are filled with black; with 200 colours these are 200 to 255,
        // which no pixel uses.
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        map->Colors[i] = GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }

    out->clear();
    int code = 0;
    GifFileType *gif = EGifOpen(out, appendBytes, &code);
    if (!gif) {
        *error = gifError(code);
        return false;
    }
    bool ok = EGifPutScreenDesc(gif, pixels.width(), pixels.height(), bits, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, pixels.width(), pixels.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < pixels.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(pixels.constScanLine(y)), pixels.width()) == GIF_OK;
    // Read before closing, because EGifCloseFile frees the structure.
    const int failure = gif->Error;
    // A closing error is reported only when the writing succeeded; otherwise the earlier failure
    // below is the one to tell.
    if (EGifCloseFile(gif, &code) != GIF_OK && ok) {
        *error = gifError(code);
        return false;
    }
    if (!ok) {
        *error = gifError(failure);
        return false;
    }
    return true;
}

}  // namespace omreport

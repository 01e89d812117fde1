#include "platform/report/layout/omRichTextPictures.h"

#include "platform/report/model/omReportLog.h"

#include "platform/htmledit/omNoteLimits.h"
#include "platform/htmledit/omNoteStyle.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include <vector>

namespace omreport {

QByteArray embeddedPictureBytes(const QString &address)
{
    if (!address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return {};
    const qsizetype comma = address.indexOf(u',');
    if (comma < 0)
        return {};
    const QString header = address.mid(5, comma - 5);
    const QByteArray payload = QUrl::fromPercentEncoding(address.mid(comma + 1).toLatin1()).toLatin1();
    return header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive) ? QByteArray::fromBase64(payload) : payload;
}

namespace {

// What a picture's header tells of it.
struct PictureHeader {
    QSize size;             // invalid: no picture that can be read
    bool tooLarge = false;  // more than Qt reads at once
};

PictureHeader readHeader(const QString &address)
{
    QByteArray bytes = embeddedPictureBytes(address);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    PictureHeader header{reader.size()};
    if (header.size.isEmpty()) {
        header.size = QSize();
        return header;
    }
    // Qt refuses to read a picture whose pixels (four bytes each as most
    // pictures are read) pass its allocation limit.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    header.tooLarge = limit > 0 && qint64(header.size.width()) * header.size.height() * 4 > limit;
    return header;
}

// The size a picture shows at, in pixels of the screen resolution: its
// own width and height where the format gives them (a length that is no
// positive number counts as none), the other one in the picture's
// proportions.
QSizeF shownSize(const QTextImageFormat &format, QSize natural)
{
    const auto given = [&format](QTextFormat::Property property) {
        const double length = format.doubleProperty(property);
        return format.hasProperty(property) && std::isfinite(length) && length > 0;
    };
    const bool hasWidth = given(QTextFormat::ImageWidth);
    const bool hasHeight = given(QTextFormat::ImageHeight);
    if (hasWidth && hasHeight)
        return {format.width(), format.height()};
    if (hasWidth)
        return {format.width(), format.width() * natural.height() / natural.width()};
    if (hasHeight)
        return {format.height() * natural.width() / natural.height(), format.height()};
    return QSizeF(natural);
}

// In whole pixels, as Qt rounds a picture's size.
QSizeF fitted(QSizeF size, PictureBounds bounds)
{
    double scale = 1;
    if (bounds.width > 0 && size.width() > bounds.width)
        scale = bounds.width / size.width();
    if (bounds.height > 0 && size.height() * scale > bounds.height)
        scale = bounds.height / size.height();
    if (scale == 1)
        return size;
    return {std::max(1.0, std::floor(size.width() * scale)), std::max(1.0, std::floor(size.height() * scale))};
}

// A text printed in place of a picture, in the format of the text around it.
void sayInstead(QTextCursor &picture, const QTextImageFormat &format, const QString &message)
{
    QTextCharFormat text = format;
    for (int property : {int(QTextFormat::ObjectType), int(QTextFormat::ImageName), int(QTextFormat::ImageWidth),
                         int(QTextFormat::ImageHeight)})
        text.clearProperty(property);
    picture.insertText(message.repeated(picture.selectionEnd() - picture.selectionStart()), text);
}

void sayTooLarge(QTextCursor &picture, const QTextImageFormat &format, QSize size)
{
    qCWarning(lcReport) << "a picture of" << size.width() << "x" << size.height()
                        << "pixels in a rich text is too large to read; its place in the print says so";
    sayInstead(picture, format,
               QStringLiteral("[A picture of %1 × %2 pixels is too large to print.]").arg(size.width()).arg(size.height()));
}

// A note prints the pictures it holds up to omhtml::kMaxPictures, as it
// shows them; the place of every later one says so.
void sayBeyondTheLimit(QTextCursor &picture, const QTextImageFormat &format)
{
    sayInstead(picture, format,
               QStringLiteral("[A note prints its first %1 pictures; this one is not printed.]").arg(omhtml::kMaxPictures));
}

}  // namespace

void fitPictures(QTextDocument &document, PictureBounds bounds)
{
    struct Found {
        int position = 0;
        int length = 0;
        QTextImageFormat format;
    };
    std::vector<Found> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment f = it.fragment(); f.isValid() && f.charFormat().isImageFormat())
                found.push_back({f.position(), f.length(), f.charFormat().toImageFormat()});
    // the pictures held in the text, in its order, up to the last one printed
    std::vector<bool> beyondTheLimit(found.size(), false);
    int held = 0;
    for (size_t i = 0; i < found.size(); ++i)
        if (omhtml::isDataPicture(found[i].format.name()))
            beyondTheLimit[i] = ++held > omhtml::kMaxPictures;
    if (held > omhtml::kMaxPictures)
        qCInfo(lcReport) << "a rich text holds" << held << "pictures; the first" << omhtml::kMaxPictures
                         << "are printed and the place of each other one says so";
    QHash<QString, PictureHeader> headers;  // a picture shown more than once is read once
    QTextCursor cursor(&document);
    // From the end, so that a text put in a picture's place moves none of
    // the pictures still to do.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        if (beyondTheLimit[size_t(found.rend() - it) - 1]) {
            sayBeyondTheLimit(cursor, it->format);
            continue;
        }
        const QString name = it->format.name();
        auto header = headers.constFind(name);
        if (header == headers.constEnd())
            header = headers.insert(name, readHeader(name));
        if (header->tooLarge) {
            sayTooLarge(cursor, it->format, header->size);
            continue;
        }
        // one that cannot be read shows blank, in a picture of one pixel
        const QSize natural = header->size.isValid() ? header->size : QSize(1, 1);
        const QSizeF size = fitted(shownSize(it->format, natural), bounds);
        QTextImageFormat format = it->format;
        format.setWidth(size.width());
        format.setHeight(size.height());
        cursor.setCharFormat(format);
        // Qt gives the line before a picture that does not fit beside its
        // text the picture's height as well: a picture wider than half the
        // column starts a line of its own.
        const QTextBlock block = document.findBlock(it->position);
        if (bounds.width > 0 && size.width() > bounds.width / 2 && it->position > block.position() &&
            document.characterAt(it->position - 1) != QChar::LineSeparator) {
            cursor.setPosition(it->position);
            cursor.insertText(QString(QChar::LineSeparator));
        }
    }
}

}  // namespace omreport

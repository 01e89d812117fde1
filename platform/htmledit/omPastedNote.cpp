#include "platform/htmledit/omPastedNote.h"

#include "platform/htmledit/omHtmlElements.h"
#include "platform/htmledit/omNoteFormat.h"
#include "platform/htmledit/omNoteLimits.h"
#include "platform/htmledit/omNoteReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <optional>

namespace omhtml {

namespace {

QString tooLarge()
{
    return QStringLiteral("it is larger than a note can hold (%1 MB)").arg(kMaxNoteFileBytes / (1024 * 1024));
}

// A text larger than the bound, two bytes a character as the notes store it.
bool isTooLarge(const QString &text)
{
    return qint64(text.size()) * 2 > kMaxNoteFileBytes;
}

// The picture formats pasted as their bytes, by the clipboard's names.
QStringList pictureFormats(const QMimeData &data)
{
    QStringList formats;
    for (const QString &format : data.formats())
        if (format.startsWith(QLatin1String("image/")))
            formats << format;
    return formats;
}

// Local files dropped or pasted that are pictures, by their names.
QStringList pictureFiles(const QMimeData &data)
{
    if (!data.hasUrls())
        return {};
    QStringList files;
    for (const QUrl &url : data.urls()) {
        const QString file = url.toLocalFile();
        if (file.isEmpty() || QImageReader::imageFormat(file).isEmpty())
            return {};  // not all pictures: taken as what else they are
        files << file;
    }
    return files;
}

// A picture's bytes as an image in the note; the picture checks are those
// of every picture the notes hold (imageDataAddress).
PastedNote picture(const QByteArray &bytes)
{
    if (bytes.size() > kMaxNoteFileBytes)
        return {QString(), tooLarge()};
    const QString address = imageDataAddress(bytes);
    if (address.isEmpty())
        return {QString(), QStringLiteral("it is not a picture the notes can hold")};
    return {QStringLiteral("<img src=\"") + address + QStringLiteral("\" />"), QString()};
}

std::optional<PastedNote> pastedPictures(const QMimeData &data)
{
    if (const QStringList formats = pictureFormats(data); !formats.isEmpty())
        return picture(data.data(formats.first()));
    if (const QStringList files = pictureFiles(data); !files.isEmpty()) {
        PastedNote all;
        for (const QString &name : files) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly))
                return PastedNote{QString(),
                                  QStringLiteral("the file \"%1\" cannot be read: %2").arg(name, file.errorString())};
            if (file.size() > kMaxNoteFileBytes)
                return PastedNote{QString(), tooLarge()};
            const PastedNote one = picture(file.readAll());
            if (!one.refusal.isEmpty())
                return one;
            all.html += one.html;
        }
        return all;
    }
    if (data.hasImage()) {  // a picture this program holds decoded already
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(data.imageData()).save(&buffer, "PNG");
        return picture(png);
    }
    return std::nullopt;
}

}  // namespace

bool holdsPicture(const QMimeData &data)
{
    return !pictureFormats(data).isEmpty() || !pictureFiles(data).isEmpty() || data.hasImage();
}

PastedNote pastedNote(const QMimeData &data, bool richText)
{
    if (richText && data.hasHtml()) {
        const QString html = data.html();
        if (isTooLarge(html))
            return {QString(), tooLarge()};
        // A picture copied from a page comes as its bytes and as HTML that
        // only links to it: the bytes are the picture.
        if (!holdsPicture(data) || !readNoteText(html).trimmed().isEmpty())
            return {html, QString()};
    }
    if (std::optional<PastedNote> pictures = pastedPictures(data))
        return *pictures;
    if (data.hasText()) {
        const QString text = data.text();
        if (isTooLarge(text))
            return {QString(), tooLarge()};
        return {plainNoteHtml(text), QString()};
    }
    return {};
}

}  // namespace omhtml

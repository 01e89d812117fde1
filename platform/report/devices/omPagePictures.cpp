/*
 * Collects the pictures of a page, both those placed directly and those inside rich text, and
 * prepares each as a JPEG or PNG file. pagePictures gives only positions and sources; pictureFile
 * later loads, shrinks and encodes one of them. An empty result from it means the picture could
 * not be read or written, which callers test through bytes.
 */
#include "platform/report/devices/omPagePictures.h"

#include "platform/report/layout/omRichTextPictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace omreport {

namespace {

constexpr double kDotsPerInch = 150;
constexpr int kDotsPerMetreAt96 = 3780;  // 96 dots an inch

}  // namespace

std::vector<PagePicture> pagePictures(const RenderedReport &report, int page)
{
    std::vector<PagePicture> out;
    for (const DisplayItem &item : report.pages[size_t(page)].items) {
        if (item.kind == ItemKind::Picture) {
            out.push_back({item.rect, item.resource, {}});
        } else if (item.kind == ItemKind::RichSlice) {
            for (const RichTextPicture &p : report.richText(item.resource)->pictures()) {
                // A picture belongs to the slice holding its top edge, with the lower bound
                // included and the upper not, so adjoining slices do not both list it. Addresses
                // other than data: ones are skipped.
                if (p.rect.top() < item.sliceTop || p.rect.top() >= item.sliceTop + item.rect.height() ||
                    !p.address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                    continue;
                // From text to page coordinates: a picture at 60000 in a slice starting at 50000
                // and placed at 20000 lands at 30000. Resource -1 marks that the address is the
                // source.
                out.push_back({p.rect.translated(item.rect.left(), item.rect.top() - item.sliceTop), -1, p.address});
            }
        }
    }
    return out;
}

PictureFile pictureFile(const RenderedReport &report, const PagePicture &picture)
{
    QByteArray bytes = picture.resource >= 0 ? report.pictureBytes(picture.resource)
                                             : embeddedPictureBytes(picture.address);
    QBuffer source(&bytes);
    QImageReader reader(&source);
    // JPEG stays JPEG; everything else becomes PNG, which loses no detail and keeps transparency.
    const QByteArray format = reader.format() == "jpeg" ? QByteArray("jpeg") : QByteArray("png");
    const QSize natural = reader.size();
    // Pixels needed at 150 dots an inch: a width of 50800 micrometres gives 300.
    const QSize printed(qMax(1, int(std::lround(picture.rect.width() * kDotsPerInch / 25400))),
                        qMax(1, int(std::lround(picture.rect.height() * kDotsPerInch / 25400))));
    // Only shrinks, and must be set before read. A 3000 x 1000 picture printed in 300 x 300
    // becomes 300 x 100; expandedTo keeps a very thin one from rounding to zero.
    if (natural.isValid() && (natural.width() > printed.width() || natural.height() > printed.height()))
        reader.setScaledSize(natural.scaled(printed, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image.setDotsPerMeterX(kDotsPerMetreAt96);
    image.setDotsPerMeterY(kDotsPerMetreAt96);
    // The size recorded is that after shrinking, not the source's.
    PictureFile file{{}, format, image.size()};
    QBuffer out(&file.bytes);
    out.open(QIODevice::WriteOnly);
    if (!image.save(&out, format.constData(), format == "jpeg" ? 90 : -1))
        return {};
    return file;
}

QString pictureLeftOutText()
{
    return QStringLiteral("[Picture left out: a text file holds no pictures]");
}

}  // namespace omreport

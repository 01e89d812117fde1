/*
 * Paints report pages into memory images and drives the devices that save them one file a page.
 * print checks the name and paper size first, then paints, encodes and stages one page at a time,
 * and commits after the last. Derived devices supply only encode, which may use encodeWithQt. An
 * exception on the way destroys the staged set and with it its temporary files.
 */
#include "platform/report/devices/omPageImages.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/layout/omPagePainter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace omreport {

namespace {

// The pixels of a length of paper at the resolution (at least one).
qint64 pixels(int micrometres, int dotsPerInch)
{
    // Micrometres to pixels, 25400 to the inch: A4 at 150 dpi is 210000 x 297000, giving 1240 x
    // 1754. Multiplying as double avoids int overflow on long paper.
    return qMax(qint64(1), qint64(std::llround(micrometres * double(dotsPerInch) / 25400.0)));
}

}  // namespace

void requirePageImageSize(const RenderedReport &report, int dotsPerInch)
{
    const qint64 width = pixels(report.page.pageWidth(), dotsPerInch);
    const qint64 height = pixels(report.page.pageHeight(), dotsPerInch);
    // Four bytes a pixel, as in Format_RGB32. The product is taken in 64 bits because two sides
    // within the limit can still exceed an int.
    if (width <= kMaxPageImageSide && height <= kMaxPageImageSide && width * height * 4 <= kMaxPageImageBytes)
        return;
    // Turns the pixel limits back into paper sizes for the message: at 150 dpi, 5548 mm on a side
    // and 1.9 square metres.
    const double pixelsPerMillimetre = dotsPerInch / 25.4;
    throw DeviceError(
        QStringLiteral("The paper of the report \"%1\" (%2 x %3 mm) is too large for a picture of each page:\r\n"
                       "a page picture may measure at most %4 mm on a side and %5 square metres in all.\r\n"
                       "Please choose PDF, which keeps pages of any size.")
            .arg(report.name, QString::number(report.page.pageWidth() / 1000),
                 QString::number(report.page.pageHeight() / 1000),
                 QString::number(int(kMaxPageImageSide / pixelsPerMillimetre)),
                 QString::number(kMaxPageImageBytes / 4 / pixelsPerMillimetre / pixelsPerMillimetre / 1e6, 'f', 1)));
}

QImage pageImage(const RenderedReport &report, int page, int dotsPerInch)
{
    QImage image(int(pixels(report.page.pageWidth(), dotsPerInch)), int(pixels(report.page.pageHeight(), dotsPerInch)),
                 QImage::Format_RGB32);
    if (image.isNull())
        throw DeviceError(QStringLiteral("There is not enough memory for a picture of page %1.").arg(page + 1));
    // A new QImage has undefined pixels, so the white paper must be laid down before painting.
    image.fill(Qt::white);
    // Stored so that a reader can recover the paper size: 150 dpi is 5906 dots a metre.
    const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    useMicrometres(painter, dotsPerInch);
    paintPage(painter, report, page);
    return image;
}

bool PageImageDevice::encodeWithQt(const QImage &image, const char *format, int quality, QByteArray *out,
                                   QString *error)
{
    out->clear();
    QBuffer buffer(out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (writer.write(image))
        return true;
    *error = writer.errorString();
    return false;
}

bool PageImageDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    requireOutputName(job.fileName);
    // Uses the same default resolution as pageImage below, so the size checked is the size
    // painted.
    requirePageImageSize(*report);
    StagedFiles files;
    // Only one page's image is held at a time. A report without pages stages nothing and still
    // returns true.
    for (int page = 0; page < report->pageCount(); ++page) {
        const QString target = pageFileName(job.fileName, page + 1);
        QByteArray bytes;
        QString error;
        if (!encode(pageImage(*report, page), &bytes, &error))
            throw outputError(target, error);
        files.add(target, bytes);
    }
    files.commit();
    return true;
}

}  // namespace omreport

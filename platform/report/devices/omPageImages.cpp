#include "platform/report/devices/omPageImages.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/layout/omPagePainter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace omreport {

QImage pageImage(const RenderedReport &report, int page, int dotsPerInch)
{
    const auto pixels = [dotsPerInch](int micrometres) {
        return qMax(1, int(std::lround(micrometres * double(dotsPerInch) / 25400.0)));
    };
    QImage image(pixels(report.page.pageWidth()), pixels(report.page.pageHeight()), QImage::Format_RGB32);
    image.fill(Qt::white);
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
    StagedFiles files;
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

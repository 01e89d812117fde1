#include "platform/report/devices/omTextFileDevice.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/devices/omPagePictures.h"
#include "platform/report/devices/omTextGrid.h"

namespace omreport {

QString reportText(const RenderedReport &report)
{
    QString text;
    for (int page = 0; page < report.pageCount(); ++page) {
        if (page > 0)
            text += QLatin1Char('\f');
        // A text holds no pictures: a line in each one's place says so, on
        // the line of the text a small picture stands among.
        std::vector<PageText> texts = pageTexts(report, page);
        for (const PagePicture &picture : pagePictures(report, page)) {
            QRect place = picture.rect;
            place.setTop(qMax(place.top(), place.bottom() - int(kGridRowHeight)));
            texts.push_back({place, place, pictureLeftOutText(), -1, QColor(Qt::black), Alignment::Left});
        }
        text += textGridPage(texts);
    }
    return text;
}

bool TextFileDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    writeOutputFile(job.fileName, reportText(*report).toUtf8());
    return true;
}

}  // namespace omreport

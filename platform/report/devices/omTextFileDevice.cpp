#include "platform/report/devices/omTextFileDevice.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/devices/omTextGrid.h"

namespace omreport {

QString reportText(const RenderedReport &report)
{
    QString text;
    for (int page = 0; page < report.pageCount(); ++page) {
        if (page > 0)
            text += QLatin1Char('\f');
        text += textGridPage(pageTexts(report, page));
    }
    return text;
}

bool TextFileDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    writeOutputFile(job.fileName, reportText(*report).toUtf8());
    return true;
}

}  // namespace omreport

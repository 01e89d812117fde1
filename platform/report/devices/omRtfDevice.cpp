/*
 * Builds the whole document in memory and then writes it to the job's file in one call. A page
 * goes to the writer in three rounds: lines and shapes from the display list, then pictures, then
 * texts, with a page break ahead of every page but the first.
 */
#include "platform/report/devices/omRtfDevice.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/devices/omPagePictures.h"
#include "platform/report/devices/omRtfWriter.h"

namespace omreport {

QByteArray rtfDocument(const RenderedReport &report)
{
    RtfWriter rtf(report.page.pageWidth(), report.page.pageHeight());
    for (int page = 0; page < report.pageCount(); ++page) {
        if (page > 0)
            rtf.newPage();
        for (const DisplayItem &item : report.pages[size_t(page)].items) {
            switch (item.kind) {
            case ItemKind::Fill: rtf.addShape(item.rect, ShapeKind::Rectangle, QColor(), 0, item.color); break;
            case ItemKind::Frame: rtf.addShape(item.rect, item.shape, item.color, item.penWidth, item.fill); break;
            case ItemKind::Line:
                // The end is computed from width and height because QRect::bottomRight() lies one
                // unit short of them.
                rtf.addLine(item.rect.topLeft(), item.rect.topLeft() + QPoint(item.rect.width(), item.rect.height()),
                            item.color, item.penWidth);
                break;
            default: break;
            }
        }
        for (const PagePicture &picture : pagePictures(report, page)) {
            const PictureFile file = pictureFile(report, picture);
            // A picture that cannot be read leaves its place empty, and the rest of the page still
            // goes out.
            if (!file.bytes.isEmpty())
                rtf.addPicture(picture.rect, file.bytes, file.format, file.pixels);
        }
        for (const PageText &text : pageTexts(report, page))
            rtf.addText(text.box, text.text, textStyle(report, text), text.alignment);
    }
    return rtf.finish();
}

bool RtfDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    writeOutputFile(job.fileName, rtfDocument(*report));
    return true;
}

}  // namespace omreport

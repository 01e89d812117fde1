#pragma once
// The pictures a page shows, for the devices that write files rather than
// paint (word processing, web page, spreadsheet and plain text files): the
// report's picture objects and the pictures its rich texts hold, each where
// it prints; and a picture as bytes such a file holds, at the size it
// prints.
#include "platform/report/layout/omRenderedReport.h"

#include <QByteArray>
#include <QRect>
#include <QSize>

#include <vector>

namespace omreport {

struct PagePicture {
    QRect rect;  // µm on the page
    // Where its bytes are: the report's picture `resource`, or the address
    // of a picture of a rich text (a data: address holds the picture).
    int resource = -1;
    QString address;
};

// In display-list order; a rich text's pictures with the part of it the
// page shows. A picture a note only links to is none.
std::vector<PagePicture> pagePictures(const RenderedReport &report, int page);

// A picture encoded as a file holds it: JPEG where it came as one, else PNG,
// no larger in pixels than it prints at 150 dots an inch (nor than it is),
// at 96 dots an inch. Empty bytes for one that cannot be read.
struct PictureFile {
    QByteArray bytes;
    QByteArray format;  // "png" or "jpeg"
    QSize pixels;
};
PictureFile pictureFile(const RenderedReport &report, const PagePicture &picture);

// The text the plain text file gives in a picture's place.
QString pictureLeftOutText();

}  // namespace omreport

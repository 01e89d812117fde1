#pragma once
// The pictures of a rich text as the report prints them: only those a note
// holds itself (data: addresses), each no larger than the column is wide and
// a page is high, and a picture too large to read said so in its place.
#include <QByteArray>
#include <QSizeF>
#include <QString>

class QTextDocument;

namespace omreport {

// The bytes of a data: address (percent or base64 encoded); empty for any
// other address.
QByteArray embeddedPictureBytes(const QString &address);

// The largest size a picture of the rich text prints at, in pixels of the
// screen resolution; 0 in a direction that is not bounded.
struct PictureBounds {
    double width = 0;
    double height = 0;
};

// Gives every picture of the document a width and a height of its own (in
// pixels of the screen resolution), so that laying the document out needs
// none of them read: a picture with none is as large as it is, one with one
// of the two keeps its proportions, and one larger than `bounds` is scaled
// down to fit them, and starts a line of its own when it is wider than half
// the column. A picture too large to read is replaced by a text
// saying so (and logged), and so is every picture the text holds beyond
// omhtml::kMaxPictures; one that is no picture at all stays blank, in the
// size its format asks for (within the bounds too).
void fitPictures(QTextDocument &document, PictureBounds bounds);

}  // namespace omreport

#pragma once
// Rich Text Format written from positioned pieces: every text in a frame at
// its place on the page, lines and shapes as drawing shapes, pictures as
// PNG or JPEG, a page break between pages. Fonts and colours go into the document's
// tables; characters beyond ASCII are written as Unicode escapes, so any
// text survives whatever code page the reader assumes.
#include "platform/report/layout/omPageTexts.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QRect>
#include <QStringList>

namespace omreport {

class RtfWriter {
public:
    // The paper in µm.
    RtfWriter(int pageWidth, int pageHeight);

    // A line of text in the box it is aligned in.
    void addText(const QRect &box, const QString &text, const TextStyle &style, Alignment alignment);
    void addLine(const QPoint &from, const QPoint &to, const QColor &color, int penWidth);
    // A shape with an outline (invalid colour or no width: none) and a fill
    // (invalid colour: none).
    void addShape(const QRect &rect, ShapeKind shape, const QColor &pen, int penWidth, const QColor &fill);
    // A picture encoded as PNG ("png") or JPEG ("jpeg"), of `pixels`.
    void addPicture(const QRect &rect, const QByteArray &encoded, const QByteArray &format, const QSize &pixels);
    // Ends the page; what follows goes on the next one.
    void newPage();

    // Ends the last page and gives the whole document.
    QByteArray finish();

private:
    int fontIndex(const QString &family);
    int colourIndex(const QColor &colour);
    void flushPage();

    int m_pageWidth;
    int m_pageHeight;
    QStringList m_fonts;
    QList<QRgb> m_colours;
    QByteArray m_body;
    QByteArray m_shapes;  // the drawing shapes of the current page
    QByteArray m_frames;  // the frames of the current page
    int m_page = 0;
    int m_shapeCount = 0;
};

// Text as RTF: backslash and braces escaped, tabs and line breaks as
// control words, every character beyond ASCII as {\uN?} (UTF-16 units).
QByteArray rtfText(const QString &text);

}  // namespace omreport

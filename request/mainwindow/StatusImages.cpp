/*
 * Paints the status pictures with QPainter and hands them out by image index, and fills the status
 * box with them. StatusImage chooses the drawing, paintIcon supplies the canvas, and disc puts a
 * coloured circle under the white mark. Nothing is cached, so each call paints a new icon.
 * StatusImageBox takes its rows from kStatusListItems and turns away keys and wheel, which leaves
 * its value to the program.
 */
#include "request/mainwindow/StatusImages.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

constexpr int kSize = 16;  // design size; drawn at twice the pixels

using Glyph = std::function<void(QPainter &)>;

// Glyphs draw in 16 by 16 units on a 32 by 32 pixel canvas, so the point (8, 8) lands on pixel
// (16, 16).
QIcon paintIcon(const Glyph &glyph)
{
    QPixmap pixmap(kSize * 2, kSize * 2);
    // Has to precede the painter, which takes its scale from the pixmap when it begins.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    glyph(p);
    // Painting must be over before the icon takes its copy of the pixmap.
    p.end();
    return QIcon(pixmap);
}

QPen whitePen(qreal width)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A coloured disc with a white mark on it.
QIcon disc(const QColor &colour, const Glyph &mark)
{
    // Capturing by reference holds because paintIcon runs the glyph before it returns.
    return paintIcon([&](QPainter &p) {
        p.setPen(QPen(colour.darker(130), 1));
        p.setBrush(colour);
        // The circle spans 1.5 to 14.5; half of the 1-unit outline lies outside it, so the paint
        // ends at 1 and 15 and is not cut off at the edge.
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        // Keeps line marks from being filled with the disc colour. The dark outline pen is still
        // set here, so each mark must choose its own pen, and a brush if it has areas to fill.
        p.setBrush(Qt::NoBrush);
        mark(p);
    });
}

QIcon drafts()
{
    return paintIcon([](QPainter &p) {
        QPainterPath page;
        page.moveTo(3.5, 1.5);
        page.lineTo(10, 1.5);
        page.lineTo(12.5, 4);
        page.lineTo(12.5, 14.5);
        page.lineTo(3.5, 14.5);
        page.closeSubpath();
        p.setPen(QPen(QColor(0x6b, 0x70, 0x78), 1));
        p.setBrush(QColor(0xf4, 0xf5, 0xf7));
        p.drawPath(page);
        p.setPen(QPen(QColor(0x8a, 0x8f, 0x98), 1));
        for (const qreal y : {5.5, 8.0, 10.5})
            p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    });
}

QIcon replies()
{
    return paintIcon([](QPainter &p) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(1.5, 2.5, 13, 8.5), 2.5, 2.5);
        QPainterPath tail;
        tail.moveTo(4.5, 10.5);
        tail.lineTo(4, 14);
        tail.lineTo(8, 10.5);
        tail.closeSubpath();
        const QColor blue(0x1e, 0x6f, 0xd9);
        p.setPen(QPen(blue.darker(130), 1));
        p.setBrush(blue);
        // The tail starts at 10.5, inside the bubble that ends at 11; uniting the two gives one
        // outline with no line across the joint.
        p.drawPath(bubble.united(tail));
        p.setPen(whitePen(1.2));
        p.drawLine(QPointF(4.5, 5.5), QPointF(11.5, 5.5));
        p.drawLine(QPointF(4.5, 8), QPointF(9.5, 8));
    });
}

QIcon all()
{
    return paintIcon([](QPainter &p) {
        const QColor colours[] = {QColor(0x1e, 0x6f, 0xd9), QColor(0x2e, 0x9e, 0x44), QColor(0xe8, 0x89, 0x1c)};
        for (int i = 0; i < 3; ++i) {
            // Rows start at 2, 6.5 and 11. Each bar is centred on its dot: 0.75 plus half of 2
            // equals half of 3.5.
            const qreal y = 2 + i * 4.5;
            p.setPen(Qt::NoPen);
            p.setBrush(colours[i]);
            p.drawEllipse(QRectF(1.5, y, 3.5, 3.5));
            p.setBrush(QColor(0x6b, 0x70, 0x78));
            p.drawRoundedRect(QRectF(6.5, y + 0.75, 8, 2), 1, 1);
        }
    });
}

}  // namespace

QIcon StatusImage(int index)
{
    switch (index) {
    case 0: return drafts();
    case 1:  // on its way: an arrow
        return disc(QColor(0x1e, 0x6f, 0xd9), [](QPainter &p) {
            QPainterPath arrow;
            arrow.moveTo(6.5, 4.5);
            arrow.lineTo(11, 8);
            arrow.lineTo(6.5, 11.5);
            arrow.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(arrow);
        });
    case 2:  // looked at: an eye
        return disc(QColor(0x0f, 0x9d, 0x9a), [](QPainter &p) {
            QPainterPath eye;
            eye.moveTo(3.5, 8);
            // A quadratic curve reaches only halfway to its control point, so controls at 3 and 13
            // give an eye from 5.5 to 10.5.
            eye.quadTo(8, 3, 12.5, 8);
            eye.quadTo(8, 13, 3.5, 8);
            p.setPen(whitePen(1.2));
            p.drawPath(eye);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
        });
    case 3:  // someone has it: a person
        return disc(QColor(0xe8, 0x89, 0x1c), [](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(8, 6), 2.2, 2.2);
            QPainterPath shoulders;
            shoulders.moveTo(4, 12.5);
            shoulders.quadTo(8, 6.5, 12, 12.5);
            shoulders.closeSubpath();
            p.drawPath(shoulders);
        });
    case 4:  // done: a tick
        return disc(QColor(0x2e, 0x9e, 0x44), [](QPainter &p) {
            p.setPen(whitePen(1.8));
            p.drawPolyline(QPolygonF({QPointF(4.8, 8.3), QPointF(7.2, 10.6), QPointF(11.3, 5.6)}));
        });
    case 5:  // not solved: an exclamation mark
        return disc(QColor(0xd4, 0x9b, 0x14), [](QPainter &p) {
            p.setPen(whitePen(1.8));
            p.drawLine(QPointF(8, 4.5), QPointF(8, 8.8));
            // The round cap of the pen turns this single point into a dot 1.8 units across.
            p.drawPoint(QPointF(8, 11.4));
        });
    case 6:  // stopped: a cross
        return disc(QColor(0xcc, 0x33, 0x33), [](QPainter &p) {
            p.setPen(whitePen(1.8));
            p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
            p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        });
    case 12: return replies();
    case 14: return all();
    // Indexes in the gaps, 7 to 11 and 13, end here as well as those out of range.
    default: return {};
    }
}

StatusImageBox::StatusImageBox(QWidget *parent) : QComboBox(parent)
{
    // Eight rows remain, in table order. A row number is not always the image index: "Canceled" is
    // row 7 but uses picture 6.
    for (const auto &[caption, image] : kStatusListItems)
        if (image != 12 && image != 14)  // "All" and "Replies" are no statuses
            addItem(StatusImage(image), caption);
    // Adding the first item to an empty combo box selects it, so this has to follow the loop; the
    // box then shows no status until one is set.
    setCurrentIndex(-1);
    setFocusPolicy(Qt::NoFocus);
}

void StatusImageBox::keyPressEvent(QKeyEvent *event)
{
    // Ignoring the event, rather than swallowing it, passes it on to the parent widget.
    event->ignore();
}

void StatusImageBox::wheelEvent(QWheelEvent *event)
{
    // The parent gets the wheel, so a scrolling page around the box can still move while the
    // pointer is over it.
    event->ignore();
}

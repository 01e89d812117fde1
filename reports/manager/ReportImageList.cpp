/*
 * Paints three small icons in code, so no image files are needed. drawn() prepares a transparent
 * pixmap and a shared pen, then hands the painter to one of the drawing functions; ImageList1()
 * keeps the results in a list whose order callers index by.
 */
#include "reports/manager/ReportImageList.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <functional>

namespace {

constexpr int kSize = 32;

QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x40, 0x60), 1.5));
    draw(p);
    return QIcon(pixmap);
}

// A table of rows and columns.
void dataTable(QPainter &p)
{
    p.setBrush(QColor(0xE8, 0xF0, 0xE0));
    p.drawRect(QRectF(4.5, 6.5, 23, 19));
    // The header band fills the inside of the frame from y 7 to 11, which is why the column lines
    // below start at 11.
    p.fillRect(QRectF(5, 7, 22, 4), QColor(0x4C, 0x8C, 0x3C));
    for (qreal y : {15.0, 20.0})
        p.drawLine(QPointF(4.5, y), QPointF(27.5, y));
    for (qreal x : {12.0, 19.5})
        p.drawLine(QPointF(x, 11), QPointF(x, 25.5));
}

// A page of text with its corner turned down.
void documentPage(QPainter &p)
{
    const QPolygonF page{{7.5, 3.5}, {20.5, 3.5}, {25.5, 8.5}, {25.5, 28.5}, {7.5, 28.5}};
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.drawPolyline(QPolygonF{{20.5, 3.5}, {20.5, 8.5}, {25.5, 8.5}});
    p.setPen(QPen(QColor(0x2F, 0x6F, 0xB0), 1.5));
    for (qreal y : {13.0, 17.0, 21.0, 25.0})
        p.drawLine(QPointF(10.5, y), QPointF(22.5, y));
}

// An envelope.
void envelope(QPainter &p)
{
    p.setBrush(QColor(0xFF, 0xF4, 0xD0));
    p.drawRect(QRectF(3.5, 8.5, 25, 16));
    p.drawPolyline(QPolygonF{{3.5, 8.5}, {16, 18}, {28.5, 8.5}});
}

}  // namespace

const QList<QIcon> &ImageList1()
{
    // Built on the first call, which must come after the QGuiApplication exists, because QPixmap
    // needs it.
    static const QList<QIcon> images{drawn(dataTable), drawn(documentPage), drawn(envelope)};
    return images;
}

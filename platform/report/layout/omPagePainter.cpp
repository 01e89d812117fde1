#include "platform/report/layout/omPagePainter.h"

#include "platform/report/layout/omPageTexts.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace omreport {

namespace {

QPen penOf(const DisplayItem &item)
{
    if (item.penWidth <= 0 || !item.color.isValid())
        return Qt::NoPen;
    QPen pen(item.color);
    pen.setWidth(item.penWidth);
    return pen;
}

void paintText(QPainter &p, const RenderedReport &report, const DisplayItem &item, const QString &text, int left)
{
    p.setFont(report.fonts.font(item.font));
    p.setPen(item.color);
    p.drawText(QPointF(left, item.baseline), text);
}

void paintPageVariable(QPainter &p, const RenderedReport &report, const DisplayItem &item, int page)
{
    const PageText placed = placedPageVariable(report, item, page);
    DisplayItem line = item;
    line.baseline = item.rect.top() + int(std::lround(report.fonts.ascent(item.font)));
    paintText(p, report, line, placed.text, placed.rect.left());
}

void paintRichSlice(QPainter &p, const RenderedReport &report, const DisplayItem &item)
{
    p.save();
    p.translate(item.rect.left(), item.rect.top() - item.sliceTop);
    report.richText(item.resource)->draw(p, item.sliceTop, item.sliceTop + item.rect.height(),
                                         item.color.isValid() ? item.color : QColor(Qt::black));
    p.restore();
}

}  // namespace

void useMicrometres(QPainter &painter, double dotsPerInch)
{
    const double scale = dotsPerInch / 25400.0;
    painter.scale(scale, scale);
}

void paintPage(QPainter &p, const RenderedReport &report, int page)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const DisplayItem &item : report.pages[size_t(page)].items) {
        switch (item.kind) {
        case ItemKind::Text:
            paintText(p, report, item, item.text, item.rect.left());
            break;
        case ItemKind::Fill:
            p.fillRect(item.rect, item.color);
            break;
        case ItemKind::Frame:
            p.setPen(penOf(item));
            p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.shape == ShapeKind::Ellipse)
                p.drawEllipse(item.rect);
            else if (item.shape == ShapeKind::RoundRect)
                p.drawRoundedRect(item.rect, 10, 10, Qt::RelativeSize);
            else
                p.drawRect(item.rect);
            break;
        case ItemKind::Line:
            p.setPen(penOf(item));
            p.drawLine(item.rect.topLeft(), item.rect.topLeft() + QPoint(item.rect.width(), item.rect.height()));
            break;
        case ItemKind::Picture:
            if (const QImage *image = report.picture(item.resource))
                p.drawImage(QRectF(item.rect), *image);
            break;
        case ItemKind::RichSlice:
            paintRichSlice(p, report, item);
            break;
        case ItemKind::PageVariable:
            paintPageVariable(p, report, item, page);
            break;
        case ItemKind::RichLineText:
            break;
        }
    }
}

PagedPainting::PagedPainting(QPagedPaintDevice &device) : m_device(device)
{
    m_painter.begin(&device);
}

void PagedPainting::paint(const RenderedReport &report, int page)
{
    if (!m_first)
        m_device.newPage();
    m_first = false;
    m_painter.resetTransform();
    useMicrometres(m_painter, m_device.logicalDpiX());
    paintPage(m_painter, report, page);
}

bool paintPages(QPagedPaintDevice &device, const RenderedReport &report, int first, int last)
{
    PagedPainting painting(device);
    if (!painting.isActive())
        return false;
    for (int page = first; page <= last; ++page)
        painting.paint(report, page);
    return painting.finish();
}

QPageLayout pageLayoutOf(const RenderedReport &report)
{
    const QPageSize size(QSizeF(report.page.pageWidth() / 1000.0, report.page.pageHeight() / 1000.0), QPageSize::Millimeter,
                         report.page.paperName, QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

}  // namespace omreport

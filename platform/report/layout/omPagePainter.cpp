#include "platform/report/layout/omPagePainter.h"

#include "platform/report/layout/omPageTexts.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>
#include <optional>

namespace omreport {

namespace {

// Paints a page's items in the dots of the device rather than in micrometres:
// the painter keeps what its transform does besides scaling, and lengths are
// scaled here, so texts are drawn with fonts sized for the device. (A font of
// thousands of pixels, scaled down by the painter, loads its glyphs again for
// every text drawn.) Rich text keeps the micrometres it was laid out in.
class DevicePage {
public:
    DevicePage(QPainter &painter, const RenderedReport &report, qreal dotsPerMicrometre)
        : p(painter), m_report(report), m_micrometres(painter.worldTransform()), m_scale(dotsPerMicrometre),
          m_dots(QTransform::fromScale(1 / m_scale, 1 / m_scale) * m_micrometres)
    {
        p.setWorldTransform(m_dots);
    }

    // An item with a clip (the part of its box or band it shows) is drawn
    // with the painter clipped to it.
    void paint(const DisplayItem &item, int page)
    {
        if (item.clip.isNull())
            paintWhole(item, page);
        else
            clipped(item.clip, [&] { paintWhole(item, page); });
    }

private:
    void paintWhole(const DisplayItem &item, int page)
    {
        switch (item.kind) {
        case ItemKind::Text: paintText(item.font, item.color, item.text, item.rect.left(), item.baseline); break;
        case ItemKind::Fill:
            drawInDots();
            p.fillRect(dots(item.rect), item.color);
            break;
        case ItemKind::Frame:
            setPen(item);
            p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            if (item.shape == ShapeKind::Ellipse)
                p.drawEllipse(dots(item.rect));
            else if (item.shape == ShapeKind::RoundRect)
                p.drawRoundedRect(dots(item.rect), 10, 10, Qt::RelativeSize);
            else
                p.drawRect(dots(item.rect));
            break;
        case ItemKind::Line:
            setPen(item);
            p.drawLine(dots(item.rect.topLeft()),
                       dots(item.rect.topLeft() + QPoint(item.rect.width(), item.rect.height())));
            break;
        case ItemKind::Picture:
            drawInDots();
            if (const QImage *image = m_report.picture(item.resource))
                p.drawImage(dots(item.rect), *image);
            break;
        case ItemKind::RichSlice: paintRichSlice(item); break;
        case ItemKind::PageVariable: paintPageVariable(item, page); break;
        case ItemKind::RichLineText: break;
        }
    }

    QRectF dots(const QRect &r) const
    {
        return QRectF(r.x() * m_scale, r.y() * m_scale, r.width() * m_scale, r.height() * m_scale);
    }
    QPointF dots(const QPoint &point) const { return QPointF(point) * m_scale; }

    // Shapes are drawn in dots; a text in the dots of its font's whole size.
    void drawInDots() { useTextScale(1); }
    void useTextScale(qreal scale)
    {
        if (scale == m_textScale)
            return;
        p.setWorldTransform(QTransform::fromScale(scale, scale) * m_dots);
        m_textScale = scale;
    }

    void setPen(const DisplayItem &item)
    {
        drawInDots();
        m_textInk = false;
        if (item.penWidth <= 0 || !item.color.isValid()) {
            p.setPen(Qt::NoPen);
            return;
        }
        QPen pen(item.color);
        pen.setWidthF(item.penWidth * m_scale);
        p.setPen(pen);
    }

    // The font and pen change only when the text before used others.
    void paintText(int font, const QColor &color, const QString &text, int left, int baseline)
    {
        if (size_t(font) >= m_fonts.size())
            m_fonts.resize(size_t(font) + 1);
        if (!m_fonts[size_t(font)])
            m_fonts[size_t(font)] = m_report.fonts.deviceFont(font, m_scale, p.device());
        const DeviceFont &deviceFont = *m_fonts[size_t(font)];
        if (font != m_font) {
            p.setFont(deviceFont.font);
            m_font = font;
        }
        if (!m_textInk || color != m_ink) {
            p.setPen(color);
            m_ink = color;
            m_textInk = true;
        }
        useTextScale(deviceFont.scale);
        const qreal fontDots = m_scale / deviceFont.scale;
        p.drawText(QPointF(left * fontDots, baseline * fontDots), text);
    }

    // Draws with the painter clipped to the rectangle, which leaves the
    // painter's state as it was before.
    template <class Draw>
    void clipped(const QRect &clip, const Draw &draw)
    {
        drawInDots();
        const int painterFont = m_font;
        const QColor ink = m_ink;
        const bool textInk = m_textInk;
        p.save();
        p.setClipRect(dots(clip), Qt::IntersectClip);
        draw();
        p.restore();
        m_font = painterFont;
        m_ink = ink;
        m_textInk = textInk;
        m_textScale = 1;
    }

    void paintPageVariable(const DisplayItem &item, int page)
    {
        const PageText placed = placedPageVariable(m_report, item, page);
        const int baseline = item.rect.top() + int(std::lround(m_report.fonts.ascent(item.font)));
        const auto draw = [&] { paintText(item.font, item.color, placed.text, placed.rect.left(), baseline); };
        if (placed.rect.height() > item.rect.height())
            clipped(item.rect, draw);
        else
            draw();
    }

    void paintRichSlice(const DisplayItem &item)
    {
        p.save();  // the painter's pen, font and transform come back after
        p.setWorldTransform(m_micrometres);
        p.translate(item.rect.left(), item.rect.top() - item.sliceTop);
        m_report.richText(item.resource)
            ->draw(p, item.sliceTop, item.sliceTop + item.rect.height(),
                   item.color.isValid() ? item.color : QColor(Qt::black));
        p.restore();
    }

    QPainter &p;
    const RenderedReport &m_report;
    const QTransform m_micrometres;
    const qreal m_scale;
    const QTransform m_dots;                         // the painter's transform in the device's dots
    qreal m_textScale = 1;                           // the painter's transform is m_dots scaled by this
    std::vector<std::optional<DeviceFont>> m_fonts;  // by the report's font id, made when first drawn
    int m_font = -1;                                 // the painter's font, -1: another
    QColor m_ink;
    bool m_textInk = false;  // the painter's pen is the plain pen of m_ink
};

}  // namespace

void useMicrometres(QPainter &painter, double dotsPerInch)
{
    const double scale = dotsPerInch / 25400.0;
    painter.scale(scale, scale);
}

void paintPage(QPainter &p, const RenderedReport &report, int page)
{
    // How many of the device's dots a micrometre covers (the mean of the two
    // directions where they differ).
    const qreal dotsPerMicrometre = std::sqrt(std::abs(p.worldTransform().determinant()));
    if (!(dotsPerMicrometre > 0))
        return;  // the page shrinks to nothing
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    DevicePage devicePage(p, report, dotsPerMicrometre);
    for (const DisplayItem &item : report.pages[size_t(page)].items)
        devicePage.paint(item, page);
    p.restore();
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
    const QPageSize size(QSizeF(report.page.pageWidth() / 1000.0, report.page.pageHeight() / 1000.0),
                         QPageSize::Millimeter, report.page.paperName, QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

}  // namespace omreport

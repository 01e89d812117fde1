/*
 * Shows one page of a report, scaled and scrolled. Report coordinates are in µm; scale() turns
 * them into pixels for painting, scroll ranges and highlights alike. pageImage() paints a page or
 * takes it from a small cache, and paintEvent() places that image at pageOrigin() and lays the
 * highlights over it. Whatever changes the report, zoom or window size must call
 * updateScrollBars(), as the ranges depend on the scale.
 */
#include "platform/report/view/omPreviewPageView.h"

#include "platform/report/layout/omPagePainter.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace omreport {

namespace {

constexpr int kGap = 12;               // grey border around the page, pixels
constexpr double kLine = 25400.0 / 6;  // a line of 12-point text, µm: the scroll step
constexpr size_t kCachedPages = 6;

}  // namespace

PreviewPageView::PreviewPageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void PreviewPageView::setReport(std::shared_ptr<const RenderedReport> report)
{
    m_report = std::move(report);
    // Cache entries are keyed by page and width, not by report, so images of the last report must
    // go.
    m_cache.clear();
    m_highlights.clear();
    m_page = 0;
    updateScrollBars();
    // Each report opens at the top left of its first page, wherever the last
    // one was read.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void PreviewPageView::setPage(int page)
{
    if (!m_report)
        return;
    const int bounded = qBound(0, page, m_report->pageCount() - 1);
    if (bounded == m_page)
        return;
    m_page = bounded;
    // Highlights belong to one page, so setHighlights() has to follow setPage(). Asking for the
    // page already shown returns earlier and keeps them.
    m_highlights.clear();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PreviewPageView::setZoom(ZoomMode mode, int percent)
{
    m_mode = mode;
    m_percent = qBound(10, percent, 800);
    updateScrollBars();
    viewport()->update();
}

int PreviewPageView::zoomPercent() const
{
    // Reverses the Percent case of scale(): at 96 dpi, 100 percent is 96/25400 pixels per µm,
    // which comes back as 100.
    return int(std::lround(scale() * 25400.0 / logicalDpiX() * 100));
}

void PreviewPageView::setHighlights(const std::vector<QRect> &rects, int current)
{
    m_highlights = rects;
    m_current = current;
    if (current >= 0 && current < int(rects.size())) {
        const double s = scale();
        const QRect r = rects[size_t(current)];
        const int top = int(r.top() * s) + kGap, bottom = int(r.bottom() * s) + kGap;
        QScrollBar *v = verticalScrollBar();
        // Scrolls only when the current highlight is not fully in view, and then puts it a third
        // of the way down: top 1500 in a view 600 high scrolls to 1300.
        if (top < v->value() || bottom > v->value() + viewport()->height())
            v->setValue(top - viewport()->height() / 3);
    }
    viewport()->update();
}

double PreviewPageView::scale() const
{
    if (!m_report)
        return 1.0;
    const double pageWidth = m_report->page.pageWidth(), pageHeight = m_report->page.pageHeight();
    // The floor of 50 pixels keeps the scale positive in a window smaller than its borders.
    const double availableWidth = qMax(50, viewport()->width() - 2 * kGap);
    const double availableHeight = qMax(50, viewport()->height() - 2 * kGap);
    switch (m_mode) {
    case ZoomMode::WholePage: return qMin(availableWidth / pageWidth, availableHeight / pageHeight);
    case ZoomMode::PageWidth: return availableWidth / pageWidth;
    case ZoomMode::Percent: return m_percent / 100.0 * logicalDpiX() / 25400.0;
    }
    return 1.0;
}

QImage PreviewPageView::pageImage(int page, double pixelsPerMicrometre)
{
    const int width = qMax(1, int(std::lround(m_report->page.pageWidth() * pixelsPerMicrometre)));
    // Scales that round to the same pixel width share one image. A hit moves to the front, so the
    // entry dropped from the back is the one unused for longest.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        if (it->page == page && it->width == width) {
            m_cache.splice(m_cache.begin(), m_cache, it);
            return m_cache.front().image;
        }
    const int height = qMax(1, int(std::lround(m_report->page.pageHeight() * pixelsPerMicrometre)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is shared with the cache.
        QPainter p(&image);
        p.scale(pixelsPerMicrometre, pixelsPerMicrometre);
        paintPage(p, *m_report, page);
    }
    m_cache.push_front({page, width, image});
    if (m_cache.size() > kCachedPages)
        m_cache.pop_back();
    return image;
}

QPoint PreviewPageView::pageOrigin() const
{
    const double s = scale();
    const int width = int(std::lround(m_report->page.pageWidth() * s));
    // A page narrower than the view is centred; otherwise it starts at the left border and follows
    // the scroll bar. The report is not checked here, so callers must have one.
    const int x = width + 2 * kGap < viewport()->width() ? (viewport()->width() - width) / 2
                                                         : kGap - horizontalScrollBar()->value();
    return QPoint(x, kGap - verticalScrollBar()->value());
}

void PreviewPageView::paintEvent(QPaintEvent *)
{
    if (!m_report || m_report->pageCount() == 0)
        return;
    QPainter p(viewport());
    const double s = scale();
    const QImage image = pageImage(m_page, s);
    const QPoint origin = pageOrigin();
    p.fillRect(QRect(origin + QPoint(3, 3), image.size()), QColor(0, 0, 0, 60));
    p.drawImage(origin, image);
    // Drawn over the image rather than into it, so new highlights leave the cached pages valid.
    for (size_t i = 0; i < m_highlights.size(); ++i) {
        const QRect &r = m_highlights[i];
        const QRectF shown(origin.x() + r.left() * s, origin.y() + r.top() * s, r.width() * s, r.height() * s);
        p.fillRect(shown, int(i) == m_current ? QColor(255, 140, 0, 110) : QColor(255, 230, 0, 90));
    }
}

void PreviewPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PreviewPageView::updateScrollBars()
{
    if (!m_report)
        return;
    const double s = scale();
    const int width = int(std::lround(m_report->page.pageWidth() * s)) + 2 * kGap;
    const int height = int(std::lround(m_report->page.pageHeight() * s)) + 2 * kGap;
    // About 16 pixels at 100 percent and 96 dpi, and at least 1 so that scrolling still moves at
    // tiny scales.
    const int line = qMax(1, int(std::lround(kLine * s)));
    horizontalScrollBar()->setRange(0, qMax(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(line);
    verticalScrollBar()->setRange(0, qMax(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(line);
}

}  // namespace omreport

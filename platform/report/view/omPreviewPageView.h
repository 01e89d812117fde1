#pragma once
// One page of a laid-out report on screen: painted from its display list
// into a small cache of page images, zoomed to the whole page, the page
// width or a percentage, with the found text highlighted on top. The wheel
// and the arrow keys scroll by lines of the page as shown.
#include "platform/report/layout/omRenderedReport.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <list>
#include <memory>

namespace omreport {

enum class ZoomMode { WholePage, PageWidth, Percent };

class PreviewPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PreviewPageView(QWidget *parent = nullptr);

    void setReport(std::shared_ptr<const RenderedReport> report);
    void setPage(int page);  // 0-based; kept within the report
    int page() const { return m_page; }
    void setZoom(ZoomMode mode, int percent = 100);
    ZoomMode zoomMode() const { return m_mode; }
    int zoomPercent() const;  // the size shown, as a percentage of the real size
    // Rectangles (µm) to mark on the current page; `current` is marked stronger.
    void setHighlights(const std::vector<QRect> &rects, int current);

    // The page as an image at the given scale (device pixels per µm), from
    // the cache when it was painted before.
    QImage pageImage(int page, double pixelsPerMicrometre);
    int cachedPages() const { return int(m_cache.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double scale() const;  // pixels per µm as shown
    QPoint pageOrigin() const;
    void updateScrollBars();

    struct Cached {
        int page;
        int width;
        QImage image;
    };
    std::shared_ptr<const RenderedReport> m_report;
    int m_page = 0;
    ZoomMode m_mode = ZoomMode::WholePage;
    int m_percent = 100;
    std::vector<QRect> m_highlights;
    int m_current = -1;
    std::list<Cached> m_cache;  // most recent first
};

}  // namespace omreport

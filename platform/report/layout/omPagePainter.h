#pragma once
// Paints a page of a laid-out report on any device: the caller's painter works
// in micrometres of the paper, the page is drawn in the device's own dots with
// fonts sized for it, and page variables get their text here.
#include "platform/report/layout/omRenderedReport.h"

#include <QPageLayout>
#include <QPainter>

class QPagedPaintDevice;

namespace omreport {

// Scales a painter from micrometres to a device of the given resolution.
void useMicrometres(QPainter &painter, double dotsPerInch);

// Paints page `page` (0-based); the painter must already work in micrometres
// and is left as it was.
void paintPage(QPainter &painter, const RenderedReport &report, int page);

// Paints pages first .. last (0-based) on a paged device at its resolution,
// one page each; false when the device cannot be painted on.
bool paintPages(QPagedPaintDevice &device, const RenderedReport &report, int first, int last);

// Paints pages on a paged device one after another as they come, each on a
// sheet of its own.
class PagedPainting {
public:
    explicit PagedPainting(QPagedPaintDevice &device);
    // False when the device cannot be painted on.
    bool isActive() const { return m_painter.isActive(); }
    void paint(const RenderedReport &report, int page);
    // False when the device failed.
    bool finish() { return m_painter.end(); }

private:
    QPagedPaintDevice &m_device;
    QPainter m_painter;
    bool m_first = true;
};

// The paper of a report as a page layout without margins (the report draws
// its own margins).
QPageLayout pageLayoutOf(const RenderedReport &report);

}  // namespace omreport

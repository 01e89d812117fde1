#pragma once
// Paints a page of a laid-out report on any device: the caller's painter works
// in micrometres of the paper, the page is drawn in the device's own dots with
// fonts sized for it, and page variables get their text here.
#include "platform/report/layout/omRenderedReport.h"

#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;

namespace omreport {

// Scales a painter from micrometres to a device of the given resolution.
void useMicrometres(QPainter &painter, double dotsPerInch);

// Paints page `page` (0-based); the painter must already work in micrometres
// and is left as it was.
void paintPage(QPainter &painter, const RenderedReport &report, int page);

// Paints pages first .. last (0-based) on a paged device at its resolution,
// one page each; false when the device cannot be painted on.
bool paintPages(QPagedPaintDevice &device, const RenderedReport &report, int first, int last);

// The paper of a report as a page layout without margins (the report draws
// its own margins).
QPageLayout pageLayoutOf(const RenderedReport &report);

}  // namespace omreport

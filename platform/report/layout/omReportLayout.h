#pragma once
// The one pass that lays a report out: the detail band once per row of the
// main pipeline (across the page in label columns when it has them), group
// headers and footers where the break field changes, totals, title and
// summary, and page headers and footers on every page. Stretching content
// is cut across pages at line boundaries; page numbers are left to paint
// time, so no second pass over the data is needed.
#include "platform/report/data/omPipeline.h"
#include "platform/report/layout/omBandLayout.h"

#include <functional>
#include <memory>

namespace omreport {

// The template's parameters act as follows: "ppSkip" is the label position
// (1 for the first) that a label report starts at; a position beyond the
// first page starts at the page's last label, so the skipped positions
// never fill pages of their own.
std::unique_ptr<RenderedReport> layoutReport(const ReportTemplate &report, const Pipelines &pipelines,
                                             const LayoutOptions &options);

// Is handed each page (0-based) as soon as it is complete, with the report
// laid out so far (its fonts and resources).
using PageSink = std::function<void(const RenderedReport &report, int page)>;

// The same layout, each page handed to onPage and then let go, so that only
// the page being made is held: the report returned has its page count and
// outline but no page contents. options.pageCount gives the page variables
// the count of an earlier run before the last page is reached.
std::unique_ptr<RenderedReport> layoutReport(const ReportTemplate &report, const Pipelines &pipelines,
                                             const LayoutOptions &options, const PageSink &onPage);

// The label positions of one page of a label report (one whose detail band
// prints in columns): the columns times the rows that fit between the page
// header and the page footer of the first page. 0 for any other report.
int labelPositionsPerPage(const ReportTemplate &report);

}  // namespace omreport

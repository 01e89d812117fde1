#pragma once
// The practical floor for printing "Requests List": the same rows laid out
// and painted by a small hand-written QPainter report, with the shipped
// template's bands and sizes written into the code (the title, the column
// captions on every page, the columns with each request's notes wrapped
// under them, a group a status with its count, the total, and a footer with
// "Page n of m"). It measures text with the fonts the engine uses, lays the
// pages out in one pass, so that the page count is known, and paints them in
// a second onto a PDF of the engine's resolution, written whole.
#include <QDateTime>
#include <QString>

namespace omreport {
class Pipeline;
}

namespace ombench {

struct PaintedReport {
    double ms = 0;  // from the rows read to the file written
    int pages = 0;
};

// rows holds the columns of "Requests List", ordered by status.
PaintedReport paintRequestsList(const omreport::Pipeline &rows, const QString &companyName, const QDateTime &printedAt,
                                const QString &pdf);

}  // namespace ombench

/*
 * Turns the positioned texts of a laid-out report into the rows and columns of a sheet. The pages
 * are stacked into one tall strip, and PositionRuns groups the tops into rows and the lefts into
 * columns. Cells are then sorted, merged where several texts meet, and only at the end converted
 * to numbers or dates by cellValue().
 */
#include "platform/report/omSheetLayout.h"

#include "platform/report/omPositionRuns.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace omreport {

namespace {

constexpr int kSameEdge = 1000;   // µm

}  // namespace

QVariant cellValue(const QString &text)
{
    // Numbers such as 1,234.50 and -.5 match. Texts such as 007 or 1,23 do not and stay text, so
    // codes keep their leading zeros.
    static const QRegularExpression number(QStringLiteral(R"(^-?(0|[1-9]\d{0,2}(,\d{3})+|[1-9]\d*)(\.\d+)?$|^-?0?\.\d+$)"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return text;
    if (number.match(t).hasMatch())
        return QLocale::c().toDouble(QString(t).remove(QLatin1Char(',')));
    // The length is tested first so that at(2) and at(5) stay within the text.
    const bool datelike = t.size() >= 10 && t.at(2) == QLatin1Char('/') && t.at(5) == QLatin1Char('/');
    if (!datelike)
        return text;
    if (t.size() == 10) {
        const QDate date = QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
        return date.isValid() ? QVariant(date) : QVariant(text);
    }
    const QDateTime at = QDateTime::fromString(t, QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
    return at.isValid() ? QVariant(at) : QVariant(text);
}

SheetLayout sheetLayout(const RenderedReport &report)
{
    struct Placed {
        int top;
        int left;
        PageText text;
    };
    std::vector<Placed> placed;
    std::vector<int> tops, lefts;
    int right = 0;
    const int pageHeight = report.page.pageHeight();
    for (int page = 0; page < report.pageCount(); ++page) {
        for (PageText &t : pageTexts(report, page)) {
            if (t.text.trimmed().isEmpty())
                continue;
            // With pages 297000 high, a text 20000 down the second page lies at 317000.
            const int top = page * pageHeight + t.box.top();
            tops.push_back(top);
            lefts.push_back(t.box.left());
            right = qMax(right, t.box.left() + t.box.width());
            // The box is read before t is moved, as braces evaluate left to right.
            placed.push_back({top, t.box.left(), std::move(t)});
        }
    }
    const PositionRuns rows(std::move(tops), kSameEdge);
    const PositionRuns columns(std::move(lefts), kSameEdge);

    SheetLayout sheet;
    sheet.rowCount = rows.count();
    // The last column has no successor and ends at the rightmost text edge: starts 0 and 30000
    // with right 80000 give widths 30000 and 50000.
    for (int c = 0; c < columns.count(); ++c)
        sheet.columnWidths.push_back((c + 1 < columns.count() ? columns.start(c + 1) : right) - columns.start(c));
    for (const Placed &p : placed) {
        SheetCell cell;
        cell.row = rows.indexOf(p.top);
        cell.column = columns.indexOf(p.left);
        cell.value = p.text.text;
        cell.style = textStyle(report, p.text);
        cell.alignment = p.text.alignment;
        sheet.cells.push_back(std::move(cell));
    }
    // Merging compares neighbours only, so the texts of one cell must be adjacent; the stable sort
    // keeps their order.
    std::stable_sort(sheet.cells.begin(), sheet.cells.end(), [](const SheetCell &a, const SheetCell &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    // Texts that fall into one cell share it, in reading order.
    std::vector<SheetCell> merged;
    for (SheetCell &cell : sheet.cells) {
        if (!merged.empty() && merged.back().row == cell.row && merged.back().column == cell.column)
            merged.back().value = merged.back().value.toString() + QLatin1Char(' ') + cell.value.toString();
        else
            merged.push_back(std::move(cell));
    }
    // Converted after merging, as 12 and kg in one cell must give the text 12 kg.
    for (SheetCell &cell : merged)
        cell.value = cellValue(cell.value.toString());
    sheet.cells = std::move(merged);
    return sheet;
}

}  // namespace omreport

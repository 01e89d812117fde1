#pragma once
// A laid-out report as a spreadsheet: the distinct left edges of its texts'
// boxes become columns and their distinct tops rows (edges within a
// millimetre count as one), page after page down one sheet. A text that
// reads as a number or a date becomes one. The text of a row of its own (a
// title, a heading) spans the columns its box covers, so that it shows
// across the report as it was aligned there. A picture starts a row of its
// own, in the column its left edge is in, and takes as many rows of the
// sheet's usual height as it is tall: the rows below it move down.
#include "platform/report/layout/omPageTexts.h"

#include <QVariant>

#include <vector>

namespace omreport {

// How a cell's text looks, and where it stands in the cell.
struct CellStyle {
    TextStyle text;
    Alignment alignment = Alignment::Left;
    bool operator==(const CellStyle &) const = default;
};

struct SheetCell {
    int row = 0;
    int column = 0;
    int lastColumn = 0;  // the last column the cell spans (merged), its own when one
    QVariant value;  // a double, QDate, QDateTime or QString
    int style = 0;   // in SheetLayout::styles
};

// A picture of the sheet: the picture `index` of pagePictures(report, page)
// (devices/omPagePictures.h), anchored at its cell `left` µm into its column.
struct SheetPicture {
    int page = 0;
    int index = 0;
    int row = 0;
    int column = 0;
    int left = 0;
};

struct SheetLayout {
    std::vector<SheetCell> cells;   // by row, then column
    std::vector<CellStyle> styles;  // each distinct look once
    std::vector<int> columnWidths;  // µm, one a column
    std::vector<SheetPicture> pictures;
    int rowCount = 0;
};

// Worked out once per rendered report and kept with it.
const SheetLayout &sheetLayout(const RenderedReport &report);

// The value a printed text stands for: a number ("1,234.50", "-7"), a date
// ("03/14/2024") or date and time ("03/14/2024 2:05:00 PM") as the report
// prints them; any other text (a number with leading zeros too) as it is.
QVariant cellValue(const QString &text);

}  // namespace omreport

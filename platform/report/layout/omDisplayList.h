#pragma once
// What a page shows, laid out once: text lines already broken and placed,
// rectangles, lines, pictures, slices of rich text, and placeholders for the
// page variables that are filled in when the page is painted. Positions are
// micrometres from the top-left corner of the paper.
#include "platform/report/model/omReportModel.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <vector>

namespace omreport {

enum class ItemKind {
    Text,          // one line: text, font, baseline; rect is the line's box
    Fill,          // a filled rectangle (a background)
    Frame,         // a shape: rect, pen, optional fill; shape tells which
    Line,          // from rect.topLeft() to rect.topLeft() + (width, height)
    Picture,       // the picture resource, drawn into rect
    RichSlice,     // rows sliceTop .. sliceTop + rect height of a rich text resource
    RichLineText,  // the plain text of one line of rich text (for search and text output); not painted
    PageVariable,  // page number, page count or "Page n of m", set when painted
};

struct DisplayItem {
    ItemKind kind = ItemKind::Text;
    QRect rect;
    QRect box;  // Text: the box of the object the line is aligned in
    // The part of the page an item shows in, where it runs past its
    // object's box (a text line) or its band (any item); null when it shows
    // whole. Painted devices cut the item there; the text devices, which
    // cannot cut a line, keep a line cut below only when it is the first of
    // its box.
    QRect clip;
    QString text;
    int font = -1;     // Text, PageVariable
    int baseline = 0;  // Text: y of the baseline
    QColor color;      // Text: colour; Frame and Line: pen colour; Fill: colour
    QColor fill;       // Frame: brush (invalid: none)
    int penWidth = 0;  // Frame, Line
    ShapeKind shape = ShapeKind::Rectangle;
    int resource = -1;                      // Picture, RichSlice
    int sliceTop = 0;                       // RichSlice
    Alignment alignment = Alignment::Left;  // PageVariable
    SystemVariable variable = SystemVariable::PageNofM;

    // What of rect shows on the page.
    QRect shown() const { return clip.isNull() ? rect : rect & clip; }
};

struct DisplayPage {
    std::vector<DisplayItem> items;
};

// A place in the report's outline: a group that starts on a page.
struct OutlineEntry {
    QString text;
    int page = 0;   // 0-based
    int level = 0;  // 0: the outermost group
};

// The text a page variable shows on a page (1-based number, page count).
QString pageVariableText(SystemVariable variable, int pageNumber, int pageCount);

}  // namespace omreport

#pragma once
// The texts a page shows, for the devices that write text rather than paint
// (spreadsheet, word processing, web page and plain text files): text lines,
// the lines of rich text (without the pictures they hold, which those
// devices place of their own: devices/omPagePictures.h), and the page
// variables with their text for the page, each with its box and look.
#include "platform/report/layout/omRenderedReport.h"

#include <vector>

namespace omreport {

struct PageText {
    QRect rect;  // the line's box in µm; the text starts at its left edge
    QRect box;   // the box it is aligned in (its object's; for other texts the line's box)
    QString text;
    int font = -1;  // -1: a line of rich text, which has no font of its own
    QColor color;
    Alignment alignment = Alignment::Left;  // in its box
};

// How a text looks, in the terms document formats use.
struct TextStyle {
    QString family;
    double points = 10;  // to half a point
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color;
    bool operator==(const TextStyle &) const = default;
};

// In display-list order.
std::vector<PageText> pageTexts(const RenderedReport &report, int page);

// A page variable's text on a page (0-based), placed in its box as aligned.
PageText placedPageVariable(const RenderedReport &report, const DisplayItem &item, int page);

TextStyle textStyle(const RenderedReport &report, const PageText &text);

}  // namespace omreport

#pragma once
// A page as plain text: its texts set on a grid of characters, ten to the
// inch across and six to the inch down, as a fixed-pitch printer would.
#include "platform/report/layout/omPageTexts.h"

namespace omreport {

inline constexpr double kGridColumnWidth = 25400.0 / 10;  // µm
inline constexpr double kGridRowHeight = 25400.0 / 6;     // µm

// The page's lines, each ended by CR LF, without trailing blanks. Texts
// whose tops lie within a millimetre share a line and lines keep their
// order; a text starts at the column its left edge falls on, or after the
// text before it, one blank apart. No text is ever cut: one wider than the
// room up to the next text moves the rest of its line right.
QString textGridPage(const std::vector<PageText> &texts);

}  // namespace omreport

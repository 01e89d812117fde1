#pragma once
// The number of a list item written as a list numbers its items: 12, l, L,
// xii, XII. Shared by the note reader's text and the marks print draws.
#include <QString>

namespace omhtml {

enum class ListNumbering { Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

// `number` from 1; Roman numerals up to 4999, "?" beyond (as Qt writes them).
QString listNumberText(int number, ListNumbering numbering);

}  // namespace omhtml

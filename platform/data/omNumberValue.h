#pragma once
// Which values are numbers: the one rule by which the filters and sort keys
// compare values as numbers, the report formats them with a number format
// and the workbooks store them as number cells.
#include <QVariant>

namespace omdata {

// True for a value of an integer or floating-point type (of any width,
// signed or not), by its type, never by its text. A truth value is not a
// number (it compares, prints and is stored as itself), nor is a character.
bool isNumber(const QVariant &v);

}  // namespace omdata

#pragma once
// The styles and numbers a note may give Qt: CSS declarations and HTML
// attribute values of a note, kept when the property is one a note uses and
// its value is well formed and within bounds. Numbers that are not finite
// are dropped; finite ones out of bounds are brought to the nearer bound.
#include <QString>

#include <initializer_list>
#include <optional>

namespace omhtml {

// Lengths are in the pixels of the screen the HTML was written for. A page
// is about 800 of them wide; spacing beyond a tenth of it, a table, column
// or picture beyond two and a half pages, or print beyond the notes
// editor's largest size is no note's.
constexpr double kMaxSpacing = 100;
constexpr double kMaxLength = 2000;
constexpr double kMaxFontPixels = 96;  // 72 pt
// A table's border, cell spacing and cell padding (its attributes) each
// take up to this much, so that a page keeps room for the cells' text.
constexpr int kMaxTableSpacing = 20;

// The declarations of a style attribute (or a style sheet's rule) that a
// note may use, bounded, as "name: value; ..."; empty when none is left.
// `changed` (when given) is set when a declaration was dropped or bounded.
QString boundedStyle(QStringView declarations, bool *changed = nullptr);

// Whether a value kept is the value given, but for letter case and blanks.
bool isSameValue(QStringView kept, QStringView given);

// A style sheet of the note's head: its rules for plain selectors, each with
// its bounded declarations; at-rules and other selectors are dropped.
QString boundedStyleSheet(QStringView sheet);

// A length attribute (width, height): pixels within [0, kMaxLength] or a
// percentage within [0, 100]; nothing when it is not a finite number.
std::optional<QString> boundedLengthAttribute(QStringView value);

// The width of a table or a cell: as a length attribute, but a width in
// pixels beyond kMaxFixedWidth (about a page) makes a table as wide as there
// is room for ("100%") and is dropped from a cell, so that no table reaches
// past the page and no cell pushes the others off it.
constexpr double kMaxFixedWidth = 800;
enum class WidthOf { Table, Cell };
std::optional<QString> boundedWidth(QStringView value, WidthOf of);

// A whole number attribute within [low, high]; nothing when it is not a
// finite number.
std::optional<int> boundedIntegerAttribute(QStringView value, int low, int high);

// A colour: #hex, a name, or rgb()/rgba() of bounded numbers; nothing else.
std::optional<QString> boundedColor(QStringView value);

// The word of `words` the text is, in any case, as `words` writes it;
// nothing when it is none of them.
std::optional<QString> oneOf(QStringView text, std::initializer_list<const char *> words);

// A data: address of a picture ("data:image/...,"); nothing for any other.
bool isDataPicture(QStringView address);

}  // namespace omhtml

#pragma once
// What a note may ask of Qt's text reader and layout. A note is outside
// input: any HTML can be stored through the notes editor's raw mode, and Qt
// slows past use or never returns for lengths, nesting and lists no real
// note has. The note reader (omNoteReader.h) keeps every number of a note
// within bounds a real note never reaches and refuses a note beyond the
// limits here; a refused note is shown and printed as its text.

#include <QtGlobal>

namespace omhtml {

// Tables may hold tables this many levels deep, and a table (with all it
// holds) this many characters; the layout's time doubles with every level,
// so the characters of a table nested n deep count 2^(n-1) times towards
// kMaxTableWork. A table's grid (its rows, or as far as a cell spans down,
// by its widest row, spans counted) may have this many places.
constexpr int kMaxTableDepth = 8;
constexpr int kMaxTableCharacters = 100000;
constexpr int kMaxTableWork = 800000;
constexpr int kMaxTableCells = 10000;

// Numbered lists may have this many items, and all the lists of a note this
// many: Qt's lists take time that grows with the square of their items.
constexpr int kMaxNumberedItems = 5000;
constexpr int kMaxListItems = kMaxNumberedItems;

// Elements may be nested this deep, and a note may hold this many tags: the
// HTML parser's time grows with the tags times the depth they are opened at.
constexpr int kMaxNesting = 100;
constexpr int kMaxTags = 20000;

// A note's text is read up to this many characters (beyond, it ends in an
// ellipsis, and the note is refused); a run of kMaxUnbrokenRun characters without a space gets a
// place to break, and a paragraph ends at its first line break after
// kMaxParagraphCharacters (or its first blank after twice as many): Qt lays
// out a paragraph whole, and a long unbroken run or paragraph in time
// growing with its square.
constexpr int kMaxNoteCharacters = 600000;
constexpr int kMaxUnbrokenRun = 200;
constexpr int kMaxParagraphCharacters = 10000;

// A note shows and prints this many pictures (the first ones); each is held
// decoded while the note is shown, a photo in tens of megabytes.
constexpr int kMaxPictures = 20;

// A file opened into a note, and what is pasted or dropped into one, is read
// up to this many bytes, and so is the HTML a Word or RTF file's converter
// writes: no note that can be shown holds more.
constexpr qint64 kMaxNoteFileBytes = 64 * 1024 * 1024;
// The converter that reads a Word or RTF file into a note may take this many
// seconds and this many megabytes.
constexpr int kConverterSeconds = 20;
constexpr int kConverterMegabytes = 1024;

// Why a note cannot be laid out.
enum class NoteExcess {
    None,
    TablesTooDeep,        // nested more than kMaxTableDepth
    TableTooLarge,        // more than kMaxTableCharacters, or kMaxTableWork
    TableTooManyCells,    // more than kMaxTableCells places in its grid
    NumberedListTooLong,  // more than kMaxNumberedItems
    NestedTooDeep,        // more than kMaxNesting
    ListTooLong,          // lists of more than kMaxListItems in all
    TooManyTags,          // more than kMaxTags
    TextTooLong,          // more than kMaxNoteCharacters
};

}  // namespace omhtml

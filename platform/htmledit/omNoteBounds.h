#pragma once
// What a note's HTML may ask of Qt's text layout. A note is outside input:
// any HTML can be stored through the notes editor's raw mode, and Qt's layout
// slows past use or never returns for lengths, nesting and lists no real note
// has. So before a note is laid out (on screen or on paper) its lengths,
// spacings and font sizes are brought within bounds a real note never
// reaches, and a note whose tables are nested too deep or hold too much, or
// whose numbered lists are too long, is refused. Everything here works on a
// document that is parsed but never laid out.
#include <QList>
#include <QString>

class QTextDocument;
class QTextFrame;
class QTextList;
class QTextTable;

namespace omhtml {

// Tables may hold tables this many levels deep (the layout's time doubles
// with every level), and a table (with all it holds) this many characters.
constexpr int kMaxTableDepth = 8;
constexpr int kMaxTableCharacters = 100000;

// Numbered lists may have this many items: Qt's lists take time that grows
// with the square of their items.
constexpr int kMaxNumberedItems = 5000;

// Qt's HTML reader itself takes time growing with the square of how deep
// elements are nested and of how many items a list has, so these are
// counted in the HTML before it is read: elements (other than those a
// reader closes by itself, such as paragraphs, list items and cells) may be
// nested this deep, and the lists of a note may have this many items in all
// (a long list takes long, and many long lists take longer than their sum).
constexpr int kMaxNesting = 100;
constexpr int kMaxListItems = kMaxNumberedItems;

// Why a note cannot be laid out.
enum class NoteExcess {
    None,
    TablesTooDeep,        // nested more than kMaxTableDepth
    TableTooLarge,        // more than kMaxTableCharacters
    NumberedListTooLong,  // more than kMaxNumberedItems
    NestedTooDeep,        // in its HTML, more than kMaxNesting
    ListTooLong,          // in its HTML, lists of more than kMaxListItems in all
};

// Whether the HTML, counted before it is read, nests too deep or holds too
// long lists (NumberedListTooLong for one <ol>); linear in its length.
NoteExcess markupExcess(const QString &html);
// The HTML without its elements (comments, styles and scripts dropped,
// blocks become line breaks), which Qt reads at once however the note was
// nested: for the text of a note markupExcess refuses.
QString flattenedHtml(const QString &html);

// True for a list whose items are numbered (rather than bulleted).
bool isNumbered(const QTextList *list);

// Brings every length, spacing, indent and font size of the document within
// bounds, in place; true when anything was out of them.
bool clampNote(QTextDocument &document);

// The tables of the frame that no other table holds, in document order.
QList<const QTextTable *> outermostTables(const QTextFrame &frame);

// Whether a numbered list of the document is too long.
NoteExcess listExcess(const QTextDocument &document);
// Whether the table (with the tables it holds) is nested too deep or too large.
NoteExcess tableExcess(const QTextTable &table);
// The first excess of the document: its lists, then its tables in order.
NoteExcess noteExcess(const QTextDocument &document);

}  // namespace omhtml

#pragma once
// What a note's HTML may ask of the report's text layout. A note is outside
// input: any HTML can be stored through the notes editor's raw mode, and
// lengths a screen takes as pixels become many of the report's layout units,
// where Qt's layout slows past use or never returns. So before a note is laid
// out its lengths, spacings and font sizes are brought within bounds a real
// note never reaches, and a note whose tables are nested too deep or hold
// too much to print is refused.
#include "platform/report/model/omReportError.h"

#include <QTextDocument>

#include <functional>

class QTextFrame;
class QTextList;
class QTextTable;

namespace omreport {

// A note that cannot be printed; the message says why.
class RichTextError : public ReportError {
public:
    using ReportError::ReportError;
};

// Tables may hold tables this many levels deep (the layout's time doubles
// with every level), and a table (with all it holds) this many characters.
constexpr int kMaxTableDepth = 8;
constexpr int kMaxTableCharacters = 100000;

// Numbered lists may have this many items: each piece of a long text that
// a list goes on in holds all of the list's earlier items (not shown) so
// that its numbers follow on, and Qt's lists take time that grows with the
// square of their items.
constexpr int kMaxNumberedItems = 5000;

// True for a list whose items are numbered (rather than bulleted).
bool isNumbered(const QTextList *list);

// Brings every length, spacing, indent and font size of the document
// within bounds, in place.
void clampRichText(QTextDocument &document);

// Throws RichTextError when a table in the frame (the document's root frame
// for all of them) is nested deeper than kMaxTableDepth, holds more than
// kMaxTableCharacters, or is, as `height` measures it, taller than
// `maxHeight` (in the measure's units).
// Throws RichTextError when a numbered list of the document has more than
// kMaxNumberedItems items.
void checkRichTextLists(const QTextDocument &document);

void checkRichTextTables(const QTextFrame &frame, const std::function<double(const QTextTable &)> &height,
                         double maxHeight);

}  // namespace omreport

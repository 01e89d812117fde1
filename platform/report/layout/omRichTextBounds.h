#pragma once
// The notes the report refuses to print. What a note's HTML may ask of any
// text layout is bounded in platform/htmledit/omNoteBounds.h; the report
// names the reason in its own words, and refuses besides a table longer than
// it can print, as its layout measures it.
#include "platform/report/model/omReportError.h"

#include <QString>

#include <functional>

class QTextDocument;
class QTextFrame;
class QTextTable;

namespace omreport {

// A note that cannot be printed; the message says why.
class RichTextError : public ReportError {
public:
    using ReportError::ReportError;
};

// Throws RichTextError when the HTML, before it is read, nests too deep or
// holds too long a list to read (omhtml::markupExcess).
void checkRichTextMarkup(const QString &html);

// Throws RichTextError when a numbered list of the document is too long to
// lay out (omhtml::listExcess).
void checkRichTextLists(const QTextDocument &document);

// Throws RichTextError when a table in the frame (the document's root frame
// for all of them) is nested too deep or holds too much to lay out
// (omhtml::tableExcess), or is, as `height` measures it, taller than
// `maxHeight` (in the measure's units).
void checkRichTextTables(const QTextFrame &frame, const std::function<double(const QTextTable &)> &height,
                         double maxHeight);

}  // namespace omreport

#pragma once
// The notes the report refuses to print: what a note's HTML may ask of any
// text layout is bounded by the note reader (platform/htmledit/
// omNoteReader.h), which gives the report a note beyond its limits as its
// text; the report refuses besides a table longer than it can print, as its
// layout measures it.
#include "platform/report/model/omReportError.h"

#include <QString>

#include <functional>

class QTextFrame;
class QTextTable;

namespace omreport {

// A note that cannot be printed; the message says why.
class RichTextError : public ReportError {
public:
    using ReportError::ReportError;
};

// Throws RichTextError when a table in the frame (the document's root frame
// for all of them) is, as `height` measures it, taller than `maxHeight` (in
// the measure's units).
void checkRichTextTables(const QTextFrame &frame, const std::function<double(const QTextTable &)> &height,
                         double maxHeight);

}  // namespace omreport

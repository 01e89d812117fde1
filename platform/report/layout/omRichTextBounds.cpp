/*
 * Measures a frame's outermost tables with the caller's function and throws at the first one
 * taller than the limit.
 */
#include "platform/report/layout/omRichTextBounds.h"

#include "platform/htmledit/omNoteBounds.h"

#include <QTextTable>

namespace omreport {

// The message divides maxHeight by 1e6 to give metres, so a limit of 5000000 µm reads as 5 m.
void checkRichTextTables(const QTextFrame &frame, const std::function<double(const QTextTable &)> &height,
                         double maxHeight)
{
    for (const QTextTable *table : omhtml::outermostTables(frame))
        if (height(*table) > maxHeight)
            throw RichTextError(QStringLiteral("Its notes hold a table more than %1 m long, which cannot be printed.")
                                    .arg(maxHeight / 1e6));
}

}  // namespace omreport

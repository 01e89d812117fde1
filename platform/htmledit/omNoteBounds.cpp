/*
 * Tells numbered lists from bulleted ones and collects a frame's outermost tables.
 */
#include "platform/htmledit/omNoteBounds.h"

#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

namespace omhtml {

bool isNumbered(const QTextList *list)
{
    // Qt's list styles are negative, with the numbered ones from ListDecimal downwards.
    return list && list->format().style() <= QTextListFormat::ListDecimal;
}

QList<const QTextTable *> outermostTables(const QTextFrame &frame)
{
    QList<const QTextTable *> tables;
    // Other frames are searched, but a table found is not entered.
    for (const QTextFrame *child : frame.childFrames()) {
        if (const auto *table = qobject_cast<const QTextTable *>(child))
            tables << table;
        else
            tables << outermostTables(*child);
    }
    return tables;
}

}  // namespace omhtml

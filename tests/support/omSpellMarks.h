#pragma once
// The words a text editor shows with the spelling underline, paragraph by
// paragraph, as the user sees them marked.
#include <QStringList>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace omtest {

inline QStringList underlinedWords(const QTextEdit &edit)
{
    QStringList out;
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange &r : b.layout()->formats())
            if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                out << b.text().mid(r.start, r.length);
    return out;
}

}  // namespace omtest

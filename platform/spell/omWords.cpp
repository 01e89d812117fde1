#include "platform/spell/omWords.h"

#include <QRegularExpression>
#include <QTextBlock>

namespace omspell {

QList<WordSpan> wordsIn(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{M}\\p{N}]+(?:['\u2019][\\p{L}\\p{M}]+)*"));
    static const QRegularExpression digit(QStringLiteral("\\p{N}"));
    QList<WordSpan> out;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured().contains(digit))
            out.append({int(m.capturedStart()), int(m.capturedLength())});
    }
    return out;
}

QString selectWordAt(QTextCursor &cursor)
{
    const QTextBlock block = cursor.block();
    const int pos = cursor.position() - block.position();
    for (const WordSpan &w : wordsIn(block.text())) {
        if (pos >= w.start && pos <= w.start + w.length) {
            cursor.setPosition(block.position() + w.start);
            cursor.setPosition(block.position() + w.start + w.length, QTextCursor::KeepAnchor);
            return cursor.selectedText();
        }
    }
    cursor.clearSelection();
    return QString();
}

}  // namespace omspell

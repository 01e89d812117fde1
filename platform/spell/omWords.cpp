/*
 * Finds the words of a text with one pattern and tells how a word is written. selectWordAt runs
 * wordsIn on the cursor's block alone and turns the offsets in the block into document positions;
 * the digit and case tests look at a single word by itself.
 */
#include "platform/spell/omWords.h"

#include <QRegularExpression>
#include <QTextBlock>

#include <algorithm>

namespace omspell {

QList<WordSpan> wordsIn(const QString &text)
{
    // An apostrophe is taken only between two runs, so "'don't'" gives don't without the outer
    // quotes.
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{M}\\p{N}]+(?:['\u2019][\\p{L}\\p{M}\\p{N}]+)*"));
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    QList<WordSpan> out;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured().contains(letter))
            out.append({int(m.capturedStart()), int(m.capturedLength())});
    }
    return out;
}

QString selectWordAt(QTextCursor &cursor)
{
    const QTextBlock block = cursor.block();
    const int pos = cursor.position() - block.position();
    for (const WordSpan &w : wordsIn(block.text())) {
        // The end counts as inside: in "cat dog" position 3 still selects cat (0 to 3), and 4
        // selects dog.
        if (pos >= w.start && pos <= w.start + w.length) {
            cursor.setPosition(block.position() + w.start);
            cursor.setPosition(block.position() + w.start + w.length, QTextCursor::KeepAnchor);
            return cursor.selectedText();
        }
    }
    cursor.clearSelection();
    return QString();
}

bool hasDigit(const QString &word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

bool isUpperCase(const QString &word)
{
    bool letters = false;
    for (QChar c : word) {
        if (c.isLower())
            return false;
        letters = letters || c.isUpper();
    }
    return letters;
}

bool isMixedCase(const QString &word)
{
    bool lower = false, laterUpper = false, first = true;
    for (QChar c : word) {
        // Skipped before first is cleared, so the Y of "4You" is still the first letter and the
        // word is not mixed case.
        if (!c.isLetter())
            continue;
        lower = lower || c.isLower();
        laterUpper = laterUpper || (!first && c.isUpper());
        first = false;
    }
    return lower && laterUpper;
}

}  // namespace omspell

#pragma once
// Words of a text as the spelling checker sees them: letters with inner
// apostrophes; anything holding a digit is not a word to check.
#include <QList>
#include <QString>
#include <QTextCursor>

namespace omspell {

struct WordSpan {
    int start = 0;
    int length = 0;
};

QList<WordSpan> wordsIn(const QString &text);

// Selects the word at (or just before) the cursor's position and returns it;
// an empty text when the cursor is not on a word (nothing is selected then).
QString selectWordAt(QTextCursor &cursor);

}  // namespace omspell

#pragma once
// Words of a text as the spelling checker sees them: letters, marks and digits
// with inner apostrophes, holding at least one letter (a number alone is no
// word); and the kinds of letter case a word can be written in.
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

bool hasDigit(const QString &word);
// Every letter in capitals ("NASA", "B12").
bool isUpperCase(const QString &word);
// Capitals after the first letter beside small letters ("iPhone", "McLeod").
bool isMixedCase(const QString &word);

}  // namespace omspell

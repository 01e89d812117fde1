#pragma once
// Small text routines shared by the request client's windows and parsers.
#include <QString>

// The characters from position start to position end, both included,
// counting from 1 (a start below 1 counts as 1); empty when end is below
// start; positions past the end of the text contribute nothing.
QString CopyFromTo(const QString &text, int start, int end);

// The text unchanged when it has at most n characters, otherwise its first
// n - 3 characters and "...", n characters in all. For n below 3 the first n
// characters, without dots.
QString TruncateWithEllipsis(const QString &text, int n);

// The characters after the first "=" of a "key=value" line, untrimmed; empty
// when the line has no "=".
QString ValueAfterEquals(const QString &line);

// Splits a stored definition into its lines; CR LF, CR and LF all end a line,
// and a final line break adds no empty line.
QStringList DefinitionLines(const QString &definition);

inline int BoolToInt(bool value)
{
    return value ? 1 : 0;
}

inline bool IntToBool(int value)
{
    return value != 0;
}

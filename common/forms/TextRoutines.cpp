/*
 * Cuts, shortens and splits text, clamping out-of-range positions and lengths instead of failing.
 */
#include "common/forms/TextRoutines.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

QString CopyFromTo(const QString &text, int start, int end)
{
    // CopyFromTo("abcdef", 2, 4) takes mid(1, 3), which is "bcd".
    const qsizetype first = std::max(start, 1);
    const qsizetype last = std::min<qsizetype>(end, text.size());
    if (last < first)
        return {};
    return text.mid(first - 1, last - first + 1);
}

QString TruncateWithEllipsis(const QString &text, int n)
{
    if (n >= text.size())
        return text;
    // QString::left returns the whole text for a negative count, hence the floor of 0.
    if (n < 3)
        return text.left(std::max(n, 0));
    return text.left(n - 3) + QStringLiteral("...");
}

QString ValueAfterEquals(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

QStringList DefinitionLines(const QString &definition)
{
    // CR LF stands first so that the pair counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = definition.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

#pragma once
// Notes the note tests build: a body as the notes editor stores it, and
// tables nested in one another.
#include <QString>

namespace omtest {

inline QString noteBody(const QString &content)
{
    return QStringLiteral("<html><body>") + content + QStringLiteral("</body></html>");
}

inline QString nestedTables(int depth, const QString &inner)
{
    return noteBody(QStringLiteral("<table><tr><td>").repeated(depth) + inner +
                    QStringLiteral("</td></tr></table>").repeated(depth));
}

}  // namespace omtest

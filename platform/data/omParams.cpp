#include "platform/data/omParams.h"

#include "platform/data/omSqlLexer.h"

#include <QSet>

namespace omdata {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

}  // namespace

PositionalSql toPositional(const QString &sql, Dialect dialect)
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = skipQuotedOrComment(sql, i, dialect);
        if (skipped != i) {
            out.sql += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == u':' && i + 1 < sql.size() && sql.at(i + 1) == u':') {
            out.sql += QStringLiteral("::");
            i += 2;
            continue;
        }
        if (c == u':' && i + 1 < sql.size() && isNameChar(sql.at(i + 1)) && (i == 0 || !isNameChar(sql.at(i - 1)))) {
            qsizetype j = i + 1;
            while (j < sql.size() && isNameChar(sql.at(j)))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1);
            out.sql += u'?';
            i = j;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

QStringList parameterNames(const QString &sql, Dialect dialect)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString &n : toPositional(sql, dialect).names)
        if (!seen.contains(n.toCaseFolded())) {
            seen.insert(n.toCaseFolded());
            names << n;
        }
    return names;
}

}  // namespace omdata

/*
 * Finds the ":name" markers of an SQL text and rewrites them as "?" for positional binding.
 * toPositional walks the text once, copying quoted parts and comments whole, and asks startsMarker
 * at every other character; parameterNames reduces its list to distinct names.
 */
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

bool startsMarker(QStringView sql, qsizetype i)
{
    if (sql.at(i) != u':' || i + 1 >= sql.size() || !isNameChar(sql.at(i + 1)))
        return false;
    // In "x::int" the second colon has one colon before it, an odd count, so no marker starts
    // there.
    qsizetype colonsBefore = 0;
    while (colonsBefore < i && sql.at(i - colonsBefore - 1) == u':')
        ++colonsBefore;
    if (colonsBefore > 0)
        return colonsBefore % 2 == 0;
    // A colon inside a word or number is no marker: "10:30" stays as it is.
    return i == 0 || !isNameChar(sql.at(i - 1));
}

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
        if (startsMarker(sql, i)) {
            qsizetype j = i + 1;
            while (j < sql.size() && isNameChar(sql.at(j)))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1);
            out.sql += u'?';
            i = j;
            continue;
        }
        out.sql += sql.at(i);
        ++i;
    }
    return out;
}

QStringList parameterNames(const QString &sql, Dialect dialect)
{
    QStringList names;
    QSet<QString> seen;
    // Names differing only in case count as one, kept in their first spelling.
    for (const QString &n : toPositional(sql, dialect).names)
        if (!seen.contains(n.toCaseFolded())) {
            seen.insert(n.toCaseFolded());
            names << n;
        }
    return names;
}

}  // namespace omdata

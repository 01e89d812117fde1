#include "platform/data/omParams.h"

namespace omdata {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

qsizetype skipQuotedOrComment(const QString &s, qsizetype i)
{
    const QChar c = s.at(i);
    if (c == u'\'' || c == u'"' || c == u'[') {
        const QChar close = c == u'[' ? QChar(u']') : c;
        qsizetype j = i + 1;
        while (j < s.size()) {
            if (s.at(j) == close) {
                if (close != u']' && j + 1 < s.size() && s.at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return s.size();
    }
    if (c == u'-' && i + 1 < s.size() && s.at(i + 1) == u'-') {
        const qsizetype end = s.indexOf(u'\n', i);
        return end < 0 ? s.size() : end;
    }
    if (c == u'/' && i + 1 < s.size() && s.at(i + 1) == u'*') {
        const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return i;
}

PositionalSql toPositional(const QString &sql)
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = skipQuotedOrComment(sql, i);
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

QStringList parameterNames(const QString &sql)
{
    QStringList names;
    for (const QString &n : toPositional(sql).names)
        if (!names.contains(n, Qt::CaseInsensitive))
            names << n;
    return names;
}

} // namespace omdata

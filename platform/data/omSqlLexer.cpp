/*
 * Finds where a quoted text, bracketed name or comment ends, so that a scanner can step over it
 * whole; the helpers give -1 for one left open, which skipQuotedOrComment turns into the end of
 * the text.
 */
#include "platform/data/omSqlLexer.h"

namespace omdata {

namespace {

// The end of a quoted text opened at i whose closing mark is doubled inside
// it, or -1 when it is never closed.
qsizetype quotedEnd(QStringView s, qsizetype i, QChar close, bool doubledEscapes)
{
    for (qsizetype j = i + 1; j < s.size(); ++j) {
        if (s.at(j) != close)
            continue;
        // In 'it''s' the marks at 3 and 4 are skipped as a pair, and the one at 6 closes, giving
        // 7.
        if (doubledEscapes && j + 1 < s.size() && s.at(j + 1) == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return -1;
}

qsizetype lineCommentEnd(QStringView s, qsizetype i, Dialect dialect)
{
    for (qsizetype j = i + 2; j < s.size(); ++j)
        if (s.at(j) == u'\n' || (dialect == Dialect::SqlServer && s.at(j) == u'\r'))
            return j;
    return s.size();
}

qsizetype blockCommentEnd(QStringView s, qsizetype i, Dialect dialect)
{
    int depth = 1;
    for (qsizetype j = i + 2; j + 1 < s.size(); ++j) {
        if (s.at(j) == u'*' && s.at(j + 1) == u'/') {
            if (--depth == 0)
                return j + 2;
            ++j;
        } else if (dialect == Dialect::SqlServer && s.at(j) == u'/' && s.at(j + 1) == u'*') {
            ++depth;
            ++j;
        }
    }
    return -1;
}

}  // namespace

// Needs i inside s. Returns i itself when nothing starts there, and closed is then true as well; a
// line comment ends before its line break, which is left to the caller.
qsizetype skipQuotedOrComment(QStringView s, qsizetype i, Dialect dialect, bool *closed)
{
    const QChar c = s.at(i);
    const QChar next = i + 1 < s.size() ? s.at(i + 1) : QChar();
    qsizetype end = i;
    if (c == u'\'' || c == u'"' || (c == u'`' && dialect == Dialect::Sqlite))
        end = quotedEnd(s, i, c, true);
    else if (c == u'[')
        end = quotedEnd(s, i, u']', dialect == Dialect::SqlServer);
    else if (c == u'-' && next == u'-')
        end = lineCommentEnd(s, i, dialect);
    else if (c == u'/' && next == u'*')
        end = blockCommentEnd(s, i, dialect);
    if (closed)
        *closed = end >= 0;
    return end < 0 ? s.size() : end;
}

}  // namespace omdata

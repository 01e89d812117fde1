#include "platform/report/data/omViewStatement.h"

#include "platform/data/omParams.h"

#include <vector>

namespace omreport {

namespace {

struct Token {
    qsizetype start = 0;
    qsizetype end = 0;
    int depth = 0;      // parentheses around it
    QString word;       // lower case; empty for punctuation
    QChar mark;         // punctuation
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// Words and punctuation outside quoted texts and comments.
std::vector<Token> tokens(const QString &sql, const QString &viewName)
{
    std::vector<Token> out;
    int depth = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = omdata::skipQuotedOrComment(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.start = i;
        if (isWordChar(c)) {
            while (i < sql.size() && isWordChar(sql.at(i)))
                ++i;
            t.word = sql.mid(t.start, i - t.start).toLower();
        } else {
            t.mark = c;
            ++i;
            if (c == u')' && --depth < 0)
                throw DataViewError(QStringLiteral("The SQL of the data view \"%1\" closes a parenthesis it never opened.").arg(viewName));
        }
        t.end = i;
        t.depth = depth;
        if (c == u'(')
            ++depth;
        out.push_back(t);
    }
    if (depth != 0)
        throw DataViewError(QStringLiteral("The SQL of the data view \"%1\" leaves a parenthesis open.").arg(viewName));
    return out;
}

// "r.Status, [r].[Date] desc" -> "Status, [Date] desc": the items are read
// outside the statement, where the table names are not known.
QString withoutTablePrefixes(const QString &clause)
{
    QString out;
    qsizetype i = 0;
    while (i < clause.size()) {
        qsizetype end = omdata::skipQuotedOrComment(clause, i);
        const bool quotedName = end != i && (clause.at(i) == u'[' || clause.at(i) == u'"');
        if (!quotedName && end == i && isWordChar(clause.at(i))) {
            while (end < clause.size() && isWordChar(clause.at(end)))
                ++end;
        }
        if (end == i) {
            out += clause.at(i++);
            continue;
        }
        const bool name = quotedName || clause.at(i).isLetter() || clause.at(i) == u'_';
        const bool prefix = name && end < clause.size() && clause.at(end) == u'.'
                            && end + 1 < clause.size() && !clause.at(end + 1).isSpace();
        if (prefix)
            i = end + 1;   // drop the name and its dot
        else {
            out += clause.mid(i, end - i);
            i = end;
        }
    }
    return out;
}

}  // namespace

ViewStatement::ViewStatement(const QString &sql, const QString &viewName)
{
    const auto notOneSelect = [&viewName] {
        return DataViewError(QStringLiteral("The SQL of the data view \"%1\" must be one SELECT statement.").arg(viewName));
    };
    std::vector<Token> toks = tokens(sql, viewName);
    qsizetype end = sql.size();
    while (!toks.empty() && toks.back().mark == u';') {
        end = toks.back().start;
        toks.pop_back();
    }
    for (const Token &t : toks)
        if (t.mark == u';')
            throw notOneSelect();
    if (toks.empty() || (toks.front().word != QLatin1String("select") && toks.front().word != QLatin1String("with")))
        throw notOneSelect();

    size_t main = 0;
    if (toks.front().word == QLatin1String("with")) {
        main = 1;
        while (main < toks.size() && !(toks[main].depth == 0 && toks[main].word == QLatin1String("select")))
            ++main;
        if (main == toks.size())
            throw notOneSelect();
    }
    qsizetype bodyEnd = end;
    for (size_t i = toks.size(); i-- > main + 1;) {
        if (toks[i].depth == 0 && toks[i].word == QLatin1String("by") && toks[i - 1].depth == 0
            && toks[i - 1].word == QLatin1String("order")) {
            bodyEnd = toks[i - 1].start;
            m_orderBy = withoutTablePrefixes(sql.mid(toks[i].end, end - toks[i].end).trimmed());
            break;
        }
    }
    m_withList = sql.left(toks[main].start).trimmed();
    m_body = sql.mid(toks[main].start, bodyEnd - toks[main].start).trimmed();
}

QString ViewStatement::wrapped(const QString &condition, bool ordered) const
{
    QString sql = m_withList.isEmpty()
                      ? QStringLiteral("select * from (\n") + m_body + QStringLiteral("\n) om_view")
                      : m_withList + QStringLiteral(",\nom_view as (\n") + m_body + QStringLiteral("\n)\nselect * from om_view");
    if (!condition.isEmpty())
        sql += QStringLiteral("\nwhere ") + condition;
    if (ordered && !m_orderBy.isEmpty())
        sql += QStringLiteral("\norder by ") + m_orderBy;
    return sql;
}

QString ViewStatement::filtered(const QString &condition) const
{
    return wrapped(condition, true);
}

QString ViewStatement::fieldsOnly() const
{
    return wrapped(QStringLiteral("1=0"), false);
}

}  // namespace omreport

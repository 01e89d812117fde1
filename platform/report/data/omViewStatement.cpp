#include "platform/report/data/omViewStatement.h"

#include "platform/data/omSqlLexer.h"

#include <QSet>

#include <vector>

namespace omreport {

using omdata::Dialect;

namespace {

enum class TokenKind { Word, Name, Text, Mark };

struct Token {
    qsizetype start = 0;
    qsizetype end = 0;
    int depth = 0;  // parentheses around it
    TokenKind kind = TokenKind::Mark;
    QString word;  // lower case, for a word
    QChar mark;    // for punctuation
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// Words that begin a statement of SQL Server and can stand nowhere in a
// SELECT outside parentheses: where one appears, a second statement starts.
const QSet<QString> &statementWords()
{
    static const QSet<QString> words{
        QStringLiteral("alter"),    QStringLiteral("backup"),      QStringLiteral("begin"),
        QStringLiteral("break"),    QStringLiteral("bulk"),        QStringLiteral("checkpoint"),
        QStringLiteral("close"),    QStringLiteral("commit"),      QStringLiteral("continue"),
        QStringLiteral("create"),   QStringLiteral("dbcc"),        QStringLiteral("deallocate"),
        QStringLiteral("declare"),  QStringLiteral("delete"),      QStringLiteral("deny"),
        QStringLiteral("drop"),     QStringLiteral("exec"),        QStringLiteral("execute"),
        QStringLiteral("goto"),     QStringLiteral("grant"),       QStringLiteral("if"),
        QStringLiteral("insert"),   QStringLiteral("kill"),        QStringLiteral("merge"),
        QStringLiteral("open"),     QStringLiteral("print"),       QStringLiteral("raiserror"),
        QStringLiteral("readtext"), QStringLiteral("reconfigure"), QStringLiteral("restore"),
        QStringLiteral("return"),   QStringLiteral("revert"),      QStringLiteral("revoke"),
        QStringLiteral("rollback"), QStringLiteral("save"),        QStringLiteral("set"),
        QStringLiteral("setuser"),  QStringLiteral("shutdown"),    QStringLiteral("throw"),
        QStringLiteral("truncate"), QStringLiteral("update"),      QStringLiteral("updatetext"),
        QStringLiteral("use"),      QStringLiteral("waitfor"),     QStringLiteral("while"),
        QStringLiteral("writetext")};
    return words;
}

// Words, quoted names, quoted texts and punctuation; comments dropped.
std::vector<Token> tokens(const QString &sql, Dialect dialect, const QString &viewName)
{
    std::vector<Token> out;
    int depth = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        bool closed = true;
        const qsizetype skipped = omdata::skipQuotedOrComment(sql, i, dialect, &closed);
        if (!closed)
            throw DataViewError(
                QStringLiteral("The SQL of the data view \"%1\" leaves a quoted text or a comment open.")
                    .arg(viewName));
        const QChar c = sql.at(i);
        Token t;
        t.start = i;
        if (skipped != i) {
            i = skipped;
            if (c == u'-' || c == u'/')
                continue;  // a comment
            t.kind = c == u'\'' ? TokenKind::Text : TokenKind::Name;
        } else if (c.isSpace()) {
            ++i;
            continue;
        } else if (isWordChar(c)) {
            while (i < sql.size() && isWordChar(sql.at(i)))
                ++i;
            t.kind = TokenKind::Word;
            t.word = sql.mid(t.start, i - t.start).toLower();
        } else {
            t.mark = c;
            ++i;
            if (c == u')' && --depth < 0)
                throw DataViewError(
                    QStringLiteral("The SQL of the data view \"%1\" closes a parenthesis it never opened.")
                        .arg(viewName));
        }
        t.end = i;
        t.depth = depth;
        if (c == u'(' && t.kind == TokenKind::Mark)
            ++depth;
        out.push_back(t);
    }
    if (depth != 0)
        throw DataViewError(QStringLiteral("The SQL of the data view \"%1\" leaves a parenthesis open.").arg(viewName));
    return out;
}

// Reads the parts of the statement that stand outside the wrapper: the WITH
// list before the main SELECT, and the ORDER BY after it. A function returns
// the index past what it read, or npos when it could not read it (and npos
// given goes on as npos).
class Reader {
public:
    static constexpr size_t npos = size_t(-1);

    Reader(const std::vector<Token> &toks, Dialect dialect) : m_toks(toks), m_dialect(dialect) {}

    static size_t fail() { return npos; }
    bool isWord(size_t k, const char *w) const { return k < m_toks.size() && m_toks[k].word == QLatin1String(w); }
    bool isMark(size_t k, char16_t m) const
    {
        return k < m_toks.size() && m_toks[k].kind == TokenKind::Mark && m_toks[k].mark == m;
    }
    bool isName(size_t k) const
    {
        return k < m_toks.size() && (m_toks[k].kind == TokenKind::Name || m_toks[k].kind == TokenKind::Word);
    }

    // Past the parenthesis that closes the one at k.
    size_t group(size_t k) const
    {
        if (!isMark(k, u'('))
            return fail();
        for (size_t j = k + 1; j < m_toks.size(); ++j)
            if (m_toks[j].depth == m_toks[k].depth && isMark(j, u')'))
                return j + 1;
        return fail();
    }

    // "with [recursive] name [(columns)] as [[not] materialized] (...), ...": the main SELECT.
    size_t withList(size_t k) const
    {
        if (m_dialect == Dialect::Sqlite && isWord(k, "recursive"))
            ++k;
        for (;;) {
            if (!isName(k) || isWord(k, "select"))
                return fail();
            ++k;
            if (isMark(k, u'('))
                k = group(k);
            if (!isWord(k, "as"))
                return fail();
            ++k;
            if (m_dialect == Dialect::Sqlite) {
                if (isWord(k, "not") && isWord(k + 1, "materialized"))
                    k += 2;
                else if (isWord(k, "materialized"))
                    ++k;
            }
            k = group(k);
            if (!isMark(k, u','))
                break;
            ++k;
        }
        return isWord(k, "select") ? k : fail();
    }

    // "item [collate name] [asc|desc] [nulls first|last], ..." and the row limit.
    size_t orderBy(size_t k) const
    {
        for (;;) {
            k = expression(k);
            if (isWord(k, "collate"))
                k = isName(k + 1) ? k + 2 : fail();
            if (isWord(k, "asc") || isWord(k, "desc"))
                ++k;
            if (m_dialect == Dialect::Sqlite && isWord(k, "nulls"))
                k = isWord(k + 1, "first") || isWord(k + 1, "last") ? k + 2 : fail();
            if (!isMark(k, u','))
                break;
            ++k;
        }
        return m_dialect == Dialect::Sqlite ? sqliteLimit(k) : serverOffset(k);
    }

private:
    // "offset n rows [fetch first|next n rows only]" and "option (...)".
    size_t serverOffset(size_t k) const
    {
        if (isWord(k, "offset")) {
            k = rows(expression(k + 1));
            if (isWord(k, "fetch")) {
                k = isWord(k + 1, "first") || isWord(k + 1, "next") ? rows(expression(k + 2)) : fail();
                k = isWord(k, "only") ? k + 1 : fail();
            }
        }
        if (isWord(k, "option"))
            k = group(k + 1);
        return k;
    }

    size_t rows(size_t k) const { return isWord(k, "row") || isWord(k, "rows") ? k + 1 : fail(); }

    // "limit n [offset n | , n]".
    size_t sqliteLimit(size_t k) const
    {
        if (!isWord(k, "limit"))
            return k;
        k = expression(k + 1);
        if (isWord(k, "offset") || isMark(k, u','))
            k = expression(k + 1);
        return k;
    }

    bool isBinaryOperator(size_t k) const
    {
        static const QString marks = QStringLiteral("+-*/%&|^");
        return k < m_toks.size() && m_toks[k].kind == TokenKind::Mark && marks.contains(m_toks[k].mark);
    }

    size_t expression(size_t k) const
    {
        for (;;) {
            while (isMark(k, u'-') || isMark(k, u'+') || isMark(k, u'~'))
                ++k;
            k = operand(k);
            if (!isBinaryOperator(k))
                return k;
            ++k;
            if (isMark(k - 1, u'|') && isMark(k, u'|'))
                ++k;  // "||"
        }
    }

    // A literal, a (dotted) name, a call with its OVER (...), a parenthesis
    // or a CASE ... END.
    size_t operand(size_t k) const
    {
        if (k >= m_toks.size())
            return fail();
        const Token &t = m_toks[k];
        if (t.kind == TokenKind::Text)
            return k + 1;
        if (isMark(k, u'('))
            return group(k);
        if (isWord(k, "case"))
            return caseEnd(k);
        if (!isName(k))
            return fail();
        if (t.kind == TokenKind::Word && t.word == QLatin1String("n") && k + 1 < m_toks.size() &&
            m_toks[k + 1].kind == TokenKind::Text && m_toks[k + 1].start == t.end)
            return k + 2;  // N'text'
        ++k;
        while (isMark(k, u'.') && isName(k + 1))
            k += 2;
        if (isMark(k, u'(')) {
            k = group(k);
            if (isWord(k, "over"))
                k = group(k + 1);
        }
        return k;
    }

    size_t caseEnd(size_t k) const
    {
        int open = 0;
        for (size_t j = k; j < m_toks.size(); ++j) {
            if (m_toks[j].depth != m_toks[k].depth)
                continue;
            if (isWord(j, "case"))
                ++open;
            else if (isWord(j, "end") && --open == 0)
                return j + 1;
        }
        return fail();
    }

    const std::vector<Token> &m_toks;
    Dialect m_dialect;
};

// "r.Status, [r].[Date] desc" -> "Status, [Date] desc": the items are read
// outside the statement, where the table names are not known.
QString withoutTablePrefixes(const QString &clause, Dialect dialect)
{
    QString out;
    qsizetype i = 0;
    while (i < clause.size()) {
        qsizetype end = omdata::skipQuotedOrComment(clause, i, dialect);
        const bool quotedName = end != i && (clause.at(i) == u'[' || clause.at(i) == u'"' || clause.at(i) == u'`');
        if (!quotedName && end == i && isWordChar(clause.at(i))) {
            while (end < clause.size() && isWordChar(clause.at(end)))
                ++end;
        }
        if (end == i) {
            out += clause.at(i++);
            continue;
        }
        const bool name = quotedName || clause.at(i).isLetter() || clause.at(i) == u'_';
        const bool prefix = name && end < clause.size() && clause.at(end) == u'.' && end + 1 < clause.size() &&
                            !clause.at(end + 1).isSpace();
        if (prefix)
            i = end + 1;  // drop the name and its dot
        else {
            out += clause.mid(i, end - i);
            i = end;
        }
    }
    return out;
}

}  // namespace

ViewStatement::ViewStatement(const QString &sql, const QString &viewName, Dialect dialect)
{
    const auto notOneSelect = [&viewName] {
        return DataViewError(
            QStringLiteral("The SQL of the data view \"%1\" must be one SELECT statement.").arg(viewName));
    };
    std::vector<Token> toks = tokens(sql, dialect, viewName);
    qsizetype end = sql.size();
    while (!toks.empty() && toks.back().kind == TokenKind::Mark && toks.back().mark == u';') {
        end = toks.back().start;
        toks.pop_back();
    }
    for (const Token &t : toks)
        if ((t.kind == TokenKind::Mark && t.mark == u';') ||
            (dialect == Dialect::SqlServer && t.depth == 0 && statementWords().contains(t.word)))
            throw notOneSelect();
    const Reader reader(toks, dialect);
    size_t main = 0;
    if (reader.isWord(0, "with"))
        main = reader.withList(1);
    else if (!reader.isWord(0, "select"))
        throw notOneSelect();
    if (main == Reader::npos)
        throw notOneSelect();

    // Further SELECTs outside parentheses only after a set operator; the
    // first ORDER BY there ends the body.
    size_t orderAt = toks.size();
    for (size_t k = main + 1; k < toks.size() && orderAt == toks.size(); ++k) {
        if (toks[k].depth != 0)
            continue;
        if (reader.isWord(k, "select") && !(reader.isWord(k - 1, "union") || reader.isWord(k - 1, "all") ||
                                            reader.isWord(k - 1, "except") || reader.isWord(k - 1, "intersect")))
            throw notOneSelect();
        if (reader.isWord(k, "order") && reader.isWord(k + 1, "by"))
            orderAt = k;
    }
    qsizetype bodyEnd = end;
    if (orderAt != toks.size()) {
        if (reader.orderBy(orderAt + 2) != toks.size())
            throw notOneSelect();
        bodyEnd = toks[orderAt].start;
        const qsizetype itemsStart = toks[orderAt + 1].end;
        m_orderBy = withoutTablePrefixes(sql.mid(itemsStart, end - itemsStart).trimmed(), dialect);
    }
    if (main > 0)
        m_withList = sql.mid(toks.front().start, toks[main].start - toks.front().start).trimmed();
    m_body = sql.mid(toks[main].start, bodyEnd - toks[main].start).trimmed();
}

QString ViewStatement::wrapped(const QString &condition, bool ordered) const
{
    QString sql = m_withList.isEmpty() ? QStringLiteral("select * from (\n") + m_body + QStringLiteral("\n) om_view")
                                       : m_withList + QStringLiteral(",\nom_view as (\n") + m_body +
                                             QStringLiteral("\n)\nselect * from om_view");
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

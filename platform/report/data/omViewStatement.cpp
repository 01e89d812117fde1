#include "platform/report/data/omViewStatement.h"

#include "platform/data/omParams.h"
#include "platform/data/omSqlDialect.h"
#include "platform/data/omSqlLexer.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

namespace omreport {

using omdata::Dialect;

namespace {

enum class TokenKind { Word, Number, Name, Text, Parameter, Mark };

struct Token {
    qsizetype start = 0;
    qsizetype end = 0;
    int depth = 0;  // parentheses around it
    TokenKind kind = TokenKind::Mark;
    QString word;  // lower case, for a word
    QChar mark;    // for punctuation
};

bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// The blanks and the characters of a word as each database reads them:
// SQLite takes every character beyond ASCII, and "$" after the first, into a
// word; SQL Server its letters and digits, "_", "@", "#" and "$".
bool isBlank(QChar c, Dialect dialect)
{
    if (dialect == Dialect::Sqlite)
        return c == u' ' || (c >= u'\t' && c <= u'\r');
    return c.isSpace();
}

bool isWordChar(QChar c, Dialect dialect)
{
    if (dialect == Dialect::Sqlite)
        return isAsciiLetterOrDigit(c) || c == u'_' || c == u'$' || c.unicode() >= 0x80;
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A word never starts with a digit: both databases read "1delete" as a number
// and a word. SQL Server reads "$" before letters as money, not as a name.
bool startsWord(QChar c, Dialect dialect)
{
    return isWordChar(c, dialect) && !c.isDigit() && c != u'$';
}

// "?" and, on SQLite, ":name", "@name", "#name" and "$name" (with whatever
// follows them there) are parameters; on SQL Server ":name" where the
// statement's markers are made of it (not the name after "::").
bool startsParameter(QStringView sql, qsizetype i, Dialect dialect)
{
    const QChar c = sql.at(i);
    if (c == u'?')
        return true;
    if (dialect == Dialect::Sqlite)
        return c == u':' || c == u'@' || c == u'#' || c == u'$';
    return omdata::startsMarker(sql, i);
}

// Words that begin a statement of SQL Server and can stand nowhere in a
// SELECT outside parentheses, except as a name: where one appears, a second
// statement starts.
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

// SQL Server's functions that run a query on another server or data source.
const QSet<QString> &remoteFunctions()
{
    static const QSet<QString> words{QStringLiteral("openrowset"), QStringLiteral("openquery"),
                                     QStringLiteral("opendatasource")};
    return words;
}

// SQL Server's functions that read the files at a path they are given, which
// may name a share on another computer.
const QSet<QString> &fileFunctions()
{
    static const QSet<QString> words{QStringLiteral("fn_xe_file_target_read_file"),
                                     QStringLiteral("fn_get_audit_file"), QStringLiteral("fn_get_audit_file_v2"),
                                     QStringLiteral("fn_trace_gettable"), QStringLiteral("fn_dump_dblog")};
    return words;
}

// SQLite's functions that load a library into the program or hand out and
// replace a pointer into its memory.
const QSet<QString> &programFunctions()
{
    static const QSet<QString> words{QStringLiteral("load_extension"), QStringLiteral("fts3_tokenizer")};
    return words;
}

std::atomic<int> bracesRefusalsOff{0};  // BracesPassing objects alive

// Past the number at i: "0x1F", "12", "1.5", ".5", "1e-3", read as far as a
// number goes and no farther, so that a word after it is a word of its own.
// An exponent's sign belongs to it even without digits after it, as SQL
// Server reads "1e-"; *digitlessExponent tells of such an exponent.
qsizetype numberEnd(QStringView sql, qsizetype i, bool *digitlessExponent)
{
    *digitlessExponent = false;
    const auto at = [&sql](qsizetype j, char16_t c) { return j < sql.size() && sql.at(j) == c; };
    const auto digitsEnd = [&sql](qsizetype j) {
        while (j < sql.size() && isDigit(sql.at(j)))
            ++j;
        return j;
    };
    if (at(i, u'0') && (at(i + 1, u'x') || at(i + 1, u'X'))) {
        i += 2;
        while (i < sql.size() && (isDigit(sql.at(i)) || (sql.at(i).toLower() >= u'a' && sql.at(i).toLower() <= u'f')))
            ++i;
        return i;
    }
    i = digitsEnd(i);
    if (at(i, u'.'))
        i = digitsEnd(i + 1);
    if (at(i, u'e') || at(i, u'E')) {
        ++i;
        if (at(i, u'+') || at(i, u'-'))
            ++i;
        *digitlessExponent = !(i < sql.size() && isDigit(sql.at(i)));
        i = digitsEnd(i);
    }
    return i;
}

// The SQLite driver takes a ";" outside its quoted texts for the end of the
// statement, reading neither names in brackets or backticks nor comments.
bool hidesSemicolonFromSqliteDriver(QStringView quotedOrComment)
{
    const QChar open = quotedOrComment.front();
    return open != u'\'' && open != u'"' && quotedOrComment.contains(u';');
}

// Words, numbers, quoted names, quoted texts, parameters and punctuation;
// comments dropped.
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
            if (dialect == Dialect::Sqlite && hidesSemicolonFromSqliteDriver(QStringView(sql).mid(i, skipped - i)))
                throw DataViewError(QStringLiteral("The SQL of the data view \"%1\" holds \";\" in a name or a "
                                                   "comment, where the database driver takes it for the end of "
                                                   "the statement.")
                                        .arg(viewName));
            i = skipped;
            if (c == u'-' || c == u'/')
                continue;  // a comment
            t.kind = c == u'\'' ? TokenKind::Text : TokenKind::Name;
        } else if (isBlank(c, dialect)) {
            ++i;
            continue;
        } else if (isDigit(c) || (c == u'.' && i + 1 < sql.size() && isDigit(sql.at(i + 1)))) {
            bool digitlessExponent = false;
            i = numberEnd(sql, i, &digitlessExponent);
            if (digitlessExponent)
                throw DataViewError(
                    QStringLiteral("The SQL of the data view \"%1\" holds the number \"%2\", whose exponent has "
                                   "no digits.")
                        .arg(viewName, sql.mid(t.start, i - t.start)));
            t.kind = TokenKind::Number;
        } else if (startsParameter(sql, i, dialect)) {
            ++i;
            while (i < sql.size() && isWordChar(sql.at(i), dialect))
                ++i;
            t.kind = TokenKind::Parameter;
        } else if (startsWord(c, dialect)) {
            while (i < sql.size() && isWordChar(sql.at(i), dialect))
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

// A quoted name without its marks: "[a]]b]" -> "a]b".
QString bareName(QStringView text, Dialect dialect)
{
    const QChar open = text.front();
    if (open != u'[' && open != u'"' && open != u'`')
        return text.toString();
    const QChar close = open == u'[' ? QChar(u']') : open;
    QString name = text.mid(1, text.size() - 2).toString();
    if (open != u'[' || dialect == Dialect::SqlServer)
        name.replace(QString(2, close), QString(close));
    return name;
}

// Refuses "{" and "}" anywhere, in quoted texts and comments too: the ODBC
// drivers rewrite their escapes in braces after the guard has read the text,
// and neither reads quotes and comments as its database does. Read before
// any driver sees the text, as the SQLite driver's reading of many braces
// takes longer than anyone waits.
void refuseBraces(const QString &sql, const QString &viewName)
{
    if (bracesRefusalsOff > 0)
        return;
    if (sql.contains(u'{') || sql.contains(u'}'))
        throw DataViewError(QStringLiteral("The SQL of the data view \"%1\" may not hold \"{\" or \"}\": the "
                                           "database driver reads them as escapes of its own.")
                                .arg(viewName));
}

// An item of a select list: its expression from start to end, and the name
// of its column (empty when the database names it).
struct SelectItem {
    size_t start = 0;
    size_t end = 0;
    QString name;
};

// Reads the statement's structure: the WITH list before the main SELECT, the
// SELECTs joined by set operators, and the ORDER BY, row limit and OPTION
// after them. A function returns the index past what it read, or npos when it
// could not read it (and npos given goes on as npos).
class Reader {
public:
    static constexpr size_t npos = size_t(-1);

    Reader(const QString &sql, const std::vector<Token> &toks, Dialect dialect)
        : m_sql(sql), m_toks(toks), m_dialect(dialect)
    {}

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
    QStringView text(size_t k) const
    {
        return QStringView(m_sql).mid(m_toks[k].start, m_toks[k].end - m_toks[k].start);
    }
    // Tokens first..last as written.
    QStringView textFrom(size_t first, size_t last) const
    {
        return QStringView(m_sql).mid(m_toks[first].start, m_toks[last].end - m_toks[first].start);
    }
    bool isSetOperator(size_t k) const { return isWord(k, "union") || isWord(k, "except") || isWord(k, "intersect"); }
    bool startsSubquery(size_t k) const
    {
        return isMark(k, u'(') && (isWord(k + 1, "select") || isWord(k + 1, "with"));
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

    // "with [xmlnamespaces (...),] [recursive] name [(columns)] as [[not] materialized] (...), ...": the main SELECT.
    size_t withList(size_t k) const
    {
        if (m_dialect == Dialect::SqlServer && isWord(k, "xmlnamespaces") && isMark(k + 1, u'(')) {
            k = group(k + 1);
            if (!isMark(k, u','))
                return isWord(k, "select") ? k : fail();
            ++k;
        }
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
            k = isMark(k, u'(') && startsCteQuery(k + 1) ? group(k) : fail();
            if (!isMark(k, u','))
                break;
            ++k;
        }
        return isWord(k, "select") ? k : fail();
    }

    // What a WITH list's query may start with: SELECT or a parenthesis, and
    // on SQLite VALUES or a WITH of its own; never a statement that writes.
    bool startsCteQuery(size_t k) const
    {
        return isWord(k, "select") || isMark(k, u'(') ||
               (m_dialect == Dialect::Sqlite && (isWord(k, "values") || isWord(k, "with")));
    }

    // SELECTs and parenthesized SELECTs joined by set operators. limited
    // tells that a single SELECT keeps its first rows by TOP.
    size_t selects(size_t k, bool *limited) const
    {
        *limited = false;
        for (bool single = true;; single = false) {
            if (isMark(k, u'(')) {
                if (!isWord(k + 1, "select") && !isMark(k + 1, u'('))
                    return fail();
                k = group(k);
            } else if (isWord(k, "select")) {
                *limited = single && topAt(k) != npos;
                k = selectEnd(k);
            } else
                return fail();
            if (!isSetOperator(k))
                return k;
            ++k;
            if (isWord(k, "all") || isWord(k, "distinct"))
                ++k;
            *limited = false;
        }
    }

    // The "top" of SQL Server's "select [all|distinct] top ..." at k, or npos.
    // On SQLite, where a "top" can be a column, only "top n" and "top (n)",
    // which the dialect runs as a LIMIT.
    size_t topAt(size_t k) const
    {
        ++k;
        if (isWord(k, "all") || isWord(k, "distinct"))
            ++k;
        if (!isWord(k, "top"))
            return npos;
        if (m_dialect == Dialect::SqlServer || isNumber(k + 1) ||
            (isMark(k + 1, u'(') && isNumber(k + 2) && isMark(k + 3, u')')))
            return k;
        return npos;
    }

    // Past "select [all|distinct] [top n|(n) [percent] [with ties]]" at k,
    // where the select list starts.
    size_t selectListStart(size_t k) const
    {
        const size_t top = topAt(k);
        if (top == npos)
            return isWord(k + 1, "all") || isWord(k + 1, "distinct") ? k + 2 : k + 1;
        k = isMark(top + 1, u'(') ? group(top + 1) : top + 2;
        if (isWord(k, "percent"))
            ++k;
        if (isWord(k, "with") && isWord(k + 1, "ties"))
            k += 2;
        return k;
    }

    // "item [collate name] [asc|desc] [nulls first|last], ...": columns gets
    // the last token of each item that is a (dotted) column.
    size_t orderItems(size_t k, std::vector<size_t> *columns) const
    {
        for (;;) {
            const size_t item = k;
            k = expression(k);
            if (k != npos && isColumn(item, k))
                columns->push_back(k - 1);
            if (isWord(k, "collate"))
                k = isName(k + 1) ? k + 2 : fail();
            if (isWord(k, "asc") || isWord(k, "desc"))
                ++k;
            if (m_dialect == Dialect::Sqlite && isWord(k, "nulls"))
                k = isWord(k + 1, "first") || isWord(k + 1, "last") ? k + 2 : fail();
            if (!isMark(k, u','))
                return k;
            ++k;
        }
    }

    // The row limit after the ORDER BY: SQLite's "limit n [offset n | , n]",
    // SQL Server's "offset n rows [fetch first|next n rows only]".
    size_t rowLimit(size_t k) const
    {
        if (m_dialect == Dialect::Sqlite) {
            if (!isWord(k, "limit"))
                return k;
            k = expression(k + 1);
            if (isWord(k, "offset") || isMark(k, u','))
                k = expression(k + 1);
            return k;
        }
        if (isWord(k, "offset")) {
            k = rows(expression(k + 1));
            if (isWord(k, "fetch")) {
                k = isWord(k + 1, "first") || isWord(k + 1, "next") ? rows(expression(k + 2)) : fail();
                k = isWord(k, "only") ? k + 1 : fail();
            }
        }
        return k;
    }

    // The items of the select list of the single SELECT at k, each with the
    // name of its column: its alias, or the last part of a (dotted) column.
    std::vector<SelectItem> selectItems(size_t k) const
    {
        std::vector<SelectItem> items;
        const int depth = m_toks[k].depth;
        const auto ends = [&](size_t j) {
            if (j >= m_toks.size())
                return true;
            if (m_toks[j].depth != depth)
                return false;
            for (const char *w : {"from", "where", "group", "having", "window", "order", "limit", "option", "into"})
                if (isWord(j, w))
                    return true;
            return isSetOperator(j) || isMark(j, u',');
        };
        for (size_t start = selectListStart(k);;) {
            size_t end = start;
            while (!ends(end))
                ++end;
            items.push_back(selectItem(start, end));
            if (!isMark(end, u','))
                return items;
            start = end + 1;
        }
    }

    // A (dotted) name that is not called, from item to end.
    bool isColumn(size_t item, size_t end) const
    {
        for (size_t j = item; j < end; j += 2)
            if (!isName(j) || (j + 1 < end && !isMark(j + 1, u'.')))
                return false;
        return end > item && (end - item) % 2 == 1 && !isWord(item, "null");
    }

private:
    bool isNumber(size_t k) const { return k < m_toks.size() && m_toks[k].kind == TokenKind::Number; }

    SelectItem selectItem(size_t start, size_t end) const
    {
        SelectItem item{start, end, QString()};
        if (m_dialect == Dialect::SqlServer && end - start >= 3 && isName(start) && isMark(start + 1, u'=')) {
            item.name = bareName(text(start), m_dialect);  // "Alias = expression"
            item.start = start + 2;
        } else if (end - start >= 3 && isWord(end - 2, "as") && isName(end - 1)) {
            item.name = bareName(text(end - 1), m_dialect);
            item.end = end - 2;
        } else if (end - start >= 2 && isName(end - 1) && expression(start) == end - 1) {
            item.name = bareName(text(end - 1), m_dialect);
            item.end = end - 1;
        } else if (isColumn(start, end)) {
            item.name = bareName(text(end - 1), m_dialect);
        }
        return item;
    }

    // Past the SELECT at k: up to a set operator, an ORDER BY or an OPTION
    // outside parentheses; npos when a second SELECT starts there.
    size_t selectEnd(size_t k) const
    {
        for (size_t j = k + 1; j < m_toks.size(); ++j) {
            if (m_toks[j].depth != m_toks[k].depth)
                continue;
            if (isSetOperator(j) || (isWord(j, "order") && isWord(j + 1, "by")) ||
                (m_dialect == Dialect::SqlServer && isWord(j, "option") && isMark(j + 1, u'(')))
                return j;
            if (isWord(j, "select"))
                return fail();
        }
        return m_toks.size();
    }

    size_t rows(size_t k) const { return isWord(k, "row") || isWord(k, "rows") ? k + 1 : fail(); }

    // An operator between two operands: marks (also "<=", "<>", "||" ...) or
    // "[not] is|and|or|like|glob|regexp|match|escape|between|in".
    size_t binaryOperator(size_t k) const
    {
        static const QString marks = QStringLiteral("+-*/%&|^=<>!");
        if (k < m_toks.size() && m_toks[k].kind == TokenKind::Mark && marks.contains(m_toks[k].mark)) {
            ++k;
            while (k < m_toks.size() && m_toks[k].kind == TokenKind::Mark && m_toks[k].start == m_toks[k - 1].end &&
                   QStringView(u"=<>|").contains(m_toks[k].mark))
                ++k;
            return k;
        }
        const size_t at = isWord(k, "not") ? k + 1 : k;
        for (const char *w : {"is", "and", "or", "like", "glob", "regexp", "match", "escape", "between", "in"})
            if (isWord(at, w))
                return at + 1;
        return fail();
    }

    size_t expression(size_t k) const
    {
        for (;;) {
            while (isMark(k, u'-') || isMark(k, u'+') || isMark(k, u'~') || isWord(k, "not"))
                ++k;
            k = operand(k);
            const size_t next = binaryOperator(k);
            if (next == npos)
                return k;
            k = next;
        }
    }

    // A literal, a (dotted) name, a call with its OVER (...), a parenthesis
    // or a CASE ... END.
    size_t operand(size_t k) const
    {
        if (k >= m_toks.size())
            return fail();
        const Token &t = m_toks[k];
        if (t.kind == TokenKind::Text || t.kind == TokenKind::Number)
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

    const QString &m_sql;
    const std::vector<Token> &m_toks;
    Dialect m_dialect;
};

// Refuses what reaches beyond the database's own rows: SQLite's functions
// that reach into the program, in any spelling (quoted, any case), SQL
// Server's functions that read another server or files, names of four parts
// (or more) that read through a linked server, and SELECT ... INTO, which
// writes a table.
void refuseWhatReachesOutside(const std::vector<Token> &toks, const Reader &reader, Dialect dialect,
                              const QString &viewName)
{
    for (size_t k = 0; k < toks.size(); ++k) {
        if (reader.isWord(k, "into"))
            throw DataViewError(
                QStringLiteral("The SQL of the data view \"%1\" may not select INTO a table: a data view only reads.")
                    .arg(viewName));
        if (!reader.isName(k))
            continue;
        const QString name = bareName(reader.text(k), dialect).toLower();
        if (programFunctions().contains(name))
            throw DataViewError(
                QStringLiteral("The SQL of the data view \"%1\" may not use %2: it reaches into the program.")
                    .arg(viewName, name.toUpper()));
        if (dialect != Dialect::SqlServer)
            continue;
        if (reader.isMark(k + 1, u'(') && remoteFunctions().contains(name))
            throw DataViewError(
                QStringLiteral("The SQL of the data view \"%1\" may not use %2: it runs a query outside the database.")
                    .arg(viewName, name.toUpper()));
        if (reader.isMark(k + 1, u'(') && fileFunctions().contains(name))
            throw DataViewError(
                QStringLiteral("The SQL of the data view \"%1\" may not use %2: it reads files outside the database.")
                    .arg(viewName, name.toUpper()));
        if (reader.isMark(k - 1, u'.'))
            continue;
        int dots = 0;
        size_t last = k;
        for (size_t j = k + 1; reader.isMark(j, u'.'); j = last + 1) {
            while (reader.isMark(j, u'.'))
                ++j;
            if (!reader.isName(j))
                break;
            dots += int(j - last - 1);
            last = j;
        }
        if (dots >= 3)
            throw DataViewError(QStringLiteral("The SQL of the data view \"%1\" may not name \"%2\": it reads "
                                               "through another server.")
                                    .arg(viewName, reader.textFrom(k, last).left(80)));
    }
}

// The ORDER BY of a statement as the outer statement writes it.
struct OuterOrder {
    QString text;
    std::map<size_t, QString> names;  // the last token of a dotted column -> the view's column it names
    bool keptInside = false;          // no outer order can say it: the statement keeps its own
};

// Whether the dotted names at a..aLast and b..bLast (every other token) end
// in the same parts: "r.Status" is "[dbo].[r].[Status]" and "Status".
bool sameColumn(const Reader &reader, Dialect dialect, size_t a, size_t aLast, size_t b, size_t bLast)
{
    for (;; aLast -= 2, bLast -= 2) {
        if (bareName(reader.text(aLast), dialect).compare(bareName(reader.text(bLast), dialect), Qt::CaseInsensitive))
            return false;
        if (aLast < a + 2 || bLast < b + 2)
            return true;
    }
}

// The ORDER BY items from..end as the outer statement writes them: each token
// as written, one blank where the text had blanks or a comment, and a dotted
// column replaced by the view's column it is: the alias of the select item
// that is that column ("u.Name" of "u.Name as UnitName" -> "[UnitName]"), or
// else its last part ("r.Status" -> "[Status]"), as the items are read
// outside the statement, where the table names are not known. Where that last
// part is the name of another item of the select list, or (on SQLite) an item
// holds a subquery, which may read the statement's tables, no outer order can
// say it and the statement keeps its own. A called name keeps its schema
// ("dbo.StatusRank(x)"), a subquery its own prefixes. Built from the tokens
// the guard read, never by cutting the text, so that no two of them run
// together into a comment, a quote or a word the guard did not see.
OuterOrder outerOrder(const std::vector<Token> &toks, const Reader &reader, Dialect dialect, size_t from, size_t end,
                      const std::vector<SelectItem> &items)
{
    OuterOrder order;
    const auto itemsNamed = [&items](const QString &name) {
        return std::count_if(items.begin(), items.end(), [&name](const SelectItem &item) {
            return item.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    std::vector<bool> dropped(end, false);
    for (size_t j = from; j < end;) {
        if (reader.startsSubquery(j)) {
            order.keptInside = order.keptInside || dialect == Dialect::Sqlite;
            j = reader.group(j);
            continue;
        }
        size_t last = j;
        if (reader.isName(j) && !reader.isMark(j - 1, u'.'))
            while (last + 2 < end && reader.isMark(last + 1, u'.') && reader.isName(last + 2))
                last += 2;
        if (last != j && !reader.isMark(last + 1, u'(')) {
            for (size_t d = j; d < last; ++d)
                dropped[d] = true;
            const auto item = std::find_if(items.begin(), items.end(), [&](const SelectItem &i) {
                return reader.isColumn(i.start, i.end) && sameColumn(reader, dialect, i.start, i.end - 1, j, last);
            });
            const QString name = item != items.end() ? item->name : bareName(reader.text(last), dialect);
            if (itemsNamed(name) > (item != items.end() ? 1 : 0))
                order.keptInside = true;
            order.names[last] = name;
        }
        j = last + 1;
    }
    size_t previous = Reader::npos;
    for (size_t j = from; j < end; ++j) {
        if (dropped[j])
            continue;
        if (previous != Reader::npos) {
            // Tokens that touched stay together; one that touched a dropped
            // prefix does so only when it is a mark, which no name can extend,
            // and a name quoted here is not followed by a "]" it would escape.
            const size_t next = previous + 1;
            const bool touching = toks[next].start == toks[previous].end &&
                                  (next == j || toks[previous].kind == TokenKind::Mark) &&
                                  !(order.names.count(previous) && reader.isMark(j, u']'));
            if (!touching)
                order.text += u' ';
        }
        const auto name = order.names.find(j);
        order.text +=
            name != order.names.end() ? omdata::quotedIdentifier(name->second, dialect) : reader.text(j).toString();
        previous = j;
    }
    return order;
}

}  // namespace

ViewStatement::BracesPassing::BracesPassing()
{
    ++bracesRefusalsOff;
}

ViewStatement::BracesPassing::~BracesPassing()
{
    --bracesRefusalsOff;
}

ViewStatement::ViewStatement(const QString &sql, const QString &viewName, Dialect dialect)
    : ViewStatement(sql, viewName, dialect, Markers::Refused)
{}

ViewStatement::ViewStatement(const QString &sql, const QString &viewName, Dialect dialect, Markers markers)
    : m_viewName(viewName), m_dialect(dialect)
{
    const auto notOneSelect = [&viewName] {
        return DataViewError(
            QStringLiteral("The SQL of the data view \"%1\" must be one SELECT statement.").arg(viewName));
    };
    refuseBraces(sql, viewName);
    std::vector<Token> toks = tokens(sql, dialect, viewName);
    while (!toks.empty() && toks.back().kind == TokenKind::Mark && toks.back().mark == u';')
        toks.pop_back();
    if (toks.empty())
        throw notOneSelect();
    const Reader reader(sql, toks, dialect);

    // Where a statement word of SQL Server is a name: after "." or "as", and
    // where a select list or one of its items starts (no statement ends there).
    std::vector<bool> listStarts(toks.size(), false);
    for (size_t k = 0; k < toks.size(); ++k)
        if (toks[k].depth == 0 && reader.isWord(k, "select")) {
            const size_t list = reader.selectListStart(k);
            if (list < toks.size())
                listStarts[list] = true;
        }
    for (size_t k = 0; k < toks.size(); ++k) {
        const Token &t = toks[k];
        if (reader.isMark(k, u';'))
            throw notOneSelect();
        if (t.kind == TokenKind::Parameter) {
            if (markers == Markers::Criteria && sql.at(t.start) == u':' && t.end > t.start + 1)
                continue;  // a criterion's bound value
            throw DataViewError(
                QStringLiteral("The SQL of the data view \"%1\" holds the parameter \"%2\": a data view takes none.")
                    .arg(viewName, reader.text(k).left(40)));
        }
        if (dialect != Dialect::SqlServer || t.kind != TokenKind::Word)
            continue;
        const bool name = reader.isMark(k - 1, u'.') || reader.isWord(k - 1, "as") || listStarts[k] ||
                          reader.isMark(k - 1, u',') || reader.isWord(k - 1, "select");
        if (t.depth == 0 && !name && statementWords().contains(t.word))
            throw notOneSelect();
    }
    refuseWhatReachesOutside(toks, reader, dialect, viewName);

    const size_t first = reader.isWord(0, "with") ? reader.withList(1) : 0;
    bool topLimited = false;
    size_t k = first == Reader::npos ? Reader::npos : reader.selects(first, &topLimited);
    size_t orderAt = Reader::npos, itemsEnd = Reader::npos, limitEnd = Reader::npos, optionAt = Reader::npos;
    std::vector<size_t> orderColumnEnds;
    if (reader.isWord(k, "order") && reader.isWord(k + 1, "by")) {
        orderAt = k;
        itemsEnd = reader.orderItems(k + 2, &orderColumnEnds);
        k = limitEnd = reader.rowLimit(itemsEnd);
    }
    if (dialect == Dialect::SqlServer && reader.isWord(k, "option")) {
        optionAt = k;
        k = reader.group(k + 1);
    }
    if (k != toks.size())
        throw notOneSelect();

    const auto textOf = [&](size_t from, size_t end) {  // tokens from..end-1 as written
        return sql.mid(toks[from].start, toks[end - 1].end - toks[from].start);
    };
    if (first > 0)
        m_withList = textOf(0, first);
    // A statement that keeps its first rows keeps the order that picks them,
    // and so does one whose order no outer order can say, where the database
    // keeps the order of a subquery (SQLite).
    const bool limited = orderAt != Reader::npos && (topLimited || limitEnd != itemsEnd);
    bool orderInside = limited;
    if (orderAt != Reader::npos) {
        bool single = reader.isWord(first, "select");
        for (size_t j = first; single && j < orderAt; ++j)
            single = toks[j].depth != 0 || !reader.isSetOperator(j);
        const OuterOrder order = outerOrder(toks, reader, dialect, orderAt + 2, itemsEnd,
                                            single ? reader.selectItems(first) : std::vector<SelectItem>());
        if (!order.keptInside) {
            m_orderBy = order.text;
            for (const size_t last : orderColumnEnds) {
                const auto name = order.names.find(last);
                m_orderColumns << (name != order.names.end() ? name->second : bareName(reader.text(last), dialect));
            }
        } else if (dialect == Dialect::Sqlite)
            orderInside = true;
        else if (!limited)
            m_unorderable = textOf(orderAt + 2, itemsEnd);
    }
    const size_t bodyEnd = orderAt != Reader::npos    ? (orderInside ? limitEnd : orderAt)
                           : optionAt != Reader::npos ? optionAt
                                                      : toks.size();
    m_body = textOf(first, bodyEnd);
    if (optionAt != Reader::npos)
        m_option = textOf(optionAt, toks.size());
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
    if (!m_option.isEmpty())
        sql += u'\n' + m_option;
    // The statement built passes the same guard, as the database will get it.
    ViewStatement(omdata::sqlForDialect(sql, m_dialect), m_viewName, m_dialect, Markers::Criteria);
    return sql;
}

QString ViewStatement::filtered(const QString &condition, const QStringList &columns) const
{
    if (!m_unorderable.isEmpty())
        throw DataViewError(QStringLiteral("The data view \"%1\" is ordered by \"%2\", which outside its statement "
                                           "names another of its columns: order it by the names of its columns.")
                                .arg(m_viewName, m_unorderable.left(100)));
    for (const QString &column : m_orderColumns)
        if (!columns.contains(column, Qt::CaseInsensitive))
            throw DataViewError(
                QStringLiteral("The data view \"%1\" is ordered by \"%2\", a column it does not select.")
                    .arg(m_viewName, column));
    return wrapped(condition, true);
}

QString ViewStatement::fieldsOnly() const
{
    return wrapped(QStringLiteral("1=0"), false);
}

}  // namespace omreport

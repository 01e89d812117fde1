#include "platform/data/omSqlDialect.h"

#include "platform/data/omLocalDateTime.h"
#include "platform/data/omParams.h"
#include "platform/data/omSqlLexer.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace omdata {

namespace {

// The text without blanks, in lower case and without "dbo.": two spellings of
// one statement compare equal.
QString normalized(const QString &sql)
{
    QString s;
    s.reserve(sql.size());
    for (QChar c : sql)
        if (!c.isSpace())
            s += c.toLower();
    return s.replace(QStringLiteral("dbo."), QString());
}

// Statements whose SQL Server text has no SQLite equivalent short of
// rewriting it, keyed by their normalized text.
const QHash<QString, QString> &sqliteStatements()
{
    static const QHash<QString, QString> statements = [] {
        QHash<QString, QString> h;
        h.insert(normalized(QStringLiteral(
                     "select top 1 CompanyName, Address, City, State, Zip, Phone, Fax, Country,"
                     "(City+', '+State+'  '+Zip) As CityStateZip, (Address+', '+City+', '+State+' '+Zip) As FullAddress"
                     " from dbo.Defaults")),
                 QStringLiteral("select CompanyName, Address, City, State, Zip, Phone, Fax, Country,"
                                " (City||', '||State||'  '||Zip) As CityStateZip,"
                                " (Address||', '||City||', '||State||' '||Zip) As FullAddress"
                                " from Defaults limit 1"));
        return h;
    }();
    return statements;
}

// sp_helpfile [@filename =] name: the file's facts in the procedure's columns.
QString helpFileStatement(const QString &argument)
{
    QString sql =
        QStringLiteral("select f.name as name, 1 as fileid, f.file as filename, 'PRIMARY' as filegroup,"
                       " cast(c.page_count * s.page_size / 1024 as text) || ' KB' as size,"
                       " 'Unlimited' as maxsize, '64 KB' as growth, 'data only' as usage"
                       " from pragma_database_list f, pragma_page_count c, pragma_page_size s where f.name = 'main'");
    if (!argument.isEmpty())
        sql += QStringLiteral(" and f.name = ") + argument;
    return sql;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// The length of the "dbo." or "[dbo]." schema prefix at position i of code,
// or 0. Only a prefix of a name counts, so that dropping it never joins the
// marks around it into a comment.
qsizetype schemaPrefixAt(QStringView sql, qsizetype i)
{
    if (i > 0 && (isNameChar(sql.at(i - 1)) || sql.at(i - 1) == u']'))
        return 0;
    for (QLatin1StringView prefix : {QLatin1StringView("dbo."), QLatin1StringView("[dbo].")}) {
        const qsizetype next = i + prefix.size();
        if (next < sql.size() && sql.mid(i).startsWith(prefix, Qt::CaseInsensitive) &&
            (isNameChar(sql.at(next)) || sql.at(next) == u'[' || sql.at(next) == u'"' || sql.at(next) == u'`'))
            return prefix.size();
    }
    return 0;
}

// Drops the "dbo." schema prefix and the N of N'...' literals; quoted texts
// and comments, as SQLite reads them, stay as they are.
QString plainSqliteText(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        if (const qsizetype prefix = schemaPrefixAt(sql, i)) {
            i += prefix;
            continue;
        }
        const qsizetype skipped = skipQuotedOrComment(sql, i, Dialect::Sqlite);
        if (skipped != i) {
            out += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const bool unicodeLiteral = (sql.at(i) == u'N' || sql.at(i) == u'n') && i + 1 < sql.size() &&
                                    sql.at(i + 1) == u'\'' && (i == 0 || !isNameChar(sql.at(i - 1)));
        if (!unicodeLiteral)  // N'text' is plain 'text' here
            out += sql.at(i);
        ++i;
    }
    return out;
}

// SQL Server's "select [distinct|all] top n" (or "top (n)") of every SELECT
// as SQLite's "limit n" at the end of that SELECT: before the parenthesis
// that closes it, or after the last code of the text. Quoted texts and
// comments stay as they are.
QString topAsLimit(const QString &sql)
{
    static const QRegularExpression top(
        QStringLiteral("select\\s+(?:(?:distinct|all)\\s+)?(top\\s*(?:\\(\\s*(\\d+)\\s*\\)|(\\d+)\\b)\\s*)"),
        QRegularExpression::CaseInsensitiveOption);
    struct Limit {
        int depth;  // the parentheses around the SELECT
        QString rows;
    };
    std::vector<Limit> pending;
    QString out;
    out.reserve(sql.size());
    qsizetype codeEnd = 0;  // in out, past the last code that is no blank and no ";"
    int depth = 0;
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype skipped = skipQuotedOrComment(sql, i, Dialect::Sqlite);
        if (skipped != i) {
            const bool quoted = sql.at(i) != u'-' && sql.at(i) != u'/';
            out += QStringView(sql).mid(i, skipped - i);
            if (quoted)
                codeEnd = out.size();
            i = skipped;
            continue;
        }
        const QChar c = sql.at(i);
        if ((c == u's' || c == u'S') && (i == 0 || !isNameChar(sql.at(i - 1))) &&
            (pending.empty() || pending.back().depth != depth)) {
            const QRegularExpressionMatch m =
                top.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                out += QStringView(sql).mid(i, m.capturedStart(1) - i);
                pending.push_back({depth, m.captured(2) + m.captured(3)});
                i = m.capturedEnd(1);
                continue;
            }
        }
        if (c == u')') {
            if (!pending.empty() && pending.back().depth == depth) {
                out.insert(codeEnd, QStringLiteral(" limit ") + pending.back().rows);
                pending.pop_back();
            }
            --depth;
        } else if (c == u'(')
            ++depth;
        out += c;
        if (!c.isSpace() && c != u';')
            codeEnd = out.size();
        ++i;
    }
    for (; !pending.empty(); pending.pop_back())
        out.insert(codeEnd, QStringLiteral(" limit ") + pending.back().rows);
    return out;
}

// The tokens of an SQL text that a comparison is made of, as SQLite reads it:
// names (bare or quoted), markers, comparison operators, dots and the rest.
// Comments and blanks make no token.
struct SqlToken {
    enum Kind { Name, Marker, Comparison, Dot, Other } kind;
    qsizetype start, end;
};

std::vector<SqlToken> comparisonTokens(QStringView sql)
{
    std::vector<SqlToken> tokens;
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        const qsizetype skipped = skipQuotedOrComment(sql, i, Dialect::Sqlite);
        if (skipped != i) {
            if (c == u'"' || c == u'[' || c == u'`')
                tokens.push_back({SqlToken::Name, i, skipped});
            else if (c == u'\'')
                tokens.push_back({SqlToken::Other, i, skipped});
            i = skipped;
        } else if (startsMarker(sql, i)) {
            qsizetype j = i + 1;
            while (j < sql.size() && isNameChar(sql.at(j)))
                ++j;
            tokens.push_back({SqlToken::Marker, i, j});
            i = j;
        } else if (isNameChar(c)) {
            qsizetype j = i;
            while (j < sql.size() && isNameChar(sql.at(j)))
                ++j;
            tokens.push_back({c.isDigit() ? SqlToken::Other : SqlToken::Name, i, j});  // a number is no name
            i = j;
        } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
            qsizetype j = i + 1;
            if (j < sql.size() && (sql.at(j) == u'=' || (c == u'<' && sql.at(j) == u'>')))
                ++j;
            tokens.push_back({c == u'!' && j == i + 1 ? SqlToken::Other : SqlToken::Comparison, i, j});
            i = j;
        } else {
            if (!c.isSpace())
                tokens.push_back({c == u'.' ? SqlToken::Dot : SqlToken::Other, i, i + 1});
            ++i;
        }
    }
    return tokens;
}

bool isWord(QStringView sql, const SqlToken &t, QLatin1StringView word)
{
    return t.kind == SqlToken::Name && sql.mid(t.start, t.end - t.start).compare(word, Qt::CaseInsensitive) == 0;
}

// The first token of a column reference ("a", "t.a", "[t].[a]") whose last
// token is at index last, or -1 when no name ends there.
qsizetype columnStart(const std::vector<SqlToken> &tokens, qsizetype last)
{
    if (last < 0 || tokens[size_t(last)].kind != SqlToken::Name)
        return -1;
    qsizetype first = last;
    while (first >= 2 && tokens[size_t(first - 1)].kind == SqlToken::Dot &&
           tokens[size_t(first - 2)].kind == SqlToken::Name)
        first -= 2;
    return first;
}

// The last token of a column reference whose first token is at index first, or -1.
qsizetype columnEnd(const std::vector<SqlToken> &tokens, qsizetype first)
{
    const qsizetype count = qsizetype(tokens.size());
    if (first >= count || tokens[size_t(first)].kind != SqlToken::Name)
        return -1;
    qsizetype last = first;
    while (last + 2 < count && tokens[size_t(last + 1)].kind == SqlToken::Dot &&
           tokens[size_t(last + 2)].kind == SqlToken::Name)
        last += 2;
    return last;
}

}  // namespace

QString sqliteDateTimesByValue(const QString &sql, const QSet<QString> &dateTimeParams)
{
    if (dateTimeParams.isEmpty())
        return sql;
    const std::vector<SqlToken> tokens = comparisonTokens(sql);
    if (tokens.empty() || !(isWord(sql, tokens.front(), QLatin1StringView("select")) ||
                            isWord(sql, tokens.front(), QLatin1StringView("with"))))
        return sql;
    const qsizetype count = qsizetype(tokens.size());
    std::vector<std::pair<qsizetype, qsizetype>> columns;  // token ranges, first and last
    for (qsizetype i = 0; i < count; ++i) {
        const SqlToken &t = tokens[size_t(i)];
        if (t.kind != SqlToken::Marker ||
            !dateTimeParams.contains(sql.mid(t.start + 1, t.end - t.start - 1).toLower()))
            continue;
        if (i >= 1 && tokens[size_t(i - 1)].kind == SqlToken::Comparison) {  // column op :p
            const qsizetype first = columnStart(tokens, i - 2);
            if (first >= 0)
                columns.emplace_back(first, i - 2);
        } else if (i >= 1 && isWord(sql, tokens[size_t(i - 1)], QLatin1StringView("between"))) {
            qsizetype last = i - 2;
            if (last >= 0 && isWord(sql, tokens[size_t(last)], QLatin1StringView("not")))
                --last;
            const qsizetype first = columnStart(tokens, last);
            if (first >= 0)
                columns.emplace_back(first, last);
        }
        if (i + 1 < count && tokens[size_t(i + 1)].kind == SqlToken::Comparison) {  // :p op column
            const qsizetype last = columnEnd(tokens, i + 2);
            if (last >= 0)
                columns.emplace_back(i + 2, last);
        }
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    QString out;
    out.reserve(sql.size() + qsizetype(columns.size()) * 40);
    qsizetype at = 0;
    for (const auto &[first, last] : columns) {
        const qsizetype start = tokens[size_t(first)].start, end = tokens[size_t(last)].end;
        if (start < at)
            continue;
        out += QStringView(sql).mid(at, start - at);
        out += QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', ");
        out += QStringView(sql).mid(start, end - start);
        out += u')';
        at = end;
    }
    out += QStringView(sql).mid(at);
    return out;
}

QString sqlForDialect(const QString &sql, Dialect dialect)
{
    if (dialect != Dialect::Sqlite)
        return sql;
    const auto known = sqliteStatements().constFind(normalized(sql));
    if (known != sqliteStatements().constEnd())
        return *known;
    static const QRegularExpression helpFile(
        QStringLiteral(
            "^\\s*(?:exec(?:ute)?\\s+)?(?:dbo\\.)?sp_helpfile\\b\\s*(?:@filename\\s*=\\s*)?(.*?)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = helpFile.match(sql);
    if (m.hasMatch())
        return helpFileStatement(m.captured(1));
    return topAsLimit(plainSqliteText(sql));
}

QString storedDateTimeText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QVariant bindValueFor(const QVariant &value, Dialect dialect)
{
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    if (dialect != Dialect::Sqlite || value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime: return storedDateTimeText(value.toDateTime());
    case QMetaType::QDate: return storedDateTimeText(localStartOfDay(value.toDate()));
    case QMetaType::Bool: return value.toBool() ? 1 : 0;
    default: return value;
    }
}

QString quotedIdentifier(const QString &name, Dialect dialect)
{
    if (dialect == Dialect::Sqlite && name.contains(u']'))
        return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
}

QString quotedTableName(const QString &name, Dialect dialect)
{
    QStringList parts;
    QString part;
    qsizetype i = 0;
    while (i < name.size()) {
        bool closed = false;
        const qsizetype end = name.at(i) == u'[' ? skipQuotedOrComment(name, i, dialect, &closed) : i;
        if (closed) {
            part += name.mid(i + 1, end - i - 2).replace(QStringLiteral("]]"), QStringLiteral("]"));
            i = end;
        } else if (name.at(i) == u'.') {
            parts << quotedIdentifier(part, dialect);
            part.clear();
            ++i;
        } else {
            part += name.at(i++);
        }
    }
    parts << quotedIdentifier(part, dialect);
    return parts.join(u'.');
}

}  // namespace omdata

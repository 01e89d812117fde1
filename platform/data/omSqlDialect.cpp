#include "platform/data/omSqlDialect.h"

#include "platform/data/omLocalDateTime.h"
#include "platform/data/omSqlLexer.h"

#include <QHash>
#include <QRegularExpression>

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

}  // namespace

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

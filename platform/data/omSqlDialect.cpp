#include "platform/data/omSqlDialect.h"

#include <QHash>
#include <QRegularExpression>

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
                 QStringLiteral(
                     "select CompanyName, Address, City, State, Zip, Phone, Fax, Country,"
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
    QString sql = QStringLiteral(
        "select f.name as name, 1 as fileid, f.file as filename, 'PRIMARY' as filegroup,"
        " cast(c.page_count * s.page_size / 1024 as text) || ' KB' as size,"
        " 'Unlimited' as maxsize, '64 KB' as growth, 'data only' as usage"
        " from pragma_database_list f, pragma_page_count c, pragma_page_size s where f.name = 'main'");
    if (!argument.isEmpty())
        sql += QStringLiteral(" and f.name = ") + argument;
    return sql;
}

bool unicodePrefix(const QString &before)
{
    return before.endsWith(u'N', Qt::CaseInsensitive)
           && (before.size() == 1 || !(before.at(before.size() - 2).isLetterOrNumber() || before.at(before.size() - 2) == u'_'));
}

// Drops the "dbo." schema prefix and the N of N'...' literals, outside literals.
QString plainSqliteText(const QString &sql)
{
    static const QRegularExpression dbo(QStringLiteral("(?<![\\w\\]])(\\[dbo\\]|dbo)\\."),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype start = 0;
    bool inQuote = false;
    for (qsizetype i = 0; i <= sql.size(); ++i) {
        if (i == sql.size() || sql.at(i) == u'\'') {
            QString part = sql.mid(start, i - start);
            if (!inQuote) {
                part.replace(dbo, QString());
                if (i < sql.size() && unicodePrefix(part))   // N'text' is plain 'text' here
                    part.chop(1);
            }
            out += part;
            if (i < sql.size())
                out += u'\'';
            inQuote = !inQuote;
            start = i + 1;
        }
    }
    return out;
}

QString topAsLimit(const QString &sql)
{
    static const QRegularExpression top(QStringLiteral("^(\\s*select\\s+(?:distinct\\s+)?)top\\s*\\(?\\s*(\\d+)\\s*\\)?\\s+"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(sql);
    if (!m.hasMatch())
        return sql;
    QString body = m.captured(1) + sql.mid(m.capturedEnd());
    body = body.trimmed();
    if (body.endsWith(u';'))
        body.chop(1);
    return body + QStringLiteral(" limit ") + m.captured(2);
}

} // namespace

QString sqlForDialect(const QString &sql, Dialect dialect)
{
    if (dialect != Dialect::Sqlite)
        return sql;
    const auto known = sqliteStatements().constFind(normalized(sql));
    if (known != sqliteStatements().constEnd())
        return *known;
    static const QRegularExpression helpFile(
        QStringLiteral("^\\s*(?:exec(?:ute)?\\s+)?(?:dbo\\.)?sp_helpfile\\b\\s*(?:@filename\\s*=\\s*)?(.*?)\\s*;?\\s*$"),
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
    case QMetaType::QDateTime:
        return storedDateTimeText(value.toDateTime());
    case QMetaType::QDate:
        return storedDateTimeText(value.toDate().startOfDay());
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QString quotedIdentifier(const QString &name)
{
    QStringList parts = name.split(u'.');
    for (QString &p : parts) {
        if (p.startsWith(u'[') && p.endsWith(u']'))
            continue;
        p = u'[' + p.replace(QStringLiteral("]"), QStringLiteral("]]")) + u']';
    }
    return parts.join(u'.');
}

} // namespace omdata

#include "platform/data/omConnectionString.h"

#include "platform/data/omDatabaseError.h"

#include <QUrl>

namespace omdata {

namespace {

// Qt's ODBC driver reads an attribute string holding ".dsn" anywhere as the
// name of a file data source, and the connection then fails.
bool looksLikeFileDsn(const QString &text)
{
    return text.contains(QLatin1String(".dsn"), Qt::CaseInsensitive);
}

bool isLogin(const QString &key)
{
    return key.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0 ||
           key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0;
}

// Reads a braced value starting at s[pos] == '{'; pos ends after the closing brace.
QString readBraced(const QString &s, qsizetype &pos)
{
    QString value;
    ++pos;
    while (pos < s.size()) {
        const QChar c = s.at(pos);
        if (c == u'}') {
            if (pos + 1 < s.size() && s.at(pos + 1) == u'}') {
                value += u'}';
                pos += 2;
                continue;
            }
            ++pos;
            return value;
        }
        value += c;
        ++pos;
    }
    throw DatabaseError(QStringLiteral("Connection string: a value opened with \"{\" is not closed"));
}

void appendAttribute(QString &out, const QString &key, const QString &value)
{
    if (looksLikeFileDsn(key) || looksLikeFileDsn(value)) {
        // A login is never shown.
        const QString named = isLogin(key) ? key : QStringLiteral("%1 (\"%2\")").arg(key, value);
        throw DatabaseError(QStringLiteral("The connection setting %1 holds \".dsn\", which the ODBC driver manager "
                                           "would read as the name of a file data source. Please rename or move what "
                                           "it names, or choose another value.")
                                .arg(named));
    }
    if (!out.isEmpty())
        out += u';';
    out += key + u'=' + quoteConnectionValue(value);
}

int timeoutOf(const ConnectionPieces &pieces)
{
    bool ok = false;
    const int t = pieceValue(pieces, QStringLiteral("LoginTimeout")).trimmed().toInt(&ok);
    return ok && t >= 0 ? t : -1;
}

void appendLogin(QString &out, const ConnectionPieces &pieces)
{
    if (hasPiece(pieces, QStringLiteral("User_Name")))
        appendAttribute(out, QStringLiteral("UID"), pieceValue(pieces, QStringLiteral("User_Name")));
    if (hasPiece(pieces, QStringLiteral("Password")))
        appendAttribute(out, QStringLiteral("PWD"), pieceValue(pieces, QStringLiteral("Password")));
}

// Asks the driver manager (unixODBC) to set SQL_ATTR_NOSCAN on every
// statement it makes, those Qt makes too: the driver then sends the text as
// it is, never rewriting what stands in braces as ODBC escapes. Last among the
// attributes, as the last one of a name counts. The SQLite driver does not
// know the setting, and gets none.
void appendNoEscapeScanning(QString &out)
{
    appendAttribute(out, QStringLiteral("DMStmtAttr"), QStringLiteral("SQL_ATTR_NOSCAN=SQL_NOSCAN_ON"));
}

OdbcTarget nativeTarget(const ConnectionPieces &pieces)
{
    OdbcTarget t;
    appendAttribute(t.attributes, QStringLiteral("DRIVER"), QStringLiteral("FreeTDS"));
    QString server = pieceValue(pieces, QStringLiteral("Server"));
    const qsizetype comma = server.indexOf(u',');
    appendAttribute(t.attributes, QStringLiteral("SERVER"), comma < 0 ? server : server.left(comma).trimmed());
    if (comma >= 0)
        appendAttribute(t.attributes, QStringLiteral("Port"), server.mid(comma + 1).trimmed());
    appendAttribute(t.attributes, QStringLiteral("DATABASE"), pieceValue(pieces, QStringLiteral("Database")));
    appendLogin(t.attributes, pieces);
    if (pieceValue(pieces, QStringLiteral("OSAuthent")).compare(QStringLiteral("Yes"), Qt::CaseInsensitive) == 0)
        appendAttribute(t.attributes, QStringLiteral("Trusted_Connection"), QStringLiteral("Yes"));
    const QString app = pieceValue(pieces, QStringLiteral("ApplicationName"));
    if (!app.isEmpty())
        appendAttribute(t.attributes, QStringLiteral("APP"), app);
    const QString wsid = pieceValue(pieces, QStringLiteral("Workstation"));
    if (!wsid.isEmpty())
        appendAttribute(t.attributes, QStringLiteral("WSID"), wsid);
    appendAttribute(t.attributes, QStringLiteral("ClientCharset"), QStringLiteral("UTF-8"));
    appendNoEscapeScanning(t.attributes);
    t.loginTimeout = timeoutOf(pieces);
    return t;
}

// The SQLite driver also takes its file as a URI, in which every "." can be
// written as "%2E": so a path holding ".dsn" still reaches it.
QString sqliteDatabaseValue(const QString &path)
{
    if (!looksLikeFileDsn(path))
        return path;
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/", "."));
}

// What the SQLite driver can take as it stands: no quoting, nothing that
// looks like a file data source.
bool plainForSqlite(const QString &key, const QString &value)
{
    return quoteConnectionValue(value) == value && !looksLikeFileDsn(key) && !looksLikeFileDsn(value);
}

OdbcTarget odbcTarget(const ConnectionPieces &pieces)
{
    OdbcTarget t;
    const QString driver = pieceValue(pieces, QStringLiteral("ODBCDriver"));
    if (driver.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("No ODBC driver is named in the connection settings"));
    t.sqlite = driver.contains(QStringLiteral("SQLite"), Qt::CaseInsensitive);
    appendAttribute(t.attributes, QStringLiteral("DRIVER"), driver);
    const QString database = pieceValue(pieces, QStringLiteral("Database"));
    if (t.sqlite && (database.contains(u';') || database.contains(u'{') || database.contains(u'}')))
        throw DatabaseError(QStringLiteral("The SQLite ODBC driver cannot open a database file whose path holds \";\", "
                                           "\"{\" or \"}\": %1")
                                .arg(database));
    if (hasPiece(pieces, QStringLiteral("Database")))
        appendAttribute(t.attributes, QStringLiteral("DATABASE"), t.sqlite ? sqliteDatabaseValue(database) : database);
    if (t.sqlite)
        t.databaseFile = database;
    // The SQLite driver has no login and reads no quoted values: it gets no
    // login, and only attributes it can take as they stand.
    if (!t.sqlite)
        appendLogin(t.attributes, pieces);
    t.loginTimeout = timeoutOf(pieces);
    if (t.sqlite && t.loginTimeout > 0)  // the SQLite driver's busy wait, in milliseconds
        appendAttribute(t.attributes, QStringLiteral("Timeout"), QString::number(t.loginTimeout * 1000));
    if (hasPiece(pieces, QStringLiteral("ODBCAdvanced"))) {
        for (const auto &[key, value] : parseConnectionString(pieceValue(pieces, QStringLiteral("ODBCAdvanced"))))
            if (!key.isEmpty() && (!t.sqlite || plainForSqlite(key, value)))
                appendAttribute(t.attributes, key, value);
    }
    if (!t.sqlite)
        appendNoEscapeScanning(t.attributes);
    return t;
}

}  // namespace

ConnectionPieces parseConnectionString(const QString &s)
{
    ConnectionPieces pieces;
    qsizetype pos = 0;
    while (pos < s.size()) {
        const qsizetype eq = s.indexOf(u'=', pos);
        const qsizetype semi = s.indexOf(u';', pos);
        if (eq < 0 || (semi >= 0 && semi < eq)) {  // a piece without "=": skipped
            if (semi < 0)
                break;
            pos = semi + 1;
            continue;
        }
        const QString key = s.mid(pos, eq - pos).trimmed();
        pos = eq + 1;
        QString value;
        if (pos < s.size() && s.at(pos) == u'{') {
            value = readBraced(s, pos);
            const qsizetype next = s.indexOf(u';', pos);
            if (!s.mid(pos, next < 0 ? -1 : next - pos).trimmed().isEmpty())
                throw DatabaseError(QStringLiteral("Connection string: text follows the closing \"}\" of %1").arg(key));
            pos = next < 0 ? s.size() : next + 1;
        } else {
            const qsizetype next = s.indexOf(u';', pos);
            value = s.mid(pos, next < 0 ? -1 : next - pos);
            pos = next < 0 ? s.size() : next + 1;
        }
        pieces.append({key, value});
    }
    return pieces;
}

QString pieceValue(const ConnectionPieces &pieces, const QString &key)
{
    for (const auto &[k, v] : pieces)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool hasPiece(const ConnectionPieces &pieces, const QString &key)
{
    for (const auto &piece : pieces)
        if (piece.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString quoteConnectionValue(const QString &value)
{
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') &&
                       value.trimmed().size() == value.size();
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + quoted + u'}';
}

OdbcTarget odbcTargetFor(const QString &connectionString, const QString &defaultDriverId)
{
    const ConnectionPieces pieces = parseConnectionString(connectionString);
    QString driverId = pieceValue(pieces, QStringLiteral("DriverID")).trimmed();
    if (driverId.isEmpty())
        driverId = defaultDriverId.trimmed();
    if (driverId.compare(QStringLiteral("MSSQL"), Qt::CaseInsensitive) == 0)
        return nativeTarget(pieces);
    if (driverId.compare(QStringLiteral("ODBC"), Qt::CaseInsensitive) == 0)
        return odbcTarget(pieces);
    throw DatabaseError(QStringLiteral("Unknown database driver \"%1\"").arg(driverId));
}

}  // namespace omdata

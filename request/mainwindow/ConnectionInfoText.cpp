/*
 * Produces two pieces of text for support: a summary of the program, database files, driver and
 * logins, and the lines of the connection file with their secrets masked. ConnectionInfoText
 * gathers the first from GlobalRecord, the given TAppInfo and queries on the live connection.
 * SettingsFileLines reads the file and sends each line through MaskedSettingsLine before it is
 * returned. The two do not depend on each other.
 */
#include "request/mainwindow/ConnectionInfoText.h"

#include "request/base/UserIdentityNames.h"
#include "request/data/RequestDataModule.h"

#include "common/forms/AppInfo.h"
#include "common/omGlobals.h"

#include "platform/data/omConnectionString.h"
#include "platform/data/omQuery.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

QString onOff(bool on)
{
    return on ? QStringLiteral("On") : QStringLiteral("Off");
}

// Gives an empty text when there is no data module or no such column. The query belongs to the
// data module: it is opened here if needed and left open for its other users.
QString defaultsText(const char *field)
{
    if (!DataModule1)
        return {};
    omdata::Query &defaults = *DataModule1->sqlDefaults;
    if (!defaults.active())
        defaults.open();
    const omdata::Field *f = defaults.findField(QLatin1String(field));
    return f ? f->asString() : QString();
}

// "Data File: " with its size, limit and growth, or "Log File: ", for each file
// of the connected database.
QString databaseFilesText(omdata::Connection *connection)
{
    QString text;
    omdata::Query files(connection);
    // SQL Server gives log files the group id 0, so this order lists them before the data file of
    // group 1.
    files.setSql(QStringLiteral("select groupid, size, name, filename from sysfiles\norder by groupid asc"));
    files.open();
    omdata::Query help(connection);
    help.setSql(QStringLiteral("exec sp_helpfile @filename = :pName"));
    for (files.first(); !files.eof(); files.next()) {
        const QString fileName = files.fieldByName(QStringLiteral("filename")).asString();
        if (files.fieldByName(QStringLiteral("groupid")).asInteger() != 1) {
            text += QStringLiteral("Log File: ") + fileName + u'\n';
            continue;
        }
        text += QStringLiteral("Data File: ") + fileName + u'\n';
        help.close();
        // sp_helpfile expects the logical name of the file, so the parameter takes the "name"
        // column and not the path in "filename". The query is closed before and opened after, so
        // that it runs again for this row.
        help.paramByName(QStringLiteral("pName")).setAsString(files.fieldByName(QStringLiteral("name")).asString());
        help.open();
        // No row from sp_helpfile leaves the value blank, while the label is still written.
        const auto value = [&help](const char *field) {
            return help.isEmpty() ? QString() : help.fieldByName(QLatin1String(field)).asString();
        };
        text += QStringLiteral("Data File Size: ") + value("Size") + u'\n';
        text += QStringLiteral("Max Data File Size: ") + value("MaxSize") + u'\n';
        text += QStringLiteral("Data File Growth: ") + value("Growth") + u'\n';
    }
    return text;
}

// The driver the connection runs on: the driver id of its connection string
// and, for ODBC, the ODBC driver it names. (The settings' driver id can name
// another: a settings file naming the SQLite driver still connects through
// ODBC.)
QString driverText(const omdata::Connection *connection)
{
    // Without a connection there is no string to read, so the driver name from the settings is all
    // that can be shown.
    if (!connection)
        return GlobalRecord.DBDriverName;
    const omdata::ConnectionPieces pieces = omdata::parseConnectionString(connection->connectionString());
    QString id = omdata::pieceValue(pieces, QStringLiteral("DriverID")).trimmed();
    if (id.isEmpty())
        id = connection->driverName();
    const QString odbcDriver = omdata::pieceValue(pieces, QStringLiteral("ODBCDriver")).trimmed();
    // "DriverID=ODBC;ODBCDriver=SQL Server" gives "ODBC (SQL Server)". Without an ODBCDriver
    // piece, or with another driver id, the id stands alone.
    if (id.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0 && !odbcDriver.isEmpty())
        return id + QStringLiteral(" (") + odbcDriver + u')';
    return id;
}

}  // namespace

QString ConnectionInfoText(const TAppInfo &info)
{
    const QString cursorLocation = defaultsText("QueryCursorLocation");
    const QString cursorType = defaultsText("QueryCursorType");
    const omGlobalRecord &g = GlobalRecord;
    QString text = ApplicationTitle + QStringLiteral(" Version: ") + g.ProgramBuildVersion + u'\n';
    text += QStringLiteral("Exe File: ") + QCoreApplication::applicationFilePath() + u'\n';
    text += QStringLiteral("Connection File: ") + info.ConnectFile + u'\n';
    text += databaseFilesText(info.ADO);
    text += u'\n';
    text += QStringLiteral("SQL Windows Authentication Mode: ") + onOff(g.UseWindowsAuthentication) + u'\n';
    text += QStringLiteral("Windows Login Mode: ") + onOff(g.UseWindowsLogin) + u'\n';
    text += u'\n';
    text += QStringLiteral("SQL Driver: ") + driverText(info.ADO) + u'\n';
    text += QStringLiteral("\nSQL Cursor Location: ") + cursorLocation;
    text += QStringLiteral("\nSQL Cursor Type: ") + cursorType;
    text += QStringLiteral("\nSQL Server: ") + g.DBServerName;
    text += QStringLiteral("\nSQL Database: ") + g.DBName;
    text += QStringLiteral("\nDatabase ID: ") + g.DBId;
    // Shows the same flag as the On/Off line further up, here as -1 or 0.
    text += QStringLiteral("\nAuthentication Used: ") + QString::number(g.UseWindowsAuthentication ? -1 : 0);
    text += QStringLiteral("\nOM Login Account: ") + g.UserLogin;
    text += QStringLiteral("\nWindows Login: ") + WindowsLoginName();
    return text;
}

// Returns the line with its value replaced when the key is a secret one, and unchanged otherwise.
// The first two tests look for the name anywhere in the line, even without an equals sign, and
// drop the rest of the line.
QString MaskedSettingsLine(const QString &line)
{
    const QString masked = QStringLiteral("=XXXXX");
    if (line.contains(QLatin1String("SQLLogin")))
        return QStringLiteral("SQLLogin") + masked;
    if (line.contains(QLatin1String("SQLPassword")))
        return QStringLiteral("SQLPassword") + masked;
    // The key ends at the first equals sign, so " Password = a=b" becomes "Password=XXXXX" and no
    // part of the value remains. A line without one, such as a section heading, is returned as it
    // is.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return line;
    // Keys are matched as the profile functions match them: trimmed and in
    // any letter case, so "sqlpassword = ..." is as secret as "SQLPassword=".
    const QString key = line.left(equals).trimmed();
    // The whole key must match, so a key that merely begins with "key" is left readable.
    for (const char *secret : {"username", "password", "key", "iv", "SQLLogin", "SQLPassword"})
        if (key.compare(QLatin1String(secret), Qt::CaseInsensitive) == 0)
            return key + masked;
    return line;
}

// Failures are reported as a line of the result and not thrown. A blank path gives that line
// alone; a file that cannot be opened gives it below the heading with the path.
QStringList SettingsFileLines(const QString &path)
{
    const QString failed = QStringLiteral("Failed to read connection file.");
    if (path.trimmed().isEmpty())
        return {failed};
    QStringList lines{QString(), QStringLiteral("Connection File: ") + path};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        lines << failed;
        return lines;
    }
    QTextStream in(&file);
    QString line;
    while (in.readLineInto(&line))
        lines << MaskedSettingsLine(line);
    // A read error can come after some lines have arrived. They are kept, and the failure line at
    // the end tells that the list may be incomplete.
    if (in.status() != QTextStream::Ok || file.error() != QFileDevice::NoError)
        lines << failed;
    return lines;
}

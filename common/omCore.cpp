/*
 * Turns GlobalRecord's connection fields into a connection string and opens connections with it.
 * BuildConnectionString chooses one of two string forms by DBDriver and keeps the result in
 * DBConnStr. DatabaseConnected takes its string from the caller but the driver name from
 * GlobalRecord, so both must come from the same settings. Computer and user names come from the
 * host identity.
 */
#include "common/omCore.h"

#include "common/omGlobals.h"
#include "common/omSysUtils.h"

#include "platform/data/omConnection.h"
#include "platform/data/omConnectionString.h"
#include "platform/odbc/omOdbcDrivers.h"
#include "platform/sys/omHostIdentity.h"

#include <QStringList>

Q_LOGGING_CATEGORY(lcOmCore, "om.core")

namespace {

// The application object's component name enters the string; the programs
// leave it empty.
const QString kApplicationComponentName;

QString q(const QString &value)
{
    return omdata::quoteConnectionValue(value);
}

// A value in braces, as the native form writes its server.
QString braced(QString value)
{
    // Doubling a closing brace keeps it from ending the value: "a}b" becomes "{a}}b}".
    return u'{' + value.replace(QStringLiteral("}"), QStringLiteral("}}")) + u'}';
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString nativeConnectionString(const omGlobalRecord &g)
{
    const QString db = q(g.DBName);
    // The server is braced while the database name, login and password are quoted; the timeout is
    // a number and goes in bare.
    return QStringLiteral("SERVER=") + braced(g.DBServerName) + QStringLiteral(";User_Name=") + q(g.DBUserName) +
           QStringLiteral(";Password=") + q(g.DBUserPassword) + QStringLiteral(";ApplicationName=") +
           q(kApplicationComponentName) + QStringLiteral(";Workstation=") + q(GetComputerNameText()) +
           QStringLiteral(";DATABASE=") + db + QStringLiteral(";MARS=yes") + QStringLiteral(";LoginTimeout=") +
           QString::number(g.DBTimeOutSeconds) + QStringLiteral(";OSAuthent=") + yesNo(g.UseWindowsAuthentication) +
           QStringLiteral(";MetaDefCatalog=") + db + QStringLiteral(";MetaCurCatalog=") + db +
           QStringLiteral(";MetaDefSchema=dbo;MetaCurSchema=dbo;DriverID=MSSQL");
}

QString odbcConnectionString(const omGlobalRecord &g)
{
    const QString db = q(g.DBName);
    // These pairs form a string within a string. The names are quoted for the inner level, and the
    // whole is braced below so that its semicolons do not split the outer string.
    const QString advanced = QStringLiteral("SERVER=") + q(g.DBServerName) + QStringLiteral(";Trusted_Connection=") +
                             yesNo(g.UseWindowsAuthentication) + QStringLiteral(";APP=") +
                             q(kApplicationComponentName) + QStringLiteral(";WSID=") + q(GetComputerNameText()) +
                             QStringLiteral(";MARS_Connection=yes;TrustServerCertificate=yes");
    return QStringLiteral("ODBCDriver=") + q(g.DBDriver) + QStringLiteral(";LoginTimeout=") +
           QString::number(g.DBTimeOutSeconds) + QStringLiteral(";ODBCVersion=3.8") + QStringLiteral(";User_Name=") +
           q(g.DBUserName) + QStringLiteral(";Password=") + q(g.DBUserPassword) + QStringLiteral(";Database=") + db +
           QStringLiteral(";ODBCAdvanced=") + braced(advanced) + QStringLiteral(";MetaDefCatalog=") + db +
           QStringLiteral(";MetaCurCatalog=") + db +
           QStringLiteral(";MetaDefSchema=dbo;MetaCurSchema=dbo;DriverID=ODBC");
}

}  // namespace

QString ODBCDriverName(int n)
{
    return n == 11 ? QStringLiteral("SQL Server Native Client 11.0")
                   : QStringLiteral("ODBC Driver %1 for SQL Server").arg(n);
}

bool IsODBCDriverInstalled(int n)
{
    return omodbc::isDriverInstalled(ODBCDriverName(n));
}

void BuildConnectionString()
{
    // The match is exact and case-sensitive, so "mssql" would take the ODBC form.
    GlobalRecord.DBConnStr = GlobalRecord.DBDriver == QLatin1String("MSSQL") ? nativeConnectionString(GlobalRecord)
                                                                             : odbcConnectionString(GlobalRecord);
}

bool DatabaseConnected(omdata::Connection &connection, const QString &connectionString, QString *failure)
{
    try {
        // The old connection and its parameters go first, so that nothing set for an earlier
        // string carries over into this one.
        connection.close();
        connection.clearParams();
        connection.setDriverName(GlobalRecord.DBDriverName);
        connection.setConnectionString(connectionString);
        connection.setLoginPrompt(false);
        connection.open();
        // *failure is written only in the catch: when open() returns without throwing but the
        // connection is not open, the result is false and *failure keeps its old content.
        return connection.connected();
    } catch (const std::exception &e) {
        qCWarning(lcOmCore).noquote() << "omCore.DatabaseConnected Error:" << QString::fromUtf8(e.what());
        if (failure)
            *failure = QString::fromUtf8(e.what());
        return false;
    }
}

QString GetComputerNameText()
{
    return omsys::hostIdentity().computerName();
}

QString GetWindowsUserName()
{
    return TrimText(omsys::hostIdentity().userName());
}

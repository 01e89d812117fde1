#include "platform/odbc/omOdbcDrivers.h"

#include "platform/settings/omIniFile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

// The driver manager's built-in place of its settings (unixODBC's odbcinst
// library; the header that declares them is not usable on its own).
extern "C" {
char *odbcinst_system_file_path(char *buffer);
char *odbcinst_system_file_name(char *buffer);
}

namespace omodbc {
namespace {

// The environment first (read anew each time), then the driver manager's
// built-in default.
QString setting(const char *variable, char *(*builtIn)(char *))
{
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    char buffer[FILENAME_MAX + 1] = {};
    return QString::fromLocal8Bit(builtIn(buffer));
}

QStringList driverNames(const omsys::IniFile &list)
{
    QStringList names = list.sections();
    names.removeIf([](const QString &s) { return s.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0; });
    return names;
}

}  // namespace

QString driverListFile()
{
    return QDir(setting("ODBCSYSINI", &odbcinst_system_file_path))
        .filePath(setting("ODBCINSTINI", &odbcinst_system_file_name));
}

QStringList installedDrivers()
{
    return driverNames(omsys::IniFile(driverListFile()));
}

bool isDriverInstalled(const QString &name)
{
    return installedDrivers().contains(name, Qt::CaseInsensitive);
}

QStringList sqlServerDrivers()
{
    const omsys::IniFile list(driverListFile());
    QStringList found;
    for (const QString &name : driverNames(list)) {
        const QString library = QFileInfo(list.readString(name, QStringLiteral("Driver"), QString())).fileName();
        if (name.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive) ||
            name.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive) ||
            library.startsWith(QLatin1String("libtdsodbc"), Qt::CaseInsensitive))
            found << name;
    }
    return found;
}

}  // namespace omodbc

#pragma once
// The ODBC drivers installed with the driver manager (unixODBC): the
// sections of its odbcinst.ini, found where the driver manager looks for it
// (ODBCSYSINI / ODBCINSTINI, else its built-in place). The file is read on
// every call, so a changed list shows at once.
#include <QString>
#include <QStringList>

namespace omodbc {

// Full path of the driver manager's odbcinst.ini.
QString driverListFile();

// Every installed driver's name, in the file's order.
QStringList installedDrivers();

// Whether a driver of that name is installed (letter case ignored).
bool isDriverInstalled(const QString &name);

// The installed drivers that reach SQL Server, in the file's order: those
// whose name says "SQL Server" and those of FreeTDS (by name or library).
QStringList sqlServerDrivers();

}  // namespace omodbc

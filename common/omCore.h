#pragma once
// Connection string and connecting; the computer and user names.
#include <QLoggingCategory>
#include <QString>

namespace omdata {
class Connection;
}

Q_DECLARE_LOGGING_CATEGORY(lcOmCore)

// "ODBC Driver <n> for SQL Server" (11: "SQL Server Native Client 11.0") is
// among the driver manager's installed drivers, letter case ignored. The
// whole list is omodbc::installedDrivers().
bool IsODBCDriverInstalled(int n);
QString ODBCDriverName(int n);

// Builds GlobalRecord.DBConnStr from the connection fields: the native form
// for DBDriver "MSSQL", the ODBC form for anything else. Values are quoted
// so that none can add pieces.
void BuildConnectionString();

// Opens the connection with the string and GlobalRecord.DBDriverName,
// closing it first; reports whether it is open. A failure goes to the
// "om.core" log category (never the string itself) and into *failure when
// given, and gives false.
bool DatabaseConnected(omdata::Connection &connection, const QString &connectionString, QString *failure = nullptr);

QString GetComputerNameText();
QString GetWindowsUserName();

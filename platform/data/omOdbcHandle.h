#pragma once
// The ODBC handle inside what Qt's ODBC driver gives as a connection's or a
// result's handle (QSqlDriver::handle(), QSqlResult::handle()).
#include <QVariant>

namespace omdata {

// An SQLHANDLE; throws DatabaseError when the value holds no ODBC handle.
void *odbcHandle(const QVariant &handle);

// The driver's messages about the last call on a handle of the type
// (SQL_HANDLE_STMT, SQL_HANDLE_DBC), joined by blanks; empty when it has none.
QString odbcDiagnostics(short handleType, void *handle);

}  // namespace omdata

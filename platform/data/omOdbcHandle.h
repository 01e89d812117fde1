#pragma once
// The ODBC handle inside what Qt's ODBC driver gives as a connection's or a
// result's handle (QSqlDriver::handle(), QSqlResult::handle()).
#include <QVariant>

namespace omdata {

// An SQLHANDLE; throws DatabaseError when the value holds no ODBC handle.
void *odbcHandle(const QVariant &handle);

}  // namespace omdata

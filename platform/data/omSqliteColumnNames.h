#pragma once
// The names SQLite gives the columns of a statement. The SQLite ODBC driver
// cuts a column name at its last "." (it takes "a.b" for a table's column), so
// an alias such as "Unit.Name" comes through it as "Name"; SQLite's own names
// are read by preparing the statement, which runs nothing, on a read-only
// connection of its own to the same file.
#include <QString>
#include <QStringList>

#include <optional>

namespace omdata {

// Whether the statement names a column with a "." inside quotes, whose name
// the driver would cut.
bool namesDottedColumn(const QString &sql);

// The columns' names, or none when SQLite cannot prepare the statement there
// (a table the other connection has not committed yet, a database in memory);
// that is logged.
std::optional<QStringList> sqliteColumnNames(const QString &databaseFile, const QString &sql);

}  // namespace omdata

#pragma once
// The embedded database file: created from the schema (and the demo data)
// that are built into the program.
#include <QString>

namespace omdb {

// Creates a new database file at path with the schema, and the demo rows
// (with the planner's statistics of them) when withDemoData. The file
// appears whole or not at all; an existing file is never touched. Throws
// omdata::DatabaseError with the reason.
void createDatabase(const QString &path, bool withDemoData);

// The connection string that reaches the file through the SQLite ODBC
// driver, in the settings' syntax.
QString sqliteConnectionString(const QString &path, const QString &userName = QString(),
                               const QString &password = QString());

}  // namespace omdb

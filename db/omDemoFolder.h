#pragma once
// Prepares a folder in which the request client runs on the demo database:
// the database file and the settings file that reaches it.
#include <QString>

namespace omdb {

struct DemoFolder {
    QString databasePath;
    QString settingsPath;
    bool databaseCreated = false;  // false: an existing database was kept
    bool settingsWritten = false;  // false: existing settings still reach the database and were kept
};

// Creates <folder>/OrvaneMaintenance.db from the schema and demo rows when it
// is missing, and writes <folder>/OrvaneMaintenance.ini ("Database
// Configuration" through the SQLite ODBC driver, login and password encrypted
// under the database's key) unless the file already reaches that database.
// Throws std::runtime_error (or omdata::DatabaseError) with the reason.
DemoFolder prepareDemoFolder(const QString &folder, const QString &login, const QString &password);

}  // namespace omdb

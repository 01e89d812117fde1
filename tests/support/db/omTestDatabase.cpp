/*
 * Creates a database file in a temporary folder, stopping with an exception when there is no such
 * folder, and builds the connection string that leads to the file.
 */
#include "tests/support/db/omTestDatabase.h"

#include "db/omDatabaseFiles.h"

#include <stdexcept>

namespace omtest {

TestDatabase::TestDatabase(bool withDemoData) : m_path(m_dir.filePath(QStringLiteral("OrvaneMaintenance.db")))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test database");
    omdb::createDatabase(m_path, withDemoData);
}

QString TestDatabase::connectionString() const
{
    return omdb::sqliteConnectionString(m_path, QStringLiteral("demo"), QStringLiteral("demo"));
}

}  // namespace omtest

/*
 * Builds a new SQLite database file from scripts compiled into the program, and composes the
 * connection string that reaches such a file. createDatabase lets databaseImage run the scripts on
 * an in-memory database and serialize it, then puts the bytes on disk through a temporary file and
 * a rename.
 */
#include "db/omDatabaseFiles.h"

#include "platform/data/omConnectionString.h"
#include "platform/data/omDatabaseError.h"
#include "platform/folders/omWholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <sqlite3.h>

namespace omdb {

namespace {

QString resourceText(const QString &name)
{
    QFile f(QStringLiteral(":/omdb/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw omdata::DatabaseError(QStringLiteral("The database script %1 is missing from the program").arg(name));
    return QString::fromUtf8(f.readAll());
}

void runStatement(sqlite3 *db, const QByteArray &sql, const QString &name = QString())
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite allocates the error text, so it is copied before sqlite3_free; sqlite3_errmsg
        // fills in when no text was allocated.
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        // Scripts are reported by name, because the statement text would be the entire script; a
        // statement without a name is quoted itself.
        throw omdata::DatabaseError(
            QStringLiteral("%1: %2").arg(name.isEmpty() ? QString::fromUtf8(sql) : name, message));
    }
}

void runScript(sqlite3 *db, const QString &name)
{
    runStatement(db, resourceText(name).toUtf8(), name);
}

// The database image: built in memory, so that nothing reaches the disk
// until it is complete.
QByteArray databaseImage(bool withDemoData)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle that has to be closed; closing a null one
        // does nothing.
        sqlite3_close(db);
        throw omdata::DatabaseError(QStringLiteral("out of memory"));
    }
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> closer(db, sqlite3_close);
    runScript(db, QStringLiteral("schema.sql"));
    if (withDemoData) {
        runScript(db, QStringLiteral("demo.sql"));
        runStatement(db, "analyze");  // the planner's statistics of the demo rows
    }
    sqlite3_int64 size = 0;
    // The serialized image is separate memory that SQLite allocated, so sqlite3_free releases it
    // once the QByteArray has made its copy.
    const std::unique_ptr<unsigned char, void (*)(void *)> image(sqlite3_serialize(db, "main", &size, 0), sqlite3_free);
    if (!image)
        throw omdata::DatabaseError(QStringLiteral("out of memory"));
    return QByteArray(reinterpret_cast<const char *>(image.get()), qsizetype(size));
}

}  // namespace

void createDatabase(const QString &path, bool withDemoData)
{
    if (QFileInfo::exists(path))
        throw omdata::DatabaseError(QStringLiteral("The database %1 exists already").arg(path));
    const QByteArray image = databaseImage(withDemoData);
    // Written whole under another name first, then renamed into place only
    // where no file has appeared meanwhile.
    const QString temp = path + QStringLiteral(".creating");
    QString error;
    if (!omfolders::writeWholeFile(temp, image, &error))
        throw omdata::DatabaseError(QStringLiteral("Cannot create %1: %2").arg(path, error));
    QFile created(temp);
    // QFile::rename refuses to replace an existing file, so one that appeared since the first
    // check survives and only the temporary file is removed.
    if (!created.rename(path)) {
        error = created.errorString();
        QFile::remove(temp);
        throw omdata::DatabaseError(QStringLiteral("Cannot create %1: %2").arg(path, error));
    }
}

QString sqliteConnectionString(const QString &path, const QString &userName, const QString &password)
{
    using omdata::quoteConnectionValue;
    // The three-argument arg() fills all markers in one pass, so a "%2" inside a user name is not
    // taken for a marker.
    return QStringLiteral("ODBCDriver=SQLite3;LoginTimeout=15;ODBCVersion=3.8;User_Name=%1;Password=%2;Database=%3;"
                          "ODBCAdvanced={SERVER=;Trusted_Connection=No;APP=;WSID=;MARS_Connection=yes;"
                          "TrustServerCertificate=yes};DriverID=ODBC")
        .arg(quoteConnectionValue(userName), quoteConnectionValue(password), quoteConnectionValue(path));
}

}  // namespace omdb

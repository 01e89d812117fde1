/*
 * Sets up a demo folder in two steps: the database file first, then a settings file whose values
 * depend on the key stored in that database. prepareDemoFolder creates a missing database, lets
 * settingsReach decide whether the present settings can stay, and otherwise reads the key and IV
 * and rewrites the settings around them.
 */
#include "db/omDemoFolder.h"

#include "db/omDatabaseFiles.h"

#include "common/omGlobals.h"
#include "common/omValueCrypt.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"
#include "platform/settings/omIniFile.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace omdb {

namespace {

const QString kSection = QStringLiteral("Database Configuration");

struct DatabaseKey {
    QString key;
    QString iv;
};

// The database's key and IV texts, as the configuration utility reads them.
DatabaseKey readDatabaseKey(const QString &databasePath)
{
    omdata::Connection conn;
    conn.setConnectionString(sqliteConnectionString(databasePath));
    // The database is read through the same kind of ODBC connection that the settings will
    // describe, so a missing driver fails here, before any settings are changed.
    conn.open();
    omdata::Query q(&conn);
    q.addSql(QStringLiteral("select KeyValue, KeyValueLarge from dbo.OM_Config"));
    q.addSql(QStringLiteral("where SubSys=N'CORE' and KeyName=N'coreDatabaseId'"));
    q.open();
    DatabaseKey k;
    // Dashes go and letters become lower case, so "3F2A-9B" turns into "3f2a9b"; the length test
    // below counts what is left.
    k.key = q.fieldByName(QStringLiteral("KeyValue")).asString().toLower().remove(u'-');
    k.iv = q.fieldByName(QStringLiteral("KeyValueLarge")).asString();
    if (k.iv.trimmed().isEmpty())
        k.iv = DefaultIVText();
    // A key that is too short, an empty one included, stops the work before the settings file is
    // touched.
    if (k.key.size() < 16)
        throw std::runtime_error("the demo database has no encryption key in OM_Config");
    return k;
}

// Existing settings are kept when they reach this database through SQLite.
bool settingsReach(const omsys::IniFile &ini, const QString &databasePath)
{
    if (!ini.sectionExists(kSection))
        return false;
    const QString driver = ini.readString(kSection, QStringLiteral("driver"), QString());
    const QString database = ini.readString(kSection, QStringLiteral("database"), QString());
    if (!driver.contains(QStringLiteral("SQLite"), Qt::CaseInsensitive))
        return true;  // the user pointed the folder at another database on purpose
    // QFileInfo compares the locations, not the spelling, so another way of writing the same path
    // still matches.
    return QFileInfo(database) == QFileInfo(databasePath);
}

}  // namespace

DemoFolder prepareDemoFolder(const QString &folder, const QString &login, const QString &password)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("Cannot create the folder %1").arg(folder).toStdString());
    const QDir dir(folder);
    DemoFolder result;
    // The path is made absolute because it also goes into the settings file, where it must not
    // depend on the current directory.
    result.databasePath = QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("OrvaneMaintenance.db")));
    result.settingsPath = dir.absoluteFilePath(QStringLiteral("OrvaneMaintenance.ini"));
    if (!QFileInfo::exists(result.databasePath)) {
        createDatabase(result.databasePath, true);
        result.databaseCreated = true;
    }

    omsys::IniFile ini(result.settingsPath);
    // When the settings are kept, GlobalRecord stays as it was and the login and password passed
    // in are not used.
    if (settingsReach(ini, result.databasePath))
        return result;

    const DatabaseKey k = readDatabaseKey(result.databasePath);
    // These must be set before the EncryptValue calls below, as the login and password are to be
    // encrypted under this database's key.
    GlobalRecord.Key = k.key;
    GlobalRecord.IV = k.iv;
    // Both sections are erased first so that no old entry survives among the new ones. With a
    // blank login, for example, no username is written, and an earlier one must not remain.
    ini.eraseSection(QStringLiteral("Connection Info Encrypted"));
    ini.eraseSection(kSection);
    const auto write = [&](const QString &key, const QString &value) { ini.writeString(kSection, key, value); };
    write(QStringLiteral("key"), Rot18Text(k.key));
    write(QStringLiteral("iv"), Rot18Text(k.iv));
    write(QStringLiteral("db"), QStringLiteral("mssql"));
    write(QStringLiteral("application"), QStringLiteral("OrvaneMaintenance"));
    write(QStringLiteral("driver"), QStringLiteral("SQLite3"));
    write(QStringLiteral("timeout"), QStringLiteral("15"));
    write(QStringLiteral("server"), QStringLiteral("localhost"));
    write(QStringLiteral("port"), QStringLiteral("1433"));
    write(QStringLiteral("database"), result.databasePath);
    if (!login.trimmed().isEmpty())
        write(QStringLiteral("username"), EncryptValue(login, QString()));
    if (!password.trimmed().isEmpty())
        write(QStringLiteral("password"), EncryptValue(password, QString()));
    write(QStringLiteral("useWindowsAuthentication"), QStringLiteral("0"));
    write(QStringLiteral("useWindowsLogin"), QStringLiteral("0"));
    ini.writeString(QStringLiteral("InstallWorkFilesRootDir"), QStringLiteral("FolderName"),
                    QDir::toNativeSeparators(dir.absolutePath()) + QDir::separator());
    QString error;
    if (!ini.save(&error))
        throw std::runtime_error(QStringLiteral("Cannot write %1: %2").arg(result.settingsPath, error).toStdString());
    // Set only after a successful save, so the caller never reports settings as written when they
    // are not.
    result.settingsWritten = true;
    return result;
}

}  // namespace omdb

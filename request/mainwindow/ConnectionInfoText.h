#pragma once
// The connection facts shown for support: program, settings file, the
// database's files, authentication and login, and the settings file's lines
// with every credential masked.
#include <QString>
#include <QStringList>

struct TAppInfo;

// Program and version, program file, settings file, the connected
// database's data and log files, the authentication modes, the driver, the
// query settings of the Defaults row, server, database and logins. Lines end
// in "\n"; the text itself ends without one. Throws omdata::DatabaseError
// when the file catalogue cannot be read.
QString ConnectionInfoText(const TAppInfo &info);

// A settings-file line as it may be shown: the logins, passwords, key and
// initialisation vector become their key and "=XXXXX"; other lines stay.
QString MaskedSettingsLine(const QString &line);

// The lines shown after the information text for the settings file: an empty
// line, "Connection File: " and the path, then the file's lines masked; or
// "Failed to read connection file." when there is no path or the file cannot
// be read (after what was read so far).
QStringList SettingsFileLines(const QString &path);

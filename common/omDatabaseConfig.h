#pragma once
// Reads the connection fields of GlobalRecord from the settings file or,
// when there is none, from the six command-line parameters (server,
// database, login, password, Windows-authentication flag, Windows-login flag).
//
// Request client: a file without "Database Configuration", or neither a file
// nor parameters, shows a message and ends the program (omui::endProgram).
// Configuration utility: never ends; it falls back to the older section
// "Connection Info Encrypted". Throws omConfigError for a value that cannot
// be decrypted.
#include <QStringList>

namespace omsys {
class IniFile;
}

inline const QString omCurrentSection = QStringLiteral("Database Configuration");
inline const QString omLegacySection = QStringLiteral("Connection Info Encrypted");
inline const QString omNoConfigurationCaption = QStringLiteral("Database Configuration Error");
inline const QString omNoConfigurationText =
    QStringLiteral("No database configuration detected. Please contact your system administrator.");

// file may be null (no settings file); params are the command-line
// parameters without the program's own name.
void ReadDatabaseConfig(const omsys::IniFile *file, const QStringList &params);
// The same with the program's own command line.
void ReadDatabaseConfig(const omsys::IniFile *file);

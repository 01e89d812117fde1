#pragma once
// The process-wide settings record GlobalRecord and its start-up initializer.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

enum class TomReleaseType { PROD, RC, BETA, DEV, QAT, TRAINING };

// Everything a program knows about its installation and its database
// connection. Fields that no routine fills keep their zero state; they are
// part of the shared declaration.
struct omGlobalRecord {
    QString DBId;
    QString DBServerName;
    QString DBName;
    QString DBUserName;
    QString DBUserPassword;
    QString DBDriverName;  // driver id: "MSSQL" or "ODBC"
    QString DBDriver;      // driver name: "MSSQL" or an ODBC driver's name
    bool UseWindowsAuthentication = false;
    bool UseWindowsLogin = false;
    qint32 DBTimeOutSeconds = 0;
    QString DBConnStr;
    QString DBScriptRelease;
    QString DBScriptLastFileNum;
    qint32 AuthUserId = 0;
    qint32 UserId = 0;
    QString UserLogin;
    QString UserPassword;
    QString UserFullName;
    QString UserEmail;
    bool ForcePasswordReset = false;
    bool FullAdmin = false;
    QString ProgramVersion;       // major.minor
    QString ProgramShortVersion;  // major.minor.release
    QString ProgramBuildVersion;  // major.minor.release.build
    QString ProgramDBVersion;     // each part padded: 0023.004.009.00120
    QString InstallWorkFilesRootDir;
    QString Key;  // key text of the value encryption
    QString IV;   // initialisation-vector text of the value encryption
    bool PasswordCaseSensitive = false;
    qint32 PasswordResetDays = 0;
    qint32 PasswordLength = 0;
    QString PasswordRequirements;
    QString OMSrvBaseUrl;
    QString OMAppBaseUrl;
    QString AuthSrvBaseUrl;
    QString AuthAppBaseUrl;
    QString htmlDefaultFontName;
    qint32 htmlDefaultFontSize = 0;
    qint32 htmlDefaultCFontSize = 0;
    QString UserSiteLimit;
    QString UserSiteLimitParts;
    QString UserSiteLimitRequests;
    QString UsersNotificationRequests;
    QString UsersNotificationServices;
    qint32 OSByteType = 0;
    QString ComputerName;
    quint16 AppliedDPI = 0;
    qint32 ClientID = 0;
    QString ClientAcronym;
    QString ClientName;
    QString ProgramBuild;
    TomReleaseType ReleaseType = TomReleaseType::PROD;
    quint8 OqReleaseCode = 0;
    QString ExePath;  // program folder, ending in "/"
    QString ExeName;
    QString ExeReleaseName;
    QString BaseRegKey;
    bool ExeAutoUpdateActive = false;
    QString DBSchema;
    QString AppCmdLineParams;
    QString UserPrimaryGroup;
    QStringList *UserGroupSet = nullptr;  // never created
    qint32 UserSecurityLevel = 0;
    bool AdminSecurityLevel = false;
    bool StaffLogin = false;
    bool ViewOnly = false;
    QStringList *UpdateBinaryTableDataList = nullptr;  // never created
    std::array<QString, 100> MasterViewInvisibleTabs;
    QStringList *DonorFlagSecurity = nullptr;  // never created
    QStringList *DonorCultSecurity = nullptr;  // never created
    qint32 SusCommentMaxLineCount = 0;
    qint32 SusCommentColLength = 0;
};

extern omGlobalRecord GlobalRecord;

// Process-wide display formats; every date the programs show uses them.
struct omFormatSettings {
    QString ShortDateFormat = QStringLiteral("MM/dd/yyyy");
    QChar DateSeparator = QLatin1Char('/');
};
extern omFormatSettings FormatSettings;

// The settings file's name, looked for in the current folder, then in the
// program folder.
inline const QString omSettingsFileName = QStringLiteral("OrvaneMaintenance.ini");

// Fills GlobalRecord at start: program file and versions, settings file,
// connection fields, connection string, date formats. When the settings
// cannot be read, the request client shows why and ends; the configuration
// utility shows why and goes on with what it has.
void Initialize_OmGlobalRecord();

// The settings file the last Initialize_OmGlobalRecord read; empty when it
// found none (the command line gave the connection).
QString SettingsFilePath();

// Splits the program file's path at its last "/": path gets everything up to
// and including it, name the rest; a path without "/" changes neither.
void SetExePathName(QString &path, QString &name);

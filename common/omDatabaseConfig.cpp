/*
 * Fills GlobalRecord's connection fields from an ini file or, when there is none, from the command
 * line. ReadDatabaseConfig resets the fields, picks a default driver and then reads at most one
 * source: the current section, the older section or the positional parameters. The request client
 * ends the program when its section is missing or there is no source at all; otherwise those cases
 * use the older layout or keep the defaults. DBConnStr is not touched, so BuildConnectionString
 * has to run afterwards.
 */
#include "common/omDatabaseConfig.h"

#include "common/omBuildSettings.h"
#include "common/omConfigError.h"
#include "common/omCore.h"
#include "common/omGlobals.h"
#include "common/omProgramVariant.h"
#include "common/omSysUtils.h"

#include "platform/settings/omIniFile.h"
#include "platform/ui/omProgramEnd.h"

#include <QCoreApplication>

namespace {

// Key, IV, DBId and UserLogin are not reset and keep whatever they held before; ReadDatabaseConfig
// itself sets the driver and the timeout.
void clearConnectionFields(omGlobalRecord &g)
{
    g.DBServerName.clear();
    g.DBName.clear();
    g.DBUserName.clear();
    g.DBUserPassword.clear();
    g.DBDriverName.clear();
    g.UseWindowsAuthentication = false;
    g.UseWindowsLogin = false;
    g.OMAppBaseUrl = QStringLiteral(OM_DEFAULT_OM_APP_URL);
    g.OMSrvBaseUrl = QStringLiteral(OM_DEFAULT_OM_SRV_URL);
    g.AuthAppBaseUrl = QStringLiteral(OM_DEFAULT_AUTH_APP_URL);
    g.AuthSrvBaseUrl = QStringLiteral(OM_DEFAULT_AUTH_SRV_URL);
}

QString detectedDriver()
{
    QString driver = QStringLiteral("MSSQL");
    // The later check wins: with 17 and 18 both installed the result is 18, and with neither it
    // stays "MSSQL".
    if (IsODBCDriverInstalled(17))
        driver = ODBCDriverName(17);
    if (IsODBCDriverInstalled(18))
        driver = ODBCDriverName(18);
    return driver;
}

bool namesOdbc(const QString &driver)
{
    return driver.contains(QLatin1String("ODBC"), Qt::CaseInsensitive);
}

void readDriver(omGlobalRecord &g, const QString &driver)
{
    // DBDriver keeps the full name and DBDriverName the short one used on connecting: "ODBC Driver
    // 18 for SQL Server" gives "ODBC".
    g.DBDriverName = QStringLiteral("MSSQL");
    g.DBDriver = driver;
    if (namesOdbc(driver))
        g.DBDriverName = QStringLiteral("ODBC");
}

// An encrypted setting, with the key's name in the error (never the value).
QString decryptSetting(const omsys::IniFile &file, const QString &key)
{
    try {
        return DecryptValue(file.readString(omCurrentSection, key, QString()), QString());
    } catch (const omConfigError &e) {
        // The same exception type goes on, now naming the key and the file.
        throw omConfigError(
            QStringLiteral("The setting \"%1\" of \"%2\" cannot be read. %3").arg(key, file.fileName(), e.message()));
    }
}

// Timeout, authentication flags and login, the same in both layouts.
void readCommonKeys(omGlobalRecord &g, const omsys::IniFile &file, const QString &section)
{
    g.DBTimeOutSeconds = file.readInteger(section, QStringLiteral("timeout"), 15);
    g.UseWindowsAuthentication = file.readInteger(section, QStringLiteral("useWindowsAuthentication"), 0) != 0;
    g.UseWindowsLogin = file.readInteger(section, QStringLiteral("useWindowsLogin"), 0) != 0;
    // This overwrites the login already read, so both callers read user name and password first
    // and call this function last.
    if (g.UseWindowsAuthentication) {
        g.DBUserName = QStringLiteral("WINDOWS");
        g.DBUserPassword = QStringLiteral("NA");
    }
    if (g.UseWindowsLogin)
        g.UserLogin = GetWindowsUserName().trimmed();
}

void readCurrentSection(omGlobalRecord &g, const omsys::IniFile &file)
{
    const QString &s = omCurrentSection;
    g.Key = Rot18Text(file.readString(s, QStringLiteral("key"), QString()));
    g.DBId = StrToGUID(g.Key);
    g.IV = Rot18Text(file.readString(s, QStringLiteral("iv"), QString()));
    if (IsEmptyStr(g.IV))
        g.IV = DefaultIVText();
    g.DBUserName = decryptSetting(file, QStringLiteral("username"));
    g.DBUserPassword = decryptSetting(file, QStringLiteral("password"));
    readDriver(g, file.readString(s, QStringLiteral("driver"), QString()));
    g.DBServerName = file.readString(s, QStringLiteral("server"), QString());
    g.DBName = file.readString(s, QStringLiteral("database"), QString());
    readCommonKeys(g, file, s);
}

// The older layout (configuration utility only); Key and IV are not read.
void readLegacySection(omGlobalRecord &g, const omsys::IniFile &file)
{
    const QString &s = omLegacySection;
    auto legacy = [&](const QString &key, const QString &fallback) {
        const QString v = file.readString(s, key, QString());
        // The key's presence decides, not its value: a key that is there but empty is decrypted,
        // and only an absent one takes the fallback.
        return file.keys(s).contains(key, Qt::CaseInsensitive) ? BlowfishDecryptText(v) : fallback;
    };
    g.DBUserName = legacy(QStringLiteral("SQLLogin"), QStringLiteral("otuser"));
    g.DBUserPassword = legacy(QStringLiteral("SQLPassword"), LegacyDefaultPassword());
    readDriver(g, file.readString(s, QStringLiteral("driver"), QString()));
    g.DBServerName = BlowfishDecryptText(file.readString(s, QStringLiteral("SQLServer"), QString()));
    g.DBName = BlowfishDecryptText(file.readString(s, QStringLiteral("SQLDatabase"), QString()));
    readCommonKeys(g, file, s);
}

bool isTrueFlag(const QString &text)
{
    const QString t = text.toLower();
    return t == QLatin1String("yes") || t == QLatin1String("y") || t == QLatin1String("true") ||
           t == QLatin1String("1");
}

void readCommandLine(omGlobalRecord &g, const QStringList &params)
{
    // Positions count from 1, in the order server, database, login, password, Windows
    // authentication, Windows login; one that is not given reads as empty.
    auto param = [&](int position) {
        return position <= params.size() ? TrimText(params.at(position - 1)) : QString();
    };
    QString login = param(3);
    QString password = param(4);
    if (params.size() >= 2) {
        if (login.isEmpty())
            login = QStringLiteral("NoUser");
        if (password.isEmpty())
            password = QStringLiteral("NoPassword");
    }
    g.DBServerName = param(1);
    g.DBName = param(2);
    g.DBUserName = login;
    g.DBUserPassword = password;
    // Without a login Windows authentication is on: "srv db" gets the login "NoUser" and the flag
    // set, while "srv db user1 pw" leaves it off unless the fifth parameter is a true flag.
    g.UseWindowsAuthentication =
        isTrueFlag(param(5)) || param(3).isEmpty() || login.trimmed() == QLatin1String("NoUser");
    g.UseWindowsLogin = isTrueFlag(param(6));
    if (g.IV.isEmpty())
        g.IV = DefaultIVText();
    // No parameter names a driver, so the detected one decides.
    if (namesOdbc(g.DBDriver))
        g.DBDriverName = QStringLiteral("ODBC");
}

}  // namespace

void ReadDatabaseConfig(const omsys::IniFile *file, const QStringList &params)
{
    omGlobalRecord &g = GlobalRecord;
    const bool requestClient = ProgramVariant() == omProgramVariant::RequestClient;
    clearConnectionFields(g);
    g.DBDriver = detectedDriver();
    g.DBTimeOutSeconds = 15;

    // A file takes precedence: once it is given, the parameters are not looked at.
    if (file) {
        if (file->sectionExists(omCurrentSection)) {
            readCurrentSection(g, *file);
        } else if (requestClient) {
            StopMsg(QStringLiteral("Use OrvaneConfig to upgrade your INI config file to the current version."));
            omui::endProgram(0);
        } else {
            readLegacySection(g, *file);
        }
        return;
    }
    if (params.isEmpty()) {
        if (requestClient) {
            InfoMsg(omNoConfigurationCaption, omNoConfigurationText);
            omui::endProgram(0);
        }
        return;
    }
    readCommandLine(g, params);
}

void ReadDatabaseConfig(const omsys::IniFile *file)
{
    // The first argument is the program itself; dropping it makes the server position 1.
    ReadDatabaseConfig(file, QCoreApplication::arguments().mid(1));
}

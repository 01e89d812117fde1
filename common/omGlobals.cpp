/*
 * Fills GlobalRecord in one pass at start-up, with later steps building on earlier ones: the
 * program file gives folder and name, the folder leads to the settings file, and that file or the
 * command line gives the connection fields needed before the connection string is built. The path
 * of the file found is kept apart from the record, for SettingsFilePath.
 */
#include "common/omGlobals.h"

#include "common/omBuildSettings.h"
#include "common/omConfigError.h"
#include "common/omCore.h"
#include "common/omDatabaseConfig.h"
#include "common/omProgramVariant.h"
#include "common/omSysUtils.h"
#include "common/omTrace.h"

#include "platform/settings/omIniFile.h"
#include "platform/sys/omProgramFile.h"
#include "platform/ui/omProgramEnd.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

omGlobalRecord GlobalRecord;
omFormatSettings FormatSettings;

namespace {

QString settingsFilePath;

// The settings file in the current folder, else in the program folder;
// null when neither exists.
std::unique_ptr<omsys::IniFile> openSettingsFile(const QString &exePath)
{
    // The name is appended straight to exePath, which must therefore end in "/". The isFile test
    // also passes over a folder of that name.
    for (const QString &path : {QDir::current().filePath(omSettingsFileName), exePath + omSettingsFileName}) {
        if (QFileInfo(path).isFile())
            return std::make_unique<omsys::IniFile>(path);
    }
    return nullptr;
}

}  // namespace

void SetExePathName(QString &path, QString &name)
{
    omTraceScope trace("omGlobals: SetExePathName");
    const QString file = omsys::programFilePath();
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return;
    // "/opt/om/client.exe" gives "/opt/om/" and "client.exe".
    path = file.left(slash + 1);
    name = file.mid(slash + 1);
}

void Initialize_OmGlobalRecord()
{
    omTraceScope trace("omGlobals: Initialize_OmGlobalRecord");
    omGlobalRecord &g = GlobalRecord;
    SetExePathName(g.ExePath, g.ExeName);
    // The whole name is compared, extension included. The replacement has to come before the work
    // folder and the settings search, which both start from ExePath.
    if (g.ExeName == QLatin1String("LaunchGuard"))
        g.ExePath = QStringLiteral(OM_LAUNCHER_HOME);

    g.ProgramVersion = ExeVersionText2();
    g.ProgramShortVersion = ExeVersionText3();
    g.ProgramBuildVersion = ExeVersionText4();
    g.ProgramDBVersion = ExeDBVersionText(2);

    // "Client.App.exe" becomes "client.app": just the last extension goes.
    const qsizetype dot = g.ExeName.lastIndexOf(QLatin1Char('.'));
    g.ExeReleaseName = (dot < 0 ? g.ExeName : g.ExeName.left(dot)).toLower();
    g.InstallWorkFilesRootDir = g.ExePath + QStringLiteral("WorkFiles/");

    const std::unique_ptr<omsys::IniFile> file = openSettingsFile(g.ExePath);
    // Stored before the read, so the path is known even when the read throws.
    settingsFilePath = file ? file->fileName() : QString();
    try {
        ReadDatabaseConfig(file.get());
    } catch (const omConfigError &e) {
        // Shown before anything else happens: the request client cannot go
        // on without its connection; the configuration utility is the tool
        // that repairs the file, so it goes on.
        StopMsg(e.message());
        if (ProgramVariant() == omProgramVariant::RequestClient)
            omui::endProgram(1);
    }
    BuildConnectionString();

    FormatSettings = omFormatSettings{};
}

QString SettingsFilePath()
{
    return settingsFilePath;
}

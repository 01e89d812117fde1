#include "common/forms/AppInfo.h"

#include "common/forms/FolderNames.h"
#include "common/forms/HintTiming.h"
#include "common/omGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

TAppInfo AppInfo;

void SetAppearanceDefaults(TAppInfo &info)
{
    info.Rap = 1;
    info.DockPosition = 0;
    info.ButtonDisplay = 0;
    info.ImagePosition = 0;
    info.DropDownArrows = 1;
    info.ShowName = 0;
    info.HideImages = 0;
    info.Tabs = 0;
}

void SetAppInfoDefaults(TAppInfo &info)
{
    info.AppStyle = QStringLiteral("TheAsphaltWorld");
    info.Employee = 0;

    SetAppearanceDefaults(info);
    info.PromptClose = 1;

    // A local "OrvaneRequest.ini" in the current directory makes that
    // directory the client's folder (a per-user or portable setup).
    const QString current = QDir::currentPath();
    const bool localIni = QFileInfo(QDir(current).filePath(ApplicationTitle + QStringLiteral(".ini"))).isFile();
    info.AppFolder = WithTrailingSeparator(localIni ? current : QCoreApplication::applicationDirPath());
    // The file the connection really came from, wherever it was found; the
    // client's folder only when start-up read none.
    const QString used = SettingsFilePath();
    info.ConnectFile = used.isEmpty() ? info.AppFolder + omSettingsFileName : used;

    SetHintTiming(600, 3000);

    info.FormFont = QStringLiteral("Ms Sans Serif");
    info.FormFontSize = 8;
    info.GridFont = QStringLiteral("Ms Sans Serif");
    info.GridFontSize = 8;
    info.GridRowHeight = 100;
}

#pragma once
// The uninstaller's process-wide state, shared by the start, the sequence and
// the entry operations.
#include "uninstall/UninstallSettings.h"

#include <QString>
#include <QStringList>

#include <memory>

struct TUninstallState {
    bool Silent = false;         // no question and no message is shown
    bool AdminRights = false;    // taken once at start
    bool X64 = false;            // registry entries use the 64-bit view
    bool RestartNeeded = false;  // a restart is offered at the end
    bool HaltRequested = false;  // a command entry asked to stop
    bool ResumeMode = false;     // "/R": no settings command, forced removal or closing web page
    QString LastExitCode = QStringLiteral("-1");
    QString TempFolder;                             // this user's private work folder, no trailing separator
    QString LeftoverFolder;                         // a folder the clean-up scripts remove later
    QString CleanupList;                            // the clean-up list this run wrote, if any
    QString ProgramPath;                            // this program file
    QString SettingsPath;                           // the settings file in use
    QString Caption = QStringLiteral("Uninstall");  // the main window's caption
    std::unique_ptr<TUninstallSettings> Settings;
    QStringList KeyList;
    QStringList FieldList;
};

TUninstallState &UninstallState();

// Starts a new run with fresh state (the program does this once; tests before
// each case).
void ResetUninstallState();

// The open settings, or an empty set when none is open, so reading a value
// always gives the caller's default then.
const TUninstallSettings &Settings();

// Entry Number of the settings' Messages section, not yet expanded.
QString MessageText(int Number, const QString &Default = QString());

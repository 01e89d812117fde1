#pragma once
// Where the uninstaller meets the machine: folders, helper programs, the
// process list, the registry file, the rights check and the waits. The
// program builds it from its environment; tests build their own sandbox.
//
// Environment variables read by fromEnvironment(), used by the tests to keep
// every run inside a sandbox:
//   OM_UNINSTALL_HOME      the home folder (all user folders derive from it)
//   OM_UNINSTALL_TEMP      the temporary folder
//   OM_UNINSTALL_REGISTRY  the registry file
//   OM_UNINSTALL_TOOLS     the only folder searched for helper programs
//                          (desktop opener, pkexec, fc-cache, systemctl, ...)
//   OM_UNINSTALL_ADMIN     "1" or "0": the rights check's answer
// and, set by the first stage for the second:
//   OM_UNINSTALL_FIRST_STAGE_PID  the first stage, never to be ended
#include "platform/folders/omFolders.h"
#include "platform/registry/omRegistryStore.h"
#include "platform/process/omTools.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct TUninstallSystem {
    omfolders::Folders Folders;
    omproc::Tools Tools;
    QString ProcRoot = QStringLiteral("/proc");
    QString RegistryFile;
    int AdminOverride = -1;             // -1: ask the system
    QList<qint64> ProtectedPids;        // this process, its parent, the first stage
    std::function<void(int ms)> Pause;  // lets pending events run, then waits

    static TUninstallSystem fromEnvironment();

    // The registry file, opened on first use.
    omreg::Store &Registry();

private:
    std::shared_ptr<omreg::Store> registry_;
};

TUninstallSystem &UninstallSystem();

// Lets pending events run and waits ms milliseconds (through Pause).
void PauseFor(int ms);
// Lets pending events run.
void ProcessMessages();

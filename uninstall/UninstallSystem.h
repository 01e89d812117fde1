#pragma once
// Where the uninstaller meets the machine: folders, helper programs, the
// process list, the registry file, the rights check and the waits. The
// program builds it from its environment; tests build their own sandbox.
//
// The tests' build of the program (see tests/uninstall) keeps every run
// inside a sandbox through these environment variables, which the program
// that ships never reads:
//   OM_UNINSTALL_HOME       the home folder (all user folders derive from it)
//   OM_UNINSTALL_TEMP       the temporary folder
//   OM_UNINSTALL_REGISTRY   the registry file
//   OM_UNINSTALL_TOOLS      the only folder searched for helper programs
//                           (desktop opener, pkexec, fc-cache, systemctl, ...)
//   OM_UNINSTALL_ADMIN      "1" or "0": the rights check's answer
//   OM_UNINSTALL_ANSWERS    answers to the boxes (see AnsweringMessages.h)
//   OM_UNINSTALL_EVENT_LOG  where the boxes shown are logged
// and, set by the first stage for the second in every build:
//   OM_UNINSTALL_FIRST_STAGE_PID  the first stage, never to be ended
#include "platform/folders/omFolders.h"
#include "platform/process/omActingUser.h"
#include "platform/process/omHelperPrograms.h"
#include "platform/registry/omRegistryStore.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcUninstall)

struct TUninstallSystem {
    omfolders::Folders Folders;
    omproc::HelperPrograms Tools;
    QString ProcRoot = QStringLiteral("/proc");
    QString RegistryFile;
    // This process's own folder for what the uninstaller leaves for later
    // (its copy, the clean-up scripts): in its user's state folder, made
    // private before use. Elevated, it is the superuser's, never the
    // folder of the user it works for.
    QString WorkFolder;
    // The user who started this process through pkexec; files in that
    // user's folders are written as that user.
    std::optional<omproc::UserIds> Invoker;
    int AdminOverride = -1;             // -1: ask the system
    QList<qint64> ProtectedPids;        // this process, its parent, the first stage
    std::function<void(int ms)> Pause;  // lets pending events run, then waits
    bool Sandboxed = false;             // built from the sandbox variables above

    // The system of this machine; with sandboxVariables (the tests' build
    // only) the OM_UNINSTALL_* variables above are honoured.
    static TUninstallSystem fromEnvironment(bool sandboxVariables = false);

    // The registry file, opened on first use.
    omreg::Store &Registry();

private:
    std::shared_ptr<omreg::Store> registry_;
};

TUninstallSystem &UninstallSystem();

// The work folder, made private to this user (created 0700 when missing);
// empty when it cannot be made safe (not a folder, a link, another user's).
QString PrivateWorkFolder();

// Lets pending events run and waits ms milliseconds (through Pause).
void PauseFor(int ms);
// Lets pending events run.
void ProcessMessages();

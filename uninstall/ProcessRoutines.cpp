/*
 * Starts, finds and ends programs through the omproc library, with helper programs looked up in
 * the tools of UninstallSystem. RunProcess can wait and elevate, and records LastExitCode for
 * later command entries; ShellOpen does not wait and leaves that code as it was. Finding and
 * killing share the protected process ids and the process folder kept in UninstallSystem.
 */
#include "uninstall/ProcessRoutines.h"

#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"

#include "platform/process/omProcessList.h"
#include "platform/process/omProcessRun.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace {

// pkexec's own exit codes when it did not run the program: the user
// dismissed or failed the authentication, or was not allowed.
bool elevationRefused(int exitCode)
{
    return exitCode == 126 || exitCode == 127;
}

}  // namespace

// The result reads as an env command line: with only DISPLAY=:0 set, "/opt/app -a" becomes
// "/usr/bin/env DISPLAY=:0 /opt/app -a". Unset and empty variables are left out.
QStringList ElevatedArguments(const QString &FileName, const QStringList &Params)
{
    QStringList args{QStringLiteral("/usr/bin/env")};
    QList<const char *> names{"DISPLAY",         "XAUTHORITY",      "WAYLAND_DISPLAY",
                              "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "OM_UNINSTALL_FIRST_STAGE_PID"};
    if (UninstallSystem().Sandboxed)
        names << "OM_UNINSTALL_HOME"
              << "OM_UNINSTALL_TEMP"
              << "OM_UNINSTALL_REGISTRY"
              << "OM_UNINSTALL_TOOLS"
              << "OM_UNINSTALL_ANSWERS"
              << "OM_UNINSTALL_EVENT_LOG";
    for (const char *name : names) {
        if (!qEnvironmentVariableIsEmpty(name))
            args << QString::fromLatin1(name) + QLatin1Char('=') + qEnvironmentVariable(name);
    }
    // The path is made absolute because pkexec changes the current folder, which would break a
    // relative one.
    return args << QFileInfo(FileName).absoluteFilePath() << Params;
}

bool RunProcess(const QString &FileName, const QStringList &Params, bool Wait, bool RunAs)
{
    QString program = FileName;
    QStringList args = Params;
    if (RunAs) {
        program = UninstallSystem().Tools.find(QStringLiteral("pkexec"));
        args = ElevatedArguments(FileName, Params);
    }
    // The callback lets events run during the wait; its result turns false once the application is
    // closing down.
    const omproc::RunResult r = omproc::runProgram(program, args, QString(), Wait, [] {
        QCoreApplication::processEvents();
        return !QCoreApplication::closingDown();
    });
    if (!r.started || (RunAs && r.finished && elevationRefused(r.exitCode)))
        return false;
    UninstallState().LastExitCode = QString::number(Wait ? r.exitCode : 0);
    return true;
}

bool ShellOpen(const QString &Target, const QStringList &Params, const QString &WorkDir)
{
    // The order matters: a path to a program wins over a tool of that name, and only what is
    // neither goes to the opener, which gets the target without Params.
    const QFileInfo file(Target);
    if (file.isFile() && file.isExecutable())
        return omproc::runProgram(file.absoluteFilePath(), Params, WorkDir, false).started;
    const QString named = UninstallSystem().Tools.find(Target);
    if (!named.isEmpty())
        return omproc::runProgram(named, Params, WorkDir, false).started;
    const QString opener = UninstallSystem().Tools.find(QStringLiteral("xdg-open"));
    return !opener.isEmpty() && !Target.isEmpty() && omproc::runProgram(opener, {Target}, WorkDir, false).started;
}

QStringList SplitParameters(const QString &Params)
{
    return QProcess::splitCommand(Params);
}

qint64 FindProcessByExeName(const QString &Path)
{
    const TUninstallSystem &sys = UninstallSystem();
    return omproc::findProcessByExeName(Path, sys.ProtectedPids, sys.ProcRoot);
}

bool IsProcessRunning(const QString &Path)
{
    // The search gives -1 when no process matches.
    return FindProcessByExeName(Path) != -1;
}

void KillProcess(qint64 ProcessId)
{
    const TUninstallSystem &sys = UninstallSystem();
    if (!sys.ProtectedPids.contains(ProcessId))
        omproc::terminateProcess(ProcessId, 1000, sys.ProcRoot);
}

void RebootWindows()
{
    const QString systemctl = UninstallSystem().Tools.find(QStringLiteral("systemctl"));
    if (systemctl.isEmpty())
        return;
    // Exit code 0 means systemctl took the request, so nobody is asked to authenticate.
    if (omproc::runProgram(systemctl, {QStringLiteral("reboot")}, QString(), true).exitCode == 0)
        return;
    // Without the right to restart, ask for it once.
    const QString pkexec = UninstallSystem().Tools.find(QStringLiteral("pkexec"));
    if (!pkexec.isEmpty())
        omproc::runProgram(pkexec, {systemctl, QStringLiteral("reboot")}, QString(), true);
}

bool IsAdministrator()
{
    const int override = UninstallSystem().AdminOverride;
    // Below zero the real user of the process decides; otherwise 1 answers yes and any other
    // number no, even for the superuser.
    return override >= 0 ? override == 1 : omproc::isSuperUser();
}

// The rights to change the system belong to the superuser alone: no group
// of users shares them.
bool HasAdminRights()
{
    return IsAdministrator();
}

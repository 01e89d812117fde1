/*
 * Builds the description of the machine once, on first use, from the environment and the user
 * database, and lets the rest of the program reach it through one shared object. The order matters
 * while it is built: the invoking user is settled first, because the folders, the work folder and
 * the default registry file follow from it. The waits and the private work folder go through the
 * same object.
 */
#include "uninstall/UninstallSystem.h"

#include "platform/folders/omFolderTree.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcUninstall, "om.uninstall")

namespace {

const QString kWorkFolder = QStringLiteral("/OrvaneMaintenance/Uninstall");

void waitWithEvents(int ms)
{
    QCoreApplication::processEvents();
    if (ms <= 0)
        return;
    // Runs a nested event loop, so the window stays alive and event handlers can run during the
    // wait.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString sandboxVariable(bool sandboxVariables, const char *name)
{
    return sandboxVariables ? qEnvironmentVariable(name) : QString();
}

}  // namespace

TUninstallSystem TUninstallSystem::fromEnvironment(bool sandboxVariables)
{
    TUninstallSystem s;
    s.Sandboxed = sandboxVariables;
    const QString home = sandboxVariable(sandboxVariables, "OM_UNINSTALL_HOME");
    const QString temp = sandboxVariable(sandboxVariables, "OM_UNINSTALL_TEMP");
    // Started through pkexec, the user's own folders are still the ones to
    // clean, not the superuser's; what is left for later stays the
    // superuser's own.
    bool ok = false;
    const uint invoker = qEnvironmentVariable("PKEXEC_UID").toUInt(&ok);
    // A home folder from the sandbox turns this off, as does a variable that is missing or not a
    // number.
    const passwd *user = ok && home.isEmpty() ? ::getpwuid(invoker) : nullptr;
    if (user && user->pw_uid != ::geteuid()) {
        s.Invoker = omproc::UserIds{user->pw_uid, user->pw_gid};
        // Set before the folders are read below, so that they come from the invoking user's home.
        qputenv("HOME", user->pw_dir);
        // This call may overwrite the record that user points to, so everything needed from it has
        // been copied by now.
        const passwd *self = ::getpwuid(::geteuid());
        if (self)
            s.WorkFolder = QString::fromLocal8Bit(self->pw_dir) + QStringLiteral("/.local/state") + kWorkFolder;
    }
    s.Folders = omfolders::Folders::fromEnvironment(home, temp);
    if (s.WorkFolder.isEmpty())
        s.WorkFolder = s.Folders.stateHome + kWorkFolder;
    s.Tools = omproc::HelperPrograms(sandboxVariable(sandboxVariables, "OM_UNINSTALL_TOOLS"));
    s.RegistryFile = sandboxVariable(sandboxVariables, "OM_UNINSTALL_REGISTRY");
    if (s.RegistryFile.isEmpty())
        s.RegistryFile = s.Folders.dataHome + QStringLiteral("/OrvaneMaintenance/registry.json");
    const QString admin = sandboxVariable(sandboxVariables, "OM_UNINSTALL_ADMIN");
    // Other texts leave the override at -1.
    if (admin == QLatin1String("0") || admin == QLatin1String("1"))
        s.AdminOverride = admin.toInt();
    s.ProtectedPids = {::getpid(), ::getppid()};
    const qint64 firstStage = qEnvironmentVariable("OM_UNINSTALL_FIRST_STAGE_PID").toLongLong(&ok);
    if (ok && firstStage > 0)
        s.ProtectedPids << firstStage;
    s.Pause = waitWithEvents;
    return s;
}

omreg::Store &TUninstallSystem::Registry()
{
    if (!registry_)
        registry_ = std::make_shared<omreg::Store>(RegistryFile);
    return *registry_;
}

TUninstallSystem &UninstallSystem()
{
    static TUninstallSystem system = TUninstallSystem::fromEnvironment();
    return system;
}

QString PrivateWorkFolder()
{
    const QString folder = UninstallSystem().WorkFolder;
    if (!folder.isEmpty() && omfolders::makePrivateFolder(folder))
        return folder;
    qCWarning(lcUninstall) << "The work folder" << folder << "cannot be made private to this user.";
    return QString();
}

void PauseFor(int ms)
{
    // An empty function would throw when called, so without one there is no wait.
    if (UninstallSystem().Pause)
        UninstallSystem().Pause(ms);
}

void ProcessMessages()
{
    QCoreApplication::processEvents();
}

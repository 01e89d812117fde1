#include "uninstall/UninstallSystem.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

namespace {

void waitWithEvents(int ms)
{
    QCoreApplication::processEvents();
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

TUninstallSystem TUninstallSystem::fromEnvironment()
{
    // Started through pkexec, the user's own folders are still the ones to
    // clean, not the superuser's.
    bool ok = false;
    const uint invoker = qEnvironmentVariable("PKEXEC_UID").toUInt(&ok);
    if (ok && qEnvironmentVariableIsEmpty("OM_UNINSTALL_HOME")) {
        if (const passwd *user = ::getpwuid(invoker))
            qputenv("HOME", user->pw_dir);
    }
    TUninstallSystem s;
    s.Folders = omfolders::Folders::fromEnvironment(qEnvironmentVariable("OM_UNINSTALL_HOME"),
                                                    qEnvironmentVariable("OM_UNINSTALL_TEMP"));
    s.Tools = omproc::Tools(qEnvironmentVariable("OM_UNINSTALL_TOOLS"));
    s.RegistryFile = qEnvironmentVariable("OM_UNINSTALL_REGISTRY");
    if (s.RegistryFile.isEmpty())
        s.RegistryFile = s.Folders.dataHome + QStringLiteral("/OrvaneMaintenance/registry.json");
    const QString admin = qEnvironmentVariable("OM_UNINSTALL_ADMIN");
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

void PauseFor(int ms)
{
    if (UninstallSystem().Pause)
        UninstallSystem().Pause(ms);
}

void ProcessMessages() { QCoreApplication::processEvents(); }

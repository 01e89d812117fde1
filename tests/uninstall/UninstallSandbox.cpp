/*
 * Builds the folder tree of one uninstaller test and supplies fake programs for the uninstaller to
 * start. Those programs are shell scripts that append a line to one shared event log, which
 * events() reads back, so a test can check what ran and in which order. A test either calls
 * activate() to run uninstaller code in its own process or hands environment() to a real child
 * process; both point at the same folders.
 */
#include "tests/uninstall/UninstallSandbox.h"

#include "uninstall/SelfRemoval.h"
#include "uninstall/UninstallState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

UninstallSandbox::UninstallSandbox()
{
    for (const char *d : {"home", "tmp", "install", "tools"})
        QDir(dir_.path()).mkpath(QLatin1String(d));
}

QString UninstallSandbox::path(const QString &relative) const
{
    return dir_.path() + QLatin1Char('/') + relative;
}

QString UninstallSandbox::writeFile(const QString &relative, const QByteArray &data) const
{
    // An absolute path is taken as it is, so callers can pass work() or an earlier result;
    // anything else lands inside the sandbox.
    const QString p = relative.startsWith(QLatin1Char('/')) ? relative : path(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
    return p;
}

QString UninstallSandbox::makeProgram(const QString &relative, int exitCode) const
{
    const QString name = QFileInfo(relative).fileName();
    // echo joins the arguments with single blanks, so the log does not show where one argument
    // ends: "two words" as one argument reads like two.
    const QString p = writeFile(relative, QStringLiteral("#!/bin/sh\necho %1 \"$@\" >> %2\nexit %3\n")
                                              .arg(name, ShellQuote(eventLog()))
                                              .arg(exitCode)
                                              .toUtf8());
    // The file was just created without execute rights, which a start through its "#!" line needs.
    QFile::setPermissions(p, QFile::permissions(p) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return p;
}

QString UninstallSandbox::makeTool(const QString &name, int exitCode) const
{
    return makeProgram(QStringLiteral("tools/") + name, exitCode);
}

QStringList UninstallSandbox::events() const
{
    QFile f(eventLog());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The newline that ends the log would otherwise give an empty last event.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TUninstallSystem UninstallSandbox::system() const
{
    TUninstallSystem s;
    s.Folders = omfolders::Folders::fromEnvironment(home(), temp());
    s.Tools = omproc::HelperPrograms(tools());
    s.Sandboxed = true;
    s.RegistryFile = registryFile();
    s.WorkFolder = work();
    s.AdminOverride = 1;
    s.ProtectedPids = {QCoreApplication::applicationPid()};
    s.Pause = [](int) { QCoreApplication::processEvents(); };
    return s;
}

void UninstallSandbox::activate(const QByteArray &settings) const
{
    // Nothing here is undone when the sandbox goes, so each test that runs uninstaller code
    // in-process has to activate its own.
    UninstallSystem() = system();
    ResetUninstallState();
    TUninstallState &st = UninstallState();
    st.TempFolder = temp();
    st.AdminRights = true;
    st.ProgramPath = path(QStringLiteral("tmp/Uninstall"));
    st.SettingsPath = writeFile(QStringLiteral("tmp/Uninstall.ini"), settings);
    st.Settings = std::make_unique<TUninstallSettings>(st.SettingsPath);
}

QProcessEnvironment UninstallSandbox::environment(const QString &adminRights) const
{
    // Starts from the test process's own variables, so whatever a test leaves set with qputenv
    // reaches the child too, unless it is replaced below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OM_UNINSTALL_HOME"), home());
    env.insert(QStringLiteral("OM_UNINSTALL_TEMP"), temp());
    env.insert(QStringLiteral("OM_UNINSTALL_REGISTRY"), registryFile());
    env.insert(QStringLiteral("OM_UNINSTALL_TOOLS"), tools());
    env.insert(QStringLiteral("OM_UNINSTALL_ADMIN"), adminRights);
    env.insert(QStringLiteral("OM_UNINSTALL_EVENT_LOG"), eventLog());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

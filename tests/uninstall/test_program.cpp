// The Uninstall program run as real processes: both stages, silent and with
// scripted answers, inside a sandbox.
#include "tests/uninstall/UninstallSandbox.h"

#include "uninstall/ProcessRoutines.h"

#include "platform/registry/omRegistryStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Copies the program into the sandbox's product folder.
QString installProgram(const UninstallSandbox &box)
{
    // The copy keeps the file's permissions, so it can be started. Its name matters too: the
    // program looks for "Uninstall.ini" in its own folder.
    const QString exe = box.install() + "/Uninstall";
    QFile::copy(QStringLiteral(UNINSTALL_EXE), exe);
    return exe;
}

// Returns the program's exit code, -1 when it does not start or runs longer than 20 seconds, and
// -2 when it crashes, so neither failure can pass for the 0 or 1 the tests expect. It waits only
// for the process it starts; a copy that this process leaves running is not covered, and callers
// poll for its effects with waitFor().
int runProgram(const UninstallSandbox &box, const QString &exe, const QStringList &args, const QString &admin = "1",
               const QStringList &answers = {})
{
    QProcessEnvironment env = box.environment(admin);
    // One answer per line, taken from the top by whichever process shows the next box.
    if (!answers.isEmpty()) {
        box.writeFile("answers.txt", answers.join('\n').toUtf8());
        env.insert("OM_UNINSTALL_ANSWERS", box.path("answers.txt"));
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(box.path(""));
    p.start(exe, args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

// The condition is tried before the clock is looked at, so one that already holds returns at once.
// A failing wait can overrun the limit by about one pause of 50 ms.
bool waitFor(const std::function<bool()> &condition, int ms = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Runs without admin rights, and the settings say Admin=0, so no elevation takes place: the event
// log would show an unexpected line otherwise.
TEST(UninstallProgram, SilentRunRemovesTheProductAndThenItsCopy)
{
    UninstallSandbox box;
    const QString exe = installProgram(box);
    const QString start = box.makeProgram("install/bin/start");
    // Lies outside the product folder, because it has to run after that folder has been removed.
    const QString finish = box.makeProgram("elsewhere/finish");
    const QString data = box.writeFile("install/data.bin", "x");
    omreg::Store(box.registryFile())
        .writeValue(omreg::Root::CurrentUser, omreg::View::Bits32, "Software\\Orvane", "v",
                    {omreg::ValueType::String, "1"});
    // The settings file has a blank in its name and is also kept outside the product folder, so it
    // can be checked at the end. All four paths are filled in by one arg() call, which does not
    // look for markers inside the text it has just inserted.
    const QString settings =
        box.writeFile("elsewhere/product uninstall.ini",
                      QStringLiteral("[General]\nAppName=Orvane\nAdmin=0\nInstallDir=%1\nUninstallForce=1\n"
                                     "[ExecAtUninstallStart]\n1=%2*?first*?*?yes*?no\n"
                                     "[Files]\n1=%3\n[RegistryKeys]\n1=xHKEY_CURRENT_USER\\Software\\Orvane\n"
                                     "[ExecAfterUninstall]\n1=%4*?last*?*?yes*?no\n")
                          .arg(box.install(), start, data, finish)
                          .toUtf8());

    // Exit code 0 comes from the first stage, which ends while its copy is still working. That is
    // why the results below are polled for and not checked at once.
    EXPECT_EQ(runProgram(box, exe, {"/s", "/I", settings}, "0"), 0);
    ASSERT_TRUE(waitFor([&] { return box.events().contains("finish last"); })) << box.events().join("; ").toStdString();
    EXPECT_EQ(box.events(), (QStringList{"start first", "finish last"}));
    // Polled on its own, as the "finish last" line does not prove that the folder is already gone.
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(box.install()); }));
    // A new Store reads the file again, so this sees what the other process wrote.
    EXPECT_FALSE(
        omreg::Store(box.registryFile()).keyExists(omreg::Root::CurrentUser, omreg::View::Bits32, "Software\\Orvane"));
    // The copy and its settings remove themselves after the run.
    EXPECT_TRUE(waitFor([&] { return QDir(box.work()).entryList(QDir::Files).isEmpty(); }, 8000))
        << QDir(box.work()).entryList(QDir::Files).join(", ").toStdString();
    // Only the copy of the settings in the work folder is cleaned up, not the file the caller
    // named.
    EXPECT_TRUE(QFileInfo::exists(settings));
}

TEST(UninstallProgram, ScriptedAnswersElevationAndClosingMessage)
{
    UninstallSandbox box;
    const QString exe = installProgram(box);
    box.writeFile("install/Uninstall.ini", "[General]\nAppName=Orvane\n[Messages]\n0=Orvane Removal\n2=Done.\n");
    const QString pkexec = box.writeFile(
        "tools/pkexec", QStringLiteral("#!/bin/sh\necho pkexec \"$@\" >> '%1'\nOM_UNINSTALL_ADMIN=1 exec \"$@\"\n")
                            .arg(box.eventLog())
                            .toUtf8());
    // Sets the complete permissions, leaving the script to its owner alone, who may also run it.
    QFile::setPermissions(pkexec, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // No: nothing is copied or started.
    EXPECT_EQ(runProgram(box, exe, {}, "0", {"No"}), 1);
    EXPECT_TRUE(QDir(box.work()).entryList(QDir::Files).isEmpty());

    // The log already holds the question answered with No. This run adds a second question, the
    // pkexec line and the closing box, which makes the four events waited for.
    EXPECT_EQ(runProgram(box, exe, {}, "0", {"Yes"}), 0);
    ASSERT_TRUE(waitFor([&] { return box.events().size() >= 4; }));
    const QString copy = box.work() + "/Uninstall";
    QStringList events = box.events();
    ASSERT_EQ(events.size(), 4);
    // pkexec gets the run's settings through env, then the copy with its switches.
    EXPECT_TRUE(events[2].startsWith("pkexec /usr/bin/env ")) << events[2].toStdString();
    EXPECT_TRUE(events[2].contains(" OM_UNINSTALL_HOME=" + box.home() + " ")) << events[2].toStdString();
    EXPECT_FALSE(events[2].contains("OM_UNINSTALL_ADMIN")) << events[2].toStdString();
    // Cuts out the variable list between env and the copy's path, since it depends on what is set
    // on the machine. What is left can be compared exactly.
    events[2] = "pkexec " + events[2].mid(events[2].indexOf(copy));
    EXPECT_EQ(events, (QStringList{"box question: Orvane Removal | Uninstall the program?",
                                   "box question: Orvane Removal | Uninstall the program?",
                                   "pkexec " + copy + " /T /I " + box.work() + "/Uninstall.ini",
                                   "box information: Orvane Removal | Done."}));
}

// In each case the first stage must end with 1 and leave nothing in the work folder. The cases are
// no settings file, silent and not, settings without an AppName, and a start entry that halts.
TEST(UninstallProgram, EarlyEndsGiveExitCodeOne)
{
    const struct {
        const char *settings;  // nullptr: no settings file
        bool silent;
        const char *event;  // the box shown, empty when none
    } cases[] = {
        {nullptr, true, ""},
        {nullptr, false, "box error: Uninstall | File not found: %I/Uninstall.ini"},
        {"[General]\nName=x\n", false, "box error: Uninstall | Incorrect file \"Uninstall.ini\"."},
        {"[General]\nAppName=x\n[ExecAtUninstallStart]\n1=IF a=a*?HALT(Not now)*?*?*?x\n", false,
         "box warning: Uninstall | Not now"},
    };
    for (const auto &c : cases) {
        UninstallSandbox box;
        const QString exe = installProgram(box);
        if (c.settings)
            box.writeFile("install/Uninstall.ini", c.settings);
        const QStringList args = c.silent ? QStringList{"/S"} : QStringList{};
        EXPECT_EQ(runProgram(box, exe, args, "1", {"Yes"}), 1) << c.event;
        // "%I" stands for the product folder, which differs for each case because every case gets
        // its own sandbox.
        const QString event = QString::fromUtf8(c.event).replace("%I", box.install());
        EXPECT_EQ(box.events(), event.isEmpty() ? QStringList{} : QStringList{event});
        EXPECT_TRUE(QDir(box.work()).entryList(QDir::Files).isEmpty());
    }
}

TEST(UninstallProgram, SecondStageWithoutRightsRemovesItsCopy)
{
    UninstallSandbox box;
    const QString copy = box.work() + "/Uninstall";
    // The path is absolute and so used as it is. This must come before the copy below, as it
    // creates the work folder and QFile::copy does not create folders.
    box.writeFile(box.work() + "/Uninstall.ini", "[General]\nAppName=Orvane\n");
    QFile::copy(QStringLiteral(UNINSTALL_EXE), copy);
    // Started from the work folder without /T: the second stage.
    EXPECT_EQ(runProgram(box, copy, {}, "0", {"Ok"}), 1);
    EXPECT_EQ(box.events(), QStringList{"box warning: Uninstall | Admin rights required."});
    // The files go only after the process has ended, so an immediate check could come too early.
    EXPECT_TRUE(waitFor([&] { return QDir(box.work()).entryList(QDir::Files).isEmpty(); }, 8000));
}

// A declined elevation is noticed: the copy is then started without it and
// says itself that it lacks the rights.
TEST(UninstallProgram, DeclinedElevationStartsTheCopyWithoutIt)
{
    const struct {
        const char *name;
        const char *pkexecEnd;  // how the elevation tool ends; nullptr: there is none
    } cases[] = {
        {"dismissed", "exit 126"},
        {"not allowed", "exit 127"},
        {"no elevation tool", nullptr},
    };
    // With 126 and 127 the tool runs, logs its line and refuses; in the last case it cannot be
    // started at all. All three must end the same way, apart from the "pkexec" line.
    for (const auto &c : cases) {
        UninstallSandbox box;
        const QString exe = installProgram(box);
        box.writeFile("install/Uninstall.ini", "[General]\nAppName=Orvane\n");
        if (c.pkexecEnd) {
            const QString pkexec =
                box.writeFile("tools/pkexec", QStringLiteral("#!/bin/sh\necho pkexec >> '%1'\n%2\n")
                                                  .arg(box.eventLog(), QString::fromUtf8(c.pkexecEnd))
                                                  .toUtf8());
            QFile::setPermissions(pkexec, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Both answers are in one file for two processes: "Yes" goes to the first stage's
        // question, "Ok" to the warning of its copy. The 0 is the first stage's, which counts the
        // copy as started.
        EXPECT_EQ(runProgram(box, exe, {}, "0", {"Yes", "Ok"}), 0) << c.name;
        const QString warning = "box warning: Uninstall | Admin rights required.";
        ASSERT_TRUE(waitFor([&] { return box.events().contains(warning); })) << c.name;
        QStringList expected{"box question: Uninstall | Uninstall the program?"};
        if (c.pkexecEnd)
            expected << "pkexec";
        // Comparing the whole list also shows that the elevation was tried once and that the
        // question was not repeated.
        EXPECT_EQ(box.events(), expected << warning) << c.name;
        EXPECT_TRUE(waitFor([&] { return QDir(box.work()).entryList(QDir::Files).isEmpty(); }, 8000)) << c.name;
    }
}

// The program that ships takes no folder, helper program or answer from the
// environment: only the tests' build does, and only it hands them on to an
// elevated stage.
TEST(UninstallProgram, OnlyTheTestsBuildReadsTheSandboxVariables)
{
    // Both programs end with 1, for different reasons: the shipped one has no display to ask on,
    // the tests' build reads "No" from the answers file. Only the event log tells them apart.
    const struct {
        const char *name;
        const char *exe;
        int exitCode;
        QStringList events;
    } cases[] = {
        {"shipped", SHIPPED_UNINSTALL_EXE, 1, {}},
        {"tests' build", UNINSTALL_EXE, 1, {"box question: Uninstall | Uninstall the program?"}},
    };
    for (const auto &c : cases) {
        UninstallSandbox box;
        const QString exe = box.install() + "/Uninstall";
        QFile::copy(QString::fromUtf8(c.exe), exe);
        box.writeFile("install/Uninstall.ini", "[General]\nAppName=Orvane\n");
        box.writeFile("answers.txt", "No\n");
        QProcessEnvironment env = box.environment("1");
        env.insert("OM_UNINSTALL_ANSWERS", box.path("answers.txt"));
        // No display: the shipped program cannot ask and says so.
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(exe, {});
        ASSERT_TRUE(p.waitForFinished(20000)) << c.name;
        EXPECT_EQ(p.exitCode(), c.exitCode) << c.name;
        EXPECT_EQ(box.events(), c.events) << c.name;
    }

    // The second half checks the same rule inside the test process, on the functions that read the
    // variables and hand them on.
    const char *const sandboxVariables[] = {"OM_UNINSTALL_HOME",  "OM_UNINSTALL_TEMP",    "OM_UNINSTALL_REGISTRY",
                                            "OM_UNINSTALL_TOOLS", "OM_UNINSTALL_ANSWERS", "OM_UNINSTALL_EVENT_LOG",
                                            "OM_UNINSTALL_ADMIN"};
    for (const char *name : sandboxVariables)
        qputenv(name, name == QByteArray("OM_UNINSTALL_ADMIN") ? "1" : "/sandbox/x");
    const TUninstallSystem shipped = TUninstallSystem::fromEnvironment();
    const TUninstallSystem sandboxed = TUninstallSystem::fromEnvironment(true);
    EXPECT_EQ(shipped.Folders.home, QDir::homePath());
    EXPECT_EQ(shipped.Tools.folder(), QString());
    EXPECT_FALSE(shipped.RegistryFile.startsWith("/sandbox/"));
    // -1 is the value without an override, so the "1" in the environment was not taken.
    EXPECT_EQ(shipped.AdminOverride, -1);
    EXPECT_EQ(sandboxed.Folders.home, "/sandbox/x");
    EXPECT_EQ(sandboxed.Tools.folder(), "/sandbox/x");
    EXPECT_EQ(sandboxed.RegistryFile, "/sandbox/x");
    EXPECT_EQ(sandboxed.AdminOverride, 1);
    for (const bool sandbox : {false, true}) {
        // ElevatedArguments() takes its decision from the installed system, so this has to be set
        // before the call.
        UninstallSystem() = sandbox ? sandboxed : shipped;
        const QString args = ElevatedArguments("/x/Uninstall", {"/T"}).join(' ');
        for (const char *name : {"OM_UNINSTALL_HOME", "OM_UNINSTALL_TOOLS", "OM_UNINSTALL_ANSWERS"})
            EXPECT_EQ(args.contains(QString::fromLatin1(name) + "="), sandbox) << name;
        // Holds for both systems: even the tests' build does not pass the admin override to an
        // elevated stage.
        EXPECT_FALSE(args.contains("OM_UNINSTALL_ADMIN"));
    }
    // Sandbox environments start from this process's variables, so an answers path left set here
    // would reach later runs that give no answers of their own.
    for (const char *name : sandboxVariables)
        qunsetenv(name);
}

}  // namespace

// The uninstall sequence run in this process against a sandbox.
#include "tests/support/omRecordingMessages.h"
#include "tests/uninstall/UninstallSandbox.h"

#include "uninstall/UninstallSequence.h"
#include "uninstall/UninstallState.h"
#include "uninstall/UninstallWindow.h"

#include "platform/registry/omRegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

namespace {

using omui::Button;
using omui::Icon;

// A running program under a name no other process has: a copy of sleep.
std::unique_ptr<QProcess> startSleeper(const QString &path)
{
    // QFile::copy does not create folders, so the target's folder is made first. The copy keeps
    // the permissions of /bin/sleep and can therefore be started. The program sleeps for 30
    // seconds, which has to outlast the test using it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::copy(QStringLiteral("/bin/sleep"), path);
    auto p = std::make_unique<QProcess>();
    p->start(path, {QStringLiteral("30")});
    p->waitForStarted();
    return p;
}

bool ended(QProcess &p)
{
    // The state is asked first because waitForFinished() returns false for a process that is no
    // longer running. A process that is still running gets 3 seconds to end.
    return p.state() == QProcess::NotRunning || p.waitForFinished(3000);
}

// The random number keeps the file name apart from those of other processes. That matters because
// a CloseApp entry may hold a bare file name, and a silent run ends what matches it.
QString uniqueName(const char *stem)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(stem)).arg(QRandomGenerator::global()->generate());
}

// What one run gave: its exit code, with -1 standing until RunUninstall has returned, and the
// progress bar's values in the order they were set.
struct SequenceRun {
    int exitCode = -1;
    QList<int> progress;
};

SequenceRun run()
{
    TForm1 form;
    SequenceRun r;
    // reset() puts the bar below its minimum, so that a first setValue(0) counts as a change.
    // Without it a bar already at 0 would send no valueChanged, and the leading 0 would be missing
    // from the list.
    form.PB1->reset();
    QObject::connect(form.PB1, &QProgressBar::valueChanged, [&](int v) { r.progress << v; });
    r.exitCode = RunUninstall(form);
    return r;
}

TEST(UninstallSequence, RemovesEverythingInOrderWithProgress)
{
    UninstallSandbox box;
    const QString before = box.makeProgram("install/bin/before");
    const QString after = box.makeProgram("install/bin/after");
    QStringList files;
    // Entry 3 names a file that was never made. It must neither stop the run nor drop out of the
    // progress count.
    for (int i = 0; i < 8; ++i)
        files << (i == 3 ? box.path("install/missing.txt")
                         : box.writeFile(QStringLiteral("install/f%1.txt").arg(i), "x"));
    const QString ini = box.writeFile("home/product.ini", "[Main]\nKey=1\nOther=2\n");
    QDir().mkpath(box.path("install/empty"));
    box.writeFile("install/full/keep.txt", "x");
    {
        // The store lives only in this block, so it is gone before the run starts; a new one reads
        // the result afterwards.
        omreg::Store reg(box.registryFile());
        reg.writeValue(omreg::Root::CurrentUser, omreg::View::Bits32, "Software\\Orvane", "v",
                       {omreg::ValueType::String, "1"});
        reg.writeValue(omreg::Root::CurrentUser, omreg::View::Bits32, "Environment", "ORVANE",
                       {omreg::ValueType::String, "1"});
    }
    // Fields within an entry are parted by "*?". The Environment entry puts two letters before the
    // name, so DUORVANE is about the value ORVANE written above. All three arguments go into one
    // arg() call, which replaces them together, so a percent sign in a path is not taken for a
    // marker.
    QString settings =
        QStringLiteral("[General]\nAppName=Orvane\nInstallDir=%1\n[ExecBeforeUninstall]\n1=%2*?one*?*?yes*?no\n"
                       "[Environment]\n1=DUORVANE\n[INIValues]\n1=%3*?Main*?Key\n[Files]\n")
            .arg(box.install(), before, ini);
    for (int i = 0; i < files.size(); ++i)
        settings += QStringLiteral("%1=%2\n").arg(i).arg(files[i]);
    // The three folders cover one that is empty, one holding a file that no entry names, and one
    // holding the two programs. The program for after the uninstall lies in install/bin, so that
    // folder must outlive the Folders section for it to run.
    settings += QStringLiteral("[RegistryKeys]\n1=3HKEY_CURRENT_USER\\Software\\Orvane\n[Folders]\n1=%1\n2=%2\n3=%3\n"
                               "[ExecAfterUninstall]\n1=%4*?two <ExitCode>*?*?yes*?no\n")
                    .arg(box.path("install/empty"), box.path("install/full"), box.path("install/bin"), after);
    box.activate(settings.toUtf8());
    UninstallState().Silent = true;
    omtest::RecordingMessages messages;

    const SequenceRun r = run();
    EXPECT_EQ(r.exitCode, 0);
    // Eight entries make 12.5 percent each, and halves go to the even number: 12.5 gives 12, 37.5
    // gives 38, 62.5 gives 62 and 87.5 gives 88. The missing file takes its step like the others.
    EXPECT_EQ(r.progress, (QList<int>{0, 12, 25, 38, 50, 62, 75, 88, 100}));
    EXPECT_TRUE(messages.shown.isEmpty());
    // The event log shows both the order and the arguments: the placeholder <ExitCode> has become
    // 0 by the time the second program starts.
    EXPECT_EQ(box.events(), (QStringList{"before one", "after two 0"}));
    for (const QString &f : files)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_FALSE(QFileInfo::exists(box.path("install/empty")));
    EXPECT_TRUE(QFileInfo::exists(box.path("install/full/keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(box.path("install/bin/before")));  // not empty, so kept
    QFile iniFile(ini);
    iniFile.open(QIODevice::ReadOnly);
    // Only the line of the named key goes; the section header and the other key stay as they were.
    EXPECT_EQ(iniFile.readAll(), "[Main]\nOther=2\n");
    const omreg::Store reg(box.registryFile());
    EXPECT_FALSE(reg.keyExists(omreg::Root::CurrentUser, omreg::View::Bits32, "Software\\Orvane"));
    EXPECT_FALSE(reg.valueExists(omreg::Root::CurrentUser, omreg::View::Bits32, "Environment", "ORVANE"));
    // The command script is left in the temporary folder after a run, even an aborted one, whereas
    // the list script appears only when files remain.
    EXPECT_TRUE(QFileInfo::exists(box.temp() + "/PUCommand.sh"));
    EXPECT_FALSE(QFileInfo::exists(box.temp() + "/PUList.sh"));
    // The run leaves no settings behind, so a second run in the same sandbox needs another
    // activate().
    EXPECT_EQ(UninstallState().Settings, nullptr);
}

TEST(UninstallSequence, SilentRunEndsRunningPrograms)
{
    UninstallSandbox box;
    const QString mainExe = box.path("install/" + uniqueName("orvmain"));
    const QString closeApp = box.path("other/" + uniqueName("orvhelper"));
    auto mainProcess = startSleeper(mainExe);
    auto helperProcess = startSleeper(closeApp);
    // The main program is named by its full path and the helper by file name alone, so both forms
    // are matched. The main program is also a Files entry: it has to be ended before the files are
    // deleted, or it would count as in use.
    box.activate(QStringLiteral("[General]\nAppName=Orvane\nMainExecutable=%1\nCloseMainExe=1\nCloseApp=%2\n"
                                "[Files]\n1=%1\n")
                     .arg(mainExe, QFileInfo(closeApp).fileName())
                     .toUtf8());
    UninstallState().Silent = true;
    EXPECT_EQ(run().exitCode, 0);
    // The run ends the processes from outside QProcess, which learns of it only while waiting,
    // hence ended() and not a bare look at the state.
    EXPECT_TRUE(ended(*mainProcess));
    EXPECT_TRUE(ended(*helperProcess));
    EXPECT_FALSE(QFileInfo::exists(mainExe));
}

TEST(UninstallSequence, QuestionsAboutRunningProgramsCanAbort)
{
    UninstallSandbox box;
    const QString helper = box.path("other/" + uniqueName("orvhelper"));
    auto helperProcess = startSleeper(helper);
    box.writeFile("install/file.txt", "x");
    // arg() replaces only numbered markers, so %S and %s reach the uninstaller as they are.
    // Message 0 becomes the caption and message 4 the question.
    box.activate(QStringLiteral("[General]\nAppName=Orvane\nCloseApp=%1\nCloseAppName=The Helper\n"
                                "[Messages]\n0=Remove\n4=Close %S first (%s).\n[Files]\n1=%2\n")
                     .arg(helper, box.path("install/file.txt"))
                     .toUtf8());
    omtest::RecordingMessages messages;
    // OK claims that the helper has been closed. It still runs, so the question comes again, and
    // Cancel then ends the run with exit code 1.
    messages.answers = {Button::Ok, Button::Cancel};
    EXPECT_EQ(run().exitCode, 1);
    ASSERT_EQ(messages.shown.size(), 2);  // OK while it still runs asks again
    // Both markers take the text of CloseAppName, not the path given in CloseApp.
    EXPECT_EQ(messages.shown[0].text, "Close The Helper first (The Helper).");
    EXPECT_EQ(messages.shown[0].caption, "Remove");
    EXPECT_EQ(messages.shown[0].icon, Icon::Warning);
    // The question comes before the Files section, so cancelling leaves the file in place.
    EXPECT_TRUE(QFileInfo::exists(box.path("install/file.txt")));
    EXPECT_TRUE(QFileInfo::exists(box.temp() + "/PUCommand.sh"));
    // The aborted run left the helper alive. It is ended here because a QProcess destroyed while
    // its program runs prints a warning.
    helperProcess->kill();
    helperProcess->waitForFinished();
}

TEST(UninstallSequence, ProgramInUseAbortLeavesACopyOfTheUninstaller)
{
    UninstallSandbox box;
    const QString busy = box.path("install/" + uniqueName("orvbusy"));
    auto busyProcess = startSleeper(busy);
    box.activate(QStringLiteral("[General]\nAppName=Orvane\nInstallDir=%1\n[Messages]\n8=%s is running.\n"
                                "[Files]\n1=%2\n[RegistryKeys]\n1=3HKEY_CURRENT_USER\\Software\\Orvane\n")
                     .arg(box.install(), busy)
                     .toUtf8());
    // There must be a file at ProgramPath for the run to copy back into the install folder when it
    // is aborted.
    box.writeFile(UninstallState().ProgramPath, "uninstaller");
    omreg::Store(box.registryFile()).createKey(omreg::Root::CurrentUser, omreg::View::Bits32, "Software\\Orvane");
    omtest::RecordingMessages messages;
    // Retry tries the same file again and meets the running program a second time; Abort then
    // gives up with exit code 1.
    messages.answers = {Button::Retry, Button::Abort};
    EXPECT_EQ(run().exitCode, 1);
    ASSERT_EQ(messages.shown.size(), 2);
    // The marker %s takes the file name without its folder.
    EXPECT_EQ(messages.shown[0].text, QFileInfo(busy).fileName() + " is running.");
    EXPECT_EQ(messages.shown[0].defaultButton, Button::Retry);
    EXPECT_TRUE(QFileInfo::exists(busy));
    // After an abort the product is still there in part, so an uninstaller has to be there too for
    // another attempt.
    EXPECT_TRUE(QFileInfo::exists(box.install() + "/Uninstall"));
    // Registry keys are removed after the files, so an abort among the files leaves the key
    // untouched.
    EXPECT_TRUE(
        omreg::Store(box.registryFile()).keyExists(omreg::Root::CurrentUser, omreg::View::Bits32, "Software\\Orvane"));
    busyProcess->kill();
    busyProcess->waitForFinished();
}

TEST(UninstallSequence, HaltBeforeUninstallEndsWithoutRemoving)
{
    UninstallSandbox box;
    const QString file = box.writeFile("install/file.txt", "x");
    // The entry splits into five fields: the condition, the HALT command, two empty ones and x.
    // The x keeps the fifth, since an empty last field would not count. The condition a=a holds,
    // so HALT shows the text in its brackets and the run ends with 1 before the Files section.
    box.activate(QStringLiteral("[General]\nAppName=Orvane\n[ExecBeforeUninstall]\n1=IF a=a*?HALT(Stop here)*?*?*?x\n"
                                "[Files]\n1=%1\n")
                     .arg(file)
                     .toUtf8());
    omtest::RecordingMessages messages;
    EXPECT_EQ(run().exitCode, 1);
    EXPECT_EQ(messages.texts(), QStringList{"Stop here"});
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST(UninstallSequence, ClosingMessagesFollowTheSettings)
{
    // Each row gives three conditions, the answers, the expected texts, whether the address is
    // opened and whether an autostart entry is written. %L stands for the list of remaining files.
    // With nothing remaining, the address question is joined to the closing text in one box; with
    // files remaining, it gets a box of its own. An address together with resume mode shows no box
    // at all, even though a file remains.
    const struct {
        bool url, resume, remaining;
        QList<Button> answers;
        QStringList texts;
        bool opened, runOnce;
    } cases[] = {
        {false, false, false, {}, {"All gone 0"}, false, false},
        {false, true, true, {Button::Yes, Button::No}, {"Left:\r\n\r\n%L", "Restart required."}, false, true},
        {true, false, false, {Button::Yes}, {"All gone 0\r\n\r\nVisit?"}, true, false},
        {true, false, true, {Button::No, Button::No}, {"Left:\r\n\r\n%L", "Visit?"}, false, false},
        {true, true, true, {}, {}, false, false},
    };
    for (const auto &c : cases) {
        UninstallSandbox box;
        // This xdg-open writes its arguments to the event log, so opening the address can be seen
        // there without a browser.
        box.makeTool("xdg-open");
        const QString busy = box.path("install/busy.bin");
        QDir().mkpath(busy + "/held");  // cannot be deleted as a file
        QString settings = QStringLiteral("[General]\nAppName=Orvane\nAdmin=0\n");
        if (c.url)
            settings += QStringLiteral("UninstallURL=https://example.invalid/\n");
        settings += QStringLiteral("[Messages]\n2=All gone <ExitCode>\n3=Visit?\n9=Left:\n");
        if (c.remaining)
            settings += QStringLiteral("[Files]\n1=%1\n").arg(busy);
        box.activate(settings.toUtf8());
        // No program runs in these cases, so the <ExitCode> in message 2 is filled from this
        // value.
        UninstallState().LastExitCode = QStringLiteral("0");
        UninstallState().ResumeMode = c.resume;
        omtest::RecordingMessages messages;
        messages.answers = c.answers;
        EXPECT_EQ(run().exitCode, 0);
        QStringList expected = c.texts;
        // The path is known only once the sandbox exists, so %L is replaced here, in a copy of the
        // constant row.
        expected.replaceInStrings("%L", busy + "\r\n");
        EXPECT_EQ(messages.texts(), expected);
        // The settings have no message 0, so the caption is empty; the restart box alone brings
        // its own.
        for (const auto &m : messages.shown)
            EXPECT_EQ(m.caption, m.text == "Restart required." ? "Uninstall" : "");
        // The run does not wait for xdg-open, so its event may come late. The loop allows 100
        // times 20 ms, 2 seconds in all, and only where an event is expected.
        for (int i = 0; i < 100 && c.opened && box.events().isEmpty(); ++i)
            QThread::msleep(20);
        EXPECT_EQ(box.events(), c.opened ? QStringList{"xdg-open https://example.invalid/"} : QStringList{});
        EXPECT_EQ(QFileInfo::exists(box.home() + "/.config/autostart/Orvane.desktop"), c.runOnce);
        EXPECT_EQ(QFileInfo::exists(box.temp() + "/PUList.sh"), c.remaining);
    }
}

TEST(UninstallSequence, ForcedRemovalSparesProtectedFolders)
{
    UninstallSandbox box;
    box.writeFile("install/app/deep/file", "x");
    box.writeFile("menu/Orvane/entry.desktop", "x");
    box.writeFile("home/data.txt", "x");
    // There is no Files section: UninstallForce alone must remove both folders with all they hold.
    // The shell sets $0 to its own name when it is given a command string, so the logged line
    // shows that the command ran through /bin/sh.
    box.activate(QStringLiteral("[General]\nAppName=Orvane\nUninstallForce=1\nInstallDir=%1\nProgramGroupDir=%2\n"
                                "UninstallSettingsCommand=echo settings \"$0\" >> '%3'\n")
                     .arg(box.path("install/app"), box.path("menu/Orvane"), box.eventLog())
                     .toUtf8());
    UninstallState().Silent = true;
    EXPECT_EQ(run().exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(box.path("install/app")));
    EXPECT_FALSE(QFileInfo::exists(box.path("menu/Orvane")));
    EXPECT_EQ(box.events(), QStringList{"settings /bin/sh"});

    // The same forced removal is now aimed at the home folder, which must be spared. The first run
    // cleared the settings, so activate() and Silent are both needed again.
    box.activate(
        QStringLiteral("[General]\nAppName=Orvane\nUninstallForce=1\nInstallDir=%1\n").arg(box.home()).toUtf8());
    UninstallState().Silent = true;
    EXPECT_EQ(run().exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(box.path("home/data.txt")));
    // An empty LeftoverFolder shows that the home folder was not merely put off for a later
    // removal.
    EXPECT_TRUE(UninstallState().LeftoverFolder.isEmpty());
}

}  // namespace

namespace {

TEST(UninstallSequence, RemainingFilesListIsCutAfterTwoHundredCharacters)
{
    UninstallSandbox box;
    QStringList busy;
    QString files;
    for (int i = 0; i < 5; ++i) {
        // Each path has at least 71 characters after the sandbox's own folder, so with its line
        // break three of them always pass 200 characters and the five entries cannot all be
        // listed.
        busy << box.path(QStringLiteral("install/%1-%2").arg(i).arg(QString(60, QLatin1Char('x'))));
        QDir().mkpath(busy.last() + "/held");
        files += QStringLiteral("%1=%2\n").arg(i).arg(busy.last());
    }
    box.activate(("[General]\nAppName=Orvane\n[Messages]\n9=Left:\n[Files]\n" + files).toUtf8());
    omtest::RecordingMessages messages;
    messages.answers = {Button::No};
    EXPECT_EQ(run().exitCode, 0);
    QString listed;
    for (const QString &b : busy) {
        // The length is checked before a path is added, so the list ends with a whole path and may
        // run past 200 characters.
        if (listed.size() < 200)
            listed += b + "\r\n";
    }
    // Makes sure that the list really was cut; otherwise the comparison below would prove nothing
    // about the limit.
    ASSERT_LT(listed.count("\r\n"), 5);
    EXPECT_EQ(messages.texts(), QStringList{"Left:\r\n\r\n" + listed});
    // The clean-up list still names every file.
    QFile list(box.temp() + "/PUList.sh");
    list.open(QIODevice::ReadOnly);
    // One command for each of the five entries, and one more that the script always ends up with
    // here.
    EXPECT_EQ(QString::fromUtf8(list.readAll()).count("rm -f -- "), 6);
}

}  // namespace

namespace {

TEST(UninstallSequence, NeverEndsItsOwnStages)
{
    UninstallSandbox box;
    const QString firstStage = box.path("install/" + uniqueName("orvfirst"));
    auto firstProcess = startSleeper(firstStage);
    // The same process is named twice, as the main program and as the one to close, so neither way
    // may end it.
    box.activate(QStringLiteral("[General]\nAppName=Orvane\nMainExecutable=%1\nCloseMainExe=1\nCloseApp=%2\n")
                     .arg(firstStage, QFileInfo(firstStage).fileName())
                     .toUtf8());
    // This process id is all that sets the case apart from the silent run above, where programs
    // named in the same two ways are ended.
    UninstallSystem().ProtectedPids << firstProcess->processId();
    UninstallState().Silent = true;
    EXPECT_EQ(run().exitCode, 0);
    EXPECT_EQ(firstProcess->state(), QProcess::Running);
    firstProcess->kill();
    firstProcess->waitForFinished();
}

}  // namespace

namespace {

// A device, a pipe, a folder or an oversized file named by an INI value
// entry is not read; the entries after it still run.
TEST(UninstallSequence, IniValueEntriesReadOnlySettingsFiles)
{
    UninstallSandbox box;
    const QString fifo = box.path("home/pipe.ini");
    QDir().mkpath(box.home());
    // Opening a pipe that has no writer blocks, so a run that tried to read it would hang here
    // instead of failing a check.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = box.writeFile("home/huge.ini", "[Main]\nKey=1\n");
    // The file still begins with a matching section and key, so only its size, 9437184 bytes, can
    // be the reason for leaving it alone.
    QFile(huge).resize(9 * 1024 * 1024);
    const QString good = box.writeFile("home/good.ini", "[Main]\nKey=1\nOther=2\n");
    QString settings = QStringLiteral("[General]\nAppName=Orvane\n[INIValues]\n1=%1*?Main*?Key\n").arg(good);
    // Entry 1 is the good file, so the four others get the numbers 2 to 5.
    int n = 2;
    for (const QString &bad : {QStringLiteral("/dev/zero"), fifo, huge, box.home()})
        settings += QStringLiteral("%1=%2*?Main*?Key\n").arg(n++).arg(bad);
    box.activate(settings.toUtf8());
    UninstallState().Silent = true;
    EXPECT_EQ(run().exitCode, 0);
    QFile goodFile(good);
    goodFile.open(QIODevice::ReadOnly);
    EXPECT_EQ(goodFile.readAll(), "[Main]\nOther=2\n");
    // Had the key been removed, the file would have been rewritten with another size.
    EXPECT_EQ(QFileInfo(huge).size(), 9 * 1024 * 1024);
    // The path must still be a pipe and not a regular file written in its place.
    EXPECT_EQ(QFileInfo(fifo).isFile(), false);
    EXPECT_TRUE(QFileInfo::exists(fifo));
}

// A Files entry that cannot be deleted keeps the rights it had.
TEST(UninstallSequence, FilesThatRemainKeepTheirRights)
{
    UninstallSandbox box;
    const QString folder = box.path("install/held.bin");
    QDir().mkpath(folder + "/inner");
    // Read and execute for the owner is mode 0500, an unusual value that would show if the run had
    // loosened the rights and not put them back.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const QString readOnly = box.writeFile("install/read-only.bin", "x");
    // Deleting a file needs write access to its folder, not to the file, so this one must go
    // although it is read-only.
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    box.activate(QStringLiteral("[General]\nAppName=Orvane\n[Files]\n1=%1\n2=%2\n").arg(folder, readOnly).toUtf8());
    UninstallState().Silent = true;
    EXPECT_EQ(run().exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(readOnly));
    EXPECT_TRUE(QFileInfo::exists(folder));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask drops the file type and keeps the permission bits along with the set-id and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0500u);
    // Without write access to the folder, an ordinary user cannot delete what lies inside it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

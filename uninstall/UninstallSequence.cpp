/*
 * Walks the sections of the settings file in a fixed order and undoes what they list: running
 * programs first, then the entries around the files, the files themselves, registry entries and
 * folders. Up to and including the file walk the run can still be broken off, and each such exit
 * goes through one early end that drops the settings and starts the self-removal script. The later
 * steps have no abort. The steps share the process-wide state and read the settings afresh at each
 * call, so the settings must stay open until the last text has been fetched. Files that outlive
 * the walk feed the clean-up list and the closing messages.
 */
#include "uninstall/UninstallSequence.h"

#include "uninstall/CommandEntries.h"
#include "uninstall/ComponentEntries.h"
#include "uninstall/EnvironmentEntry.h"
#include "uninstall/FolderRoutines.h"
#include "uninstall/IniValueEntry.h"
#include "uninstall/ProcessRoutines.h"
#include "uninstall/RegistryEntries.h"
#include "uninstall/SelfRemoval.h"
#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"
#include "uninstall/UninstallWindow.h"

#include "platform/ui/omMessages.h"
#include "platform/ui/omProgramEnd.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <exception>
#include <functional>

namespace {

using omui::Button;
using omui::Icon;

const QString kGeneral = QStringLiteral("General");
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

// Reads the settings at each call, so once the state's Settings is reset it gives the default.
QString general(const char *key, const QString &def = QString())
{
    return Settings().readString(kGeneral, QLatin1String(key), def);
}

bool generalFlag(const char *key, bool def)
{
    return Settings().readFlag(kGeneral, QLatin1String(key), def);
}

// Message 4 or 8 with %s (every occurrence, any case) replaced, expanded.
QString messageWith(int n, const QString &name)
{
    // The name goes in before the expansion, so placeholders inside the name are expanded too.
    return ExpandPlaceholders(MessageText(n).replace(QLatin1String("%s"), name, Qt::CaseInsensitive));
}

// Works through a section's entries, first to last or last to first. An
// entry that fails in a way its operation did not catch is logged and the
// walk goes on.
void forEachEntry(const QString &section, bool lastToFirst, const std::function<bool(const QString &)> &run)
{
    TUninstallState &st = UninstallState();
    // Keys and values both hold one item per entry line, nameless ones included, so an index means
    // the same entry in either list. The loop runs over its own copy of the values, so an
    // operation that changes the shared state does not disturb the walk.
    st.KeyList = Settings().keys(section);
    const QStringList entries = Settings().entries(section);
    for (qsizetype k = 0; k < entries.size(); ++k) {
        // With three entries walked last to first, k = 0, 1, 2 gives the indexes 2, 1, 0.
        const QString &entry = entries.at(lastToFirst ? entries.size() - 1 - k : k);
        try {
            if (!run(entry))
                return;
        } catch (const omui::ProgramEnd &) {
            // A request to end the program has to leave the walk. It is caught ahead of the
            // general handler so that it cannot be logged as a failed entry and passed over.
            throw;
        } catch (const std::exception &e) {
            qCWarning(lcUninstall) << "An entry of" << section << "failed:" << e.what();
        }
    }
}

// Hands each entry, last to first, to an operation whose result is not needed.
template <typename Operation>
void forEachEntryBackwards(const QString &section, Operation op)
{
    // The operation's own result is dropped and true is returned in its place, so a failed removal
    // does not stop the walk.
    forEachEntry(section, true, [op](const QString &e) {
        op(e);
        return true;
    });
}

// Ends the run early: nothing more is removed, the copy removes itself.
int endEarly()
{
    // After this Settings() is an empty set and its reads give defaults, so callers return at
    // once. The leftover folder is cleared before the script is written, so that an early end
    // leaves no folder marked for later removal.
    TUninstallState &st = UninstallState();
    st.KeyList.clear();
    st.FieldList.clear();
    st.Settings.reset();
    st.LeftoverFolder.clear();
    WriteSelfDeleteBatch();
    return 1;
}

// Passed means that nothing blocks the run, Again that the check must be repeated after the user
// was asked, Aborted that the run ends.
enum class Step { Passed, Again, Aborted };

Step closeMainProgram()
{
    const TUninstallState &st = UninstallState();
    const QString exe = general("MainExecutable");
    // The cheap tests come first and the process lookup last. A missing setting, a missing file or
    // a program that is not running all count as passed.
    if (!generalFlag("CloseMainExe", false) || exe.isEmpty() || !QFileInfo(exe).isFile() || !IsProcessRunning(exe))
        return Step::Passed;
    if (!st.Silent) {
        const Button b = omui::showMessage(st.Caption, messageWith(4, general("AppName")), Icon::Warning,
                                           {Button::Abort, Button::Retry, Button::Ignore});
        if (b == Button::Abort)
            return Step::Aborted;
        if (b == Button::Retry) {
            PauseFor(100);
            return Step::Again;
        }
    }
    // Reached in a silent run and after the answer Ignore. Abort and Retry have returned before
    // this.
    KillProcess(FindProcessByExeName(exe));
    return Step::Passed;
}

// Unlike the main program, this one needs no flag and no existing file, just a name in CloseApp.
// With a user present it is not ended from here: OK waits 100 ms and has the check repeated, so
// the box returns until the program is closed or the user cancels.
Step closeOtherProgram()
{
    const TUninstallState &st = UninstallState();
    const QString app = general("CloseApp");
    if (app.isEmpty() || !IsProcessRunning(app))
        return Step::Passed;
    if (st.Silent) {
        KillProcess(FindProcessByExeName(app));
        return Step::Passed;
    }
    if (omui::showMessage(st.Caption, messageWith(4, general("CloseAppName")), Icon::Warning,
                          {Button::Ok, Button::Cancel}) != Button::Ok)
        return Step::Aborted;
    PauseFor(100);
    return Step::Again;
}

bool closeRunningPrograms()
{
    // Each round starts again with the main program, so one that was restarted while the user
    // dealt with the other is noticed. The run goes on when both checks pass in the same round.
    for (;;) {
        Step s = closeMainProgram();
        if (s == Step::Passed)
            s = closeOtherProgram();
        if (s == Step::Aborted)
            return false;
        if (s == Step::Passed)
            return true;
    }
}

// The suffix counts as well as the permission, so an .exe file without execute permission is still
// checked for a running process.
bool isProgramFile(const QFileInfo &f)
{
    return f.isExecutable() || f.suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0;
}

// A program file still running: ended (silent) or asked about. False when
// the user aborts; *keep is set when the user chooses to leave the file.
bool settleRunningProgram(const QString &path, bool *keep)
{
    const TUninstallState &st = UninstallState();
    // Tested again after each Retry, so the loop ends by itself once the process has gone or the
    // file has disappeared.
    while (QFileInfo::exists(path) && isProgramFile(QFileInfo(path)) && IsProcessRunning(path)) {
        if (st.Silent) {
            // A silent run tries once and does not look again. If the file then cannot be deleted,
            // the caller finds it still present and lists it as remaining.
            KillProcess(FindProcessByExeName(path));
            PauseFor(200);
            return true;
        }
        const Button b = omui::showMessage(st.Caption, messageWith(8, QFileInfo(path).fileName()), Icon::Warning,
                                           {Button::Abort, Button::Retry, Button::Ignore}, Button::Retry);
        if (b == Button::Abort)
            return false;
        if (b == Button::Ignore) {
            *keep = true;
            return true;
        }
        PauseFor(200);
    }
    return true;
}

// A file, or a link even when what it points to is gone.
bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A file's own permissions do not keep it from being deleted (its folder's
// do), so a failed delete is not retried with wider ones.
void deleteFile(const QString &path)
{
    if (present(path))
        QFile::remove(path);
}

// Leaves a copy of this program in the product's folder, so the uninstall can
// be run again after an abort.
void leaveCopyInInstallDir()
{
    const QString dir = general("InstallDir");
    const QString target = dir + QLatin1Char('/') + QFileInfo(UninstallState().ProgramPath).fileName();
    QFile program(UninstallState().ProgramPath);
    // An empty folder setting must be ruled out, since the target would then be a file directly
    // under the root folder. A file already at the target is kept.
    if (!dir.isEmpty() && !QFileInfo::exists(target) && !program.copy(target))
        qCWarning(lcUninstall) << "No copy of the uninstaller is left in" << dir << ":" << program.errorString();
}

bool removeFiles(TForm1 &form, QStringList *remaining)
{
    const QString section = QStringLiteral("Files");
    // Equals the number of entries walked, as keys and values are counted alike. With no entries
    // the walk body does not run, so the division by n is not reached.
    const qsizetype n = Settings().keys(section).size();
    qsizetype i = 0;
    bool aborted = false;
    forEachEntry(section, false, [&](const QString &path) {
        bool keep = false;
        if (!settleRunningProgram(path, &keep)) {
            aborted = true;
            return false;
        }
        if (!keep)
            deleteFile(path);
        // Looks at the disk instead of a delete result. That covers files the user chose to keep
        // and failed deletes alike, while a file that was already missing is not listed.
        if (present(path))
            remaining->append(path);
        // The index is used before it is raised, so the bar stays below 100 for short lists: with
        // 8 files the first gives 0 and the last 87.5, rounded to 88. The caller sets 100 at the
        // end.
        form.PB1->setValue(static_cast<int>(std::nearbyint(static_cast<double>(i) * 100.0 / static_cast<double>(n))));
        ++i;
        // Short lists are slowed so that the bar can be followed: 49 files take about 4.9 seconds
        // in pauses. From 50 files on, pending events are handled without a wait.
        if (n < 50)
            PauseFor(100);
        else
            ProcessMessages();
        return true;
    });
    if (aborted) {
        leaveCopyInInstallDir();
        return false;
    }
    PauseFor(500);
    return true;
}

void runSettingsCommand()
{
    const TUninstallState &st = UninstallState();
    const QString command = general("UninstallSettingsCommand");
    if (st.ResumeMode || command.isEmpty())
        return;
    // A silent run takes the first half of the test and runs the command without a question.
    // Otherwise the user must choose Yes, and the default is No. The command goes to the shell as
    // one text, so shell syntax in it works.
    if (st.Silent || omui::showMessage(MessageText(0), ExpandPlaceholders(MessageText(7)), Icon::Question,
                                       {Button::Yes, Button::No}, Button::No) == Button::Yes)
        RunProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command}, true, false);
}

// Removes a product folder with all it holds; true when it is gone.
bool forceRemove(const QString &folder)
{
    // An empty name gives true, as there is nothing to remove. A folder the check refuses is left
    // untouched, and the result then says whether it exists.
    if (folder.isEmpty() || !IsSafeFolderToDelete(folder))
        return !QFileInfo::exists(folder);
    DeleteFolderTree(folder);
    // The second attempt is made when the first left the folder behind. The "--" keeps a name that
    // begins with a dash from being read as an option.
    if (QFileInfo::exists(folder))
        RunProcess(QStringLiteral("/bin/rm"), {QStringLiteral("-rf"), QStringLiteral("--"), folder}, true, false);
    return !QFileInfo::exists(folder);
}

void removeFoldersByForce()
{
    TUninstallState &st = UninstallState();
    if (st.ResumeMode || !generalFlag("UninstallForce", false))
        return;
    const QString installDir = general("InstallDir");
    // A false result can also mean that the folder was refused, so the check is repeated here.
    // Without it a refused folder would be marked for later removal.
    if (!forceRemove(installDir) && IsSafeFolderToDelete(installDir))
        st.LeftoverFolder = installDir;
    forceRemove(general("ProgramGroupDir"));
}

void removeEmptyInstallDir()
{
    TUninstallState &st = UninstallState();
    const QString installDir = general("InstallDir");
    // A folder already marked for later removal is not tried again, and one that still holds
    // anything is left alone.
    if (installDir.isEmpty() || installDir == st.LeftoverFolder || !QFileInfo(installDir).isDir() ||
        CountFolderEntries(installDir) != 0)
        return;
    if (!RemoveEmptyFolder(installDir) && IsSafeFolderToDelete(installDir))
        st.LeftoverFolder = installDir;
}

QString remainingListText(const QStringList &remaining)
{
    QString text;
    if (!UninstallState().LeftoverFolder.isEmpty())
        text = UninstallState().LeftoverFolder + QStringLiteral("\r\n");
    for (const QString &file : remaining) {
        // The length is tested before a line is added, so the text may pass 200 characters by one
        // line. With 60 characters per line, 180 still lets a fourth in, which makes 240. The
        // clean-up list itself gets all files.
        if (text.size() >= 200)
            break;
        text += file + QStringLiteral("\r\n");
    }
    return text;
}

void offerCleanupAtLogon(const QString &listText)
{
    if (omui::showMessage(MessageText(0), ExpandPlaceholders(MessageText(9) + kCrLf2 + listText), Icon::Question,
                          {Button::Yes, Button::No}, Button::No) == Button::Yes) {
        // Relies on RunUninstall having read the restart setting already, as a later read would
        // overwrite this.
        UninstallState().RestartNeeded = true;
        RegisterCleanupRunOnce();
    }
}

void showClosingMessages(bool listed, const QString &listText)
{
    const TUninstallState &st = UninstallState();
    if (st.Silent)
        return;
    const QString done = ExpandPlaceholders(MessageText(2));
    const QString url = general("UninstallURL");
    auto offerWebPage = [&](const QString &text) {
        if (omui::showMessage(MessageText(0), text, Icon::Question, {Button::Yes, Button::No}, Button::No) ==
            Button::Yes)
            ShellOpen(url);
    };
    if (url.isEmpty()) {
        if (listed)
            offerCleanupAtLogon(listText);
        else
            omui::showMessage(MessageText(0), done, Icon::Information, {Button::Ok});
    } else if (!st.ResumeMode) {
        // With files left, the clean-up question and the web page question are two boxes. With
        // none left, the done message and the web page question share one.
        if (listed) {
            offerCleanupAtLogon(listText);
            offerWebPage(ExpandPlaceholders(MessageText(3)));
        } else {
            offerWebPage(ExpandPlaceholders(done + kCrLf2 + MessageText(3)));
        }
    }
}

}  // namespace

int RunUninstall(TForm1 &Form)
{
    TUninstallState &st = UninstallState();
    if (st.Silent)
        Form.hide();
    // Set before the first box can appear, because the questions about running programs use this
    // caption.
    st.Caption = MessageText(0, QStringLiteral("Uninstall"));
    Form.setWindowTitle(st.Caption);
    QApplication::setApplicationDisplayName(st.Caption);
    st.X64 = generalFlag("x64", false);

    if (!closeRunningPrograms())
        return endEarly();

    bool halted = false;
    // The flag is read after each command, so the first one that asks to halt keeps the following
    // ones from running.
    forEachEntry(QStringLiteral("ExecBeforeUninstall"), false, [&](const QString &e) {
        ExecuteCommandEntry(e);
        halted = UninstallState().HaltRequested;
        return !halted;
    });
    if (halted)
        return endEarly();

    // These sections are undone in reverse file order, so what was listed last goes first.
    forEachEntryBackwards(QStringLiteral("Environment"), ApplyEnvironmentEntry);
    forEachEntryBackwards(QStringLiteral("Fonts"), RemoveFontEntry);
    if (Settings().sectionExists(QStringLiteral("Fonts")))
        RefreshFontCache();
    forEachEntryBackwards(QStringLiteral("ActiveX"), UnregisterActiveXEntry);
    forEachEntryBackwards(QStringLiteral(".NET-Assembly"), UnregisterAssemblyEntry);
    forEachEntryBackwards(QStringLiteral("TypeLibrary"), UnregisterTypeLibraryEntry);
    forEachEntryBackwards(QStringLiteral("INIValues"), DeleteIniValueEntry);

    QStringList remaining;
    // An abort here does not bring anything back: the sections above are already undone and files
    // deleted so far stay deleted. The registry and folder sections below are left alone.
    if (!removeFiles(Form, &remaining))
        return endEarly();

    forEachEntryBackwards(QStringLiteral("RegistryValues"), DeleteRegistryValueEntry);
    forEachEntryBackwards(QStringLiteral("RegistryKeys"), DeleteRegistryKeyEntry);
    // Runs after the file walk, so the command cannot count on the product's listed files.
    runSettingsCommand();

    // Going backwards takes inner folders before outer ones when the outer is listed first: for /a
    // and then /a/b, /a/b is tried first and /a may then be empty.
    forEachEntryBackwards(QStringLiteral("Folders"), [](const QString &folder) {
        if (QFileInfo(folder).isDir())
            RemoveEmptyFolder(folder);
        PauseFor(10);
    });

    ProcessMessages();
    // Cleared before the two steps that may set it, the forced removal and the check for an empty
    // product folder.
    st.LeftoverFolder.clear();
    removeFoldersByForce();

    PauseFor(300);
    forEachEntry(QStringLiteral("ExecAfterUninstall"), false, [](const QString &e) {
        ExecuteCommandEntry(e);
        return true;
    });
    // Follows the last commands, so a folder they have emptied is still removed.
    removeEmptyInstallDir();

    Form.PB1->setValue(100);
    PauseFor(200);

    // Must come before the closing messages, where agreeing to the clean-up sets this to true.
    st.RestartNeeded = generalFlag("UninstallRestart", false);
    const bool listed = !remaining.isEmpty();
    const QString listText = listed ? remainingListText(remaining) : QString();
    if (listed)
        WriteCleanupList(remaining);
    showClosingMessages(listed, listText);
    ProcessMessages();
    // Fetched now because the settings are dropped next. Read later, it would be the default text
    // whatever the settings say.
    const QString restartText = ExpandPlaceholders(MessageText(5, QStringLiteral("Restart required.")));

    st.Settings.reset();
    st.KeyList.clear();
    st.FieldList.clear();
    WriteSelfDeleteBatch();

    // Asked after the self-removal script has been written, so a restart does not skip that step.
    if (st.RestartNeeded && !st.Silent &&
        omui::showMessage(st.Caption, restartText, Icon::Warning, {Button::Yes, Button::No}, Button::No) == Button::Yes)
        RebootWindows();
    Form.close();
    return 0;
}

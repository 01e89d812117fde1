/*
 * Decides from the switches and the program's own folder which of two stages this process runs.
 * The first stage checks the settings, runs the start-up commands, asks the user, then copies
 * program and settings into the temporary folder and starts that copy with /T. The copy comes
 * through FormCreate again as the second stage, checks its rights and leaves the removal to
 * RunUninstall. Both stages work on the shared UninstallState(), which FormCreate fills before
 * either begins, so FormActivate may follow only when FormCreate gave no exit code.
 */
#include "uninstall/UninstallWindow.h"

#include "uninstall/CommandEntries.h"
#include "uninstall/ProcessRoutines.h"
#include "uninstall/SelfRemoval.h"
#include "uninstall/UninstallSequence.h"
#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"

#include "platform/process/omProcessRun.h"
#include "platform/ui/omMessages.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <unistd.h>

namespace {

using omui::Button;
using omui::Icon;

const QString kCaption = QStringLiteral("Uninstall");
const QString kGeneral = QStringLiteral("General");

// Compares canonical paths, so a symbolic link to a folder equals the folder itself. A path that
// doesn't exist has an empty canonical form, and the isEmpty test keeps two missing folders from
// counting as the same.
bool sameFolder(const QString &a, const QString &b)
{
    const QString ra = QFileInfo(a).canonicalFilePath();
    return !ra.isEmpty() && ra == QFileInfo(b).canonicalFilePath();
}

void showError(const QString &text)
{
    if (!UninstallState().Silent)
        omui::showMessage(kCaption, text, Icon::Error);
}

bool copyOver(const QString &from, const QString &to)
{
    // QFile::copy refuses to overwrite, so an older file has to go first. Source and target must
    // therefore be different files, or the source would be deleted here.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        return false;
    return QFile::copy(from, to);
}

// Runs the start-up commands; false when one of them asked to halt.
bool runStartCommands()
{
    TUninstallState &st = UninstallState();
    st.KeyList = Settings().keys(QStringLiteral("ExecAtUninstallStart"));
    for (const QString &entry : Settings().entries(QStringLiteral("ExecAtUninstallStart"))) {
        ExecuteCommandEntry(entry);
        // Tested after each entry, so the entries behind the halting one don't run. The settings
        // are dropped on this path, and the caller has to end without reading them again.
        if (st.HaltRequested) {
            st.KeyList.clear();
            st.FieldList.clear();
            st.Settings.reset();
            return false;
        }
    }
    return true;
}

// Copies the program and its settings into the temporary folder; returns the
// copy's path and the settings copy's path, or empties when copying failed.
QPair<QString, QString> copyToTemp()
{
    const TUninstallState &st = UninstallState();
    if (st.TempFolder.isEmpty())
        return {};
    const QString programName = QFileInfo(st.ProgramPath).fileName();
    QString program = st.TempFolder + QLatin1Char('/') + programName;
    QString settings = st.TempFolder + QLatin1Char('/') + QFileInfo(st.SettingsPath).fileName();
    if (copyOver(st.ProgramPath, program) && copyOver(st.SettingsPath, settings))
        return {program, settings};
    // Second try under another name, for when a file of the first name can't be replaced. If
    // PUninstall is already in the folder, the copy becomes Uninstall2. The settings copy is named
    // after the new program name, by the same rule FormCreate uses to look for it.
    const QString other = QFileInfo::exists(st.TempFolder + QStringLiteral("/PUninstall"))
                              ? QStringLiteral("Uninstall2")
                              : QStringLiteral("PUninstall");
    program = st.TempFolder + QLatin1Char('/') + other;
    settings = st.TempFolder + QLatin1Char('/') + SettingsFileNameFor(other);
    if (copyOver(st.ProgramPath, program) && copyOver(st.SettingsPath, settings))
        return {program, settings};
    return {};
}

int runFirstStage(const QStringList &arguments)
{
    TUninstallState &st = UninstallState();
    st.Settings = std::make_unique<TUninstallSettings>(st.SettingsPath);
    if (!Settings().keys(kGeneral).contains(QStringLiteral("AppName"), Qt::CaseInsensitive)) {
        showError(QStringLiteral("Incorrect file \"%1\".").arg(QFileInfo(st.SettingsPath).fileName()));
        st.Settings.reset();
        return 1;
    }
    // The settings can only switch silence on; a missing or false flag leaves an earlier /S in
    // force.
    if (Settings().readFlag(kGeneral, QStringLiteral("SilentMode"), false))
        st.Silent = true;
    // The commands run before the question, so their effects remain even when the user then
    // answers No.
    if (!runStartCommands())
        return 1;
    if (!st.Silent && omui::showMessage(MessageText(0, kCaption),
                                        ExpandPlaceholders(MessageText(1, QStringLiteral("Uninstall the program?"))),
                                        Icon::Question, {Button::Yes, Button::No}, Button::No) != Button::Yes)
        return 1;
    // Worked out before the settings are dropped below. Without an Admin key the answer is true,
    // so elevation is the default.
    const bool elevate = Settings().readFlag(kGeneral, QStringLiteral("Admin"), true) ||
                         FindSwitch(arguments, QStringLiteral("/RUNAS")) > 0;
    st.Settings.reset();

    const auto [copy, settingsCopy] = copyToTemp();
    if (copy.isEmpty()) {
        showError(QStringLiteral("Unable to copy files to temp folder.\r\n"
                                 "Make sure that other uninstall process is not running and try again."));
        return 1;
    }
    // /T makes the copy take the second stage. /S is passed on even when silence came from the
    // settings, because the copy is a new process and shares none of this state.
    QStringList args{QStringLiteral("/T")};
    if (st.Silent)
        args << QStringLiteral("/S");
    if (st.ResumeMode)
        args << QStringLiteral("/R");
    args << QStringLiteral("/I") << settingsCopy;

    // The copy must never end this process, even while it is still there.
    qputenv("OM_UNINSTALL_FIRST_STAGE_PID", QByteArray::number(static_cast<qint64>(::getpid())));
    bool started = false;
    // Only the end of the elevated start tells whether the user declined the
    // elevation (pkexec then ends at once without starting the copy), so it
    // is waited for.
    if (elevate && !st.AdminRights)
        started = RunProcess(copy, args, true, true);
    // Also reached when the elevated start failed. The copy then runs without added rights, and
    // runSecondStage stops it if the settings ask for Admin; with /RUNAS alone it carries on.
    if (!started)
        started = omproc::runProgram(copy, args, st.TempFolder, false).started;
    if (!started) {
        showError(QStringLiteral("Unable to start the uninstaller copy \"%1\".").arg(copy));
        return 1;
    }
    return 0;
}

std::optional<int> runSecondStage()
{
    TUninstallState &st = UninstallState();
    PauseFor(100);
    st.Settings = std::make_unique<TUninstallSettings>(st.SettingsPath);
    // The default of true must match the one in runFirstStage, so that both stages judge a missing
    // key alike.
    if (Settings().readFlag(kGeneral, QStringLiteral("Admin"), true) && !st.AdminRights) {
        if (!st.Silent)
            omui::showMessage(MessageText(0, kCaption),
                              ExpandPlaceholders(MessageText(6, QStringLiteral("Admin rights required."))),
                              Icon::Warning);
        st.Settings.reset();
        st.LeftoverFolder.clear();
        WriteSelfDeleteBatch();
        return 1;
    }
    return std::nullopt;
}

}  // namespace

int FindSwitch(const QStringList &Arguments, const QString &Switch)
{
    // Starts at 1 to skip the program path, which also leaves 0 free to mean "not found".
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        const QString &a = Arguments.at(i);
        // Equal lengths also keep Switch.at(c) below within range.
        if (a.size() != Switch.size())
            continue;
        bool equal = true;
        for (qsizetype c = 0; c < a.size() && equal; ++c) {
            const char16_t x = a.at(c).unicode(), y = Switch.at(c).unicode();
            // Folds only A to Z, whatever the locale: 'S' (83) becomes 's' (115), while other
            // characters must match exactly.
            auto lower = [](char16_t ch) { return ch >= u'A' && ch <= u'Z' ? char16_t(ch + 32) : ch; };
            equal = lower(x) == lower(y);
        }
        if (equal)
            return static_cast<int>(i);
    }
    return 0;
}

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setFont(QFont(QStringLiteral("Tahoma")));
    setFixedSize(344, 46);
    PB1 = new QProgressBar(this);
    PB1->setObjectName(QStringLiteral("PB1"));
    PB1->setGeometry(8, 11, 329, 25);
    PB1->setRange(0, 100);
    PB1->setValue(0);
    // Centres the window where a primary screen exists. With 1920 by 1080 available from 0,0, the
    // centre 959,539 less the window's own 171,22 gives 788,517.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

std::optional<int> TForm1::FormCreate(const QStringList &Arguments, const QString &ProgramPath)
{
    TUninstallState &st = UninstallState();
    // Set before anything can fail, since showError stays quiet only if this is already known.
    st.Silent = FindSwitch(Arguments, QStringLiteral("/S")) > 0;
    st.ProgramPath = ProgramPath;
    const QFileInfo program(ProgramPath);
    const QString programFolder = program.absolutePath();
    QString settingsPath = programFolder + QLatin1Char('/') + SettingsFileNameFor(program.fileName());
    const int given = FindSwitch(Arguments, QStringLiteral("/I"));
    // A /I without a following existing file is ignored without a message, and the default path
    // stands.
    if (given > 0 && given + 1 < Arguments.size() && !Arguments.at(given + 1).isEmpty() &&
        QFileInfo(Arguments.at(given + 1)).isFile())
        settingsPath = Arguments.at(given + 1);
    st.ResumeMode = FindSwitch(Arguments, QStringLiteral("/R")) > 0;
    if (!QFileInfo(settingsPath).isFile()) {
        const QString fallback = programFolder + QStringLiteral("/Uninstall.ini");
        if (settingsPath == fallback || !QFileInfo(fallback).isFile()) {
            showError(QStringLiteral("File not found: %1").arg(settingsPath));
            return 1;
        }
        settingsPath = fallback;
    }
    st.SettingsPath = settingsPath;
    st.AdminRights = HasAdminRights();
    st.TempFolder = PrivateWorkFolder();
    st.LastExitCode = QStringLiteral("-1");
    st.HaltRequested = false;

    // The folder test covers a copy started without /T. Sent through the first stage, it would
    // have itself as copy target, and copyOver would delete it.
    if (FindSwitch(Arguments, QStringLiteral("/T")) == 0 && !sameFolder(programFolder, st.TempFolder))
        return runFirstStage(Arguments);
    return runSecondStage();
}

int TForm1::FormActivate()
{
    if (UninstallState().Silent)
        move(x(), -200);
    // Set just for the length of the sequence; closeEvent reads it to turn down the user's close.
    running_ = true;
    const int exitCode = RunUninstall(*this);
    running_ = false;
    return exitCode;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Spontaneous events come from the window system, such as a click on the close button. A
    // close() call from the program isn't spontaneous and still goes through during the run.
    if (running_ && event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

/*
 * Writes the shell scripts and the autostart entry that remove what is left once this program has
 * ended. WriteSelfDeleteBatch writes a script into the work folder and starts it at once, without
 * waiting. For files that must go later, WriteCleanupList writes a list and keeps its path in
 * CleanupList; RegisterCleanupRunOnce, which must come after it, has the next logon run that list.
 * Both scripts delete themselves in their last line, and each path in them passes through
 * ShellQuote.
 */
#include "uninstall/SelfRemoval.h"

#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"

#include "platform/folders/omWholeFile.h"
#include "platform/process/omActingUser.h"
#include "platform/process/omProcessRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kShell = QStringLiteral("/bin/sh");

bool saveLines(const QString &path, const QStringList &lines, QString *error)
{
    return omfolders::writeWholeFile(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), error);
}

QString deleteLine(const QString &path)
{
    return QStringLiteral("rm -f -- ") + ShellQuote(path);
}

// The settings copy beside the program: the file in use when it lies there,
// else the name that belongs to the program.
QString settingsCopyPath(const QFileInfo &program)
{
    const QFileInfo settings(UninstallState().SettingsPath);
    if (!UninstallState().SettingsPath.isEmpty() && settings.absolutePath() == program.absolutePath())
        return settings.absoluteFilePath();
    return program.absolutePath() + QLatin1Char('/') + SettingsFileNameFor(program.fileName());
}

// Text for a desktop entry's Exec key: one argument in double quotes with the
// characters that entry format reserves escaped.
QString desktopExecArgument(const QString &text)
{
    QString quoted;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    // Two layers are undone when the entry is read: the escapes of the string value, then those of
    // the quoted argument. So "$" becomes "\$" above and "\\$" here, and one backslash ends as
    // four. "%" is doubled because it starts a field code.
    return quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('%'), QLatin1String("%%"));
}

QString safeFileName(const QString &name)
{
    // Replacing the slash keeps the entry directly in the autostart folder: "My App/2" gives
    // "My_App_2".
    QString out;
    for (const QChar c : name)
        out += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')
                   ? c
                   : QLatin1Char('_');
    return out;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

}  // namespace

QString ShellQuote(const QString &Text)
{
    // A single quote cannot be escaped inside single quotes, so each one closes the text, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    QString inner = Text;
    inner.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString WriteSelfDeleteBatch()
{
    const TUninstallState &st = UninstallState();
    if (st.TempFolder.isEmpty()) {
        qCWarning(lcUninstall) << "No work folder: the uninstaller's copy is left in place.";
        return QString();
    }
    const QFileInfo program(st.ProgramPath);
    // The script starts while this program still runs; the pause gives it time to end before its
    // files go.
    QStringList lines{QStringLiteral("sleep 2"), deleteLine(program.absoluteFilePath()),
                      deleteLine(settingsCopyPath(program))};
    // rmdir takes only an empty folder, so one that still holds something is kept.
    if (!st.LeftoverFolder.isEmpty())
        lines << QStringLiteral("rmdir -- ") + ShellQuote(st.LeftoverFolder);

    QString script = st.TempFolder + QStringLiteral("/PUCommand.sh");
    // An old script that cannot be removed is left alone and the second name is used.
    if (QFileInfo::exists(script) && !QFile::remove(script))
        script = st.TempFolder + QStringLiteral("/PUCommand2.sh");
    QString error;
    if (!saveLines(script, lines + QStringList{deleteLine(script)}, &error)) {
        const QString third = st.TempFolder + QStringLiteral("/PUCommand3.sh");
        // The failed attempt may have left a file under the first name, so the third script
        // deletes that one as well.
        if (!saveLines(third, lines + QStringList{deleteLine(script), deleteLine(third)}, &error)) {
            qCWarning(lcUninstall) << "The self-removal script cannot be written in" << st.TempFolder << ":" << error;
            return QString();
        }
        script = third;
    }
    omproc::runProgram(kShell, {script}, st.TempFolder, false);
    return script;
}

bool WriteCleanupList(const QStringList &RemainingFiles)
{
    TUninstallState &st = UninstallState();
    // Cleared first, so that after a failure RegisterCleanupRunOnce finds no list from an earlier
    // call.
    st.CleanupList.clear();
    if (st.TempFolder.isEmpty())
        return false;
    QStringList lines;
    for (const QString &file : RemainingFiles)
        lines << deleteLine(file);
    if (!st.LeftoverFolder.isEmpty())
        lines << QStringLiteral("rm -rf -- ") + ShellQuote(st.LeftoverFolder);
    const QString list = st.TempFolder + QStringLiteral("/PUList.sh");
    lines << deleteLine(list);
    QString error;
    if (!saveLines(list, lines, &error)) {
        qCWarning(lcUninstall) << "The clean-up list" << list << "cannot be written:" << error;
        return false;
    }
    st.CleanupList = list;
    return true;
}

void RegisterCleanupRunOnce()
{
    const TUninstallState &st = UninstallState();
    // Only the list this run wrote into its own folder is ever run.
    if (st.CleanupList.isEmpty()) {
        qCWarning(lcUninstall) << "No clean-up list was written; nothing is run at the next logon.";
        return;
    }
    const TUninstallSystem &sys = UninstallSystem();
    const QString appName =
        Settings().readString(QStringLiteral("General"), QStringLiteral("AppName"), QStringLiteral("PU"));
    const QString folder = sys.Folders.autostart;
    const QString entry = folder + QLatin1Char('/') + safeFileName(appName) + QStringLiteral(".desktop");
    // A line break would split the Exec line of the entry, and quoting for the shell does not
    // prevent that.
    if (hasLineBreak(st.CleanupList) || hasLineBreak(entry))
        return;
    QString command = kShell + QLatin1Char(' ') + ShellQuote(st.CleanupList);
    // A list written elevated lies in the superuser's folder.
    if (Settings().readFlag(QStringLiteral("General"), QStringLiteral("Admin"), true) || sys.Invoker)
        command = QStringLiteral("pkexec ") + command;
    // Only the list runs through pkexec. The rm after the semicolon runs as the user, whatever the
    // list's outcome, and takes the entry away so that it runs once.
    command += QStringLiteral("; rm -f -- ") + ShellQuote(entry);
    QString name = appName;
    name.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QStringList lines{QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                            QStringLiteral("Name=") + name, QStringLiteral("NoDisplay=true"),
                            QStringLiteral("Exec=") + kShell + QStringLiteral(" -c ") + desktopExecArgument(command)};
    // The entry belongs to the user it runs for, also when an elevated stage
    // writes it.
    const omproc::ActingUser as(sys.Invoker);
    QString error;
    // The order matters: no folder or file is made unless the switch to the acting user is active.
    if (!as.active() || !QDir().mkpath(folder) || !saveLines(entry, lines, &error))
        qCWarning(lcUninstall) << "The autostart entry" << entry << "cannot be written." << error;
}

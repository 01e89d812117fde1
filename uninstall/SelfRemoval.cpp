#include "uninstall/SelfRemoval.h"

#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"
#include "platform/process/omProcessRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kShell = QStringLiteral("/bin/sh");

bool saveLines(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    const QByteArray data = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

QString deleteLine(const QString &path) { return QStringLiteral("rm -f -- ") + ShellQuote(path); }

// The settings copy beside the program: the file in use when it lies there,
// else the name that belongs to the program.
QString settingsCopyName(const QFileInfo &program)
{
    const QFileInfo settings(UninstallState().SettingsPath);
    if (!UninstallState().SettingsPath.isEmpty() && settings.absolutePath() == program.absolutePath())
        return settings.fileName();
    return SettingsFileNameFor(program.fileName());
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
    return quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('%'), QLatin1String("%%"));
}

QString safeFileName(const QString &name)
{
    QString out;
    for (const QChar c : name)
        out += c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')
                   ? c
                   : QLatin1Char('_');
    return out;
}

bool hasLineBreak(const QString &s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); }

}  // namespace

QString ShellQuote(const QString &Text)
{
    QString inner = Text;
    inner.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString WriteSelfDeleteBatch()
{
    const TUninstallState &st = UninstallState();
    const QFileInfo program(st.ProgramPath);
    QStringList lines{QStringLiteral("sleep 2"), deleteLine(program.fileName()), deleteLine(settingsCopyName(program))};
    if (!st.LeftoverFolder.isEmpty())
        lines << QStringLiteral("rmdir -- ") + ShellQuote(st.LeftoverFolder);

    QString name = QStringLiteral("PUCommand.sh");
    const QString first = st.TempFolder + QLatin1Char('/') + name;
    if (QFileInfo::exists(first) && !QFile::remove(first))
        name = QStringLiteral("PUCommand2.sh");
    if (!saveLines(st.TempFolder + QLatin1Char('/') + name, lines + QStringList{deleteLine(name)})) {
        const QString third = QStringLiteral("PUCommand3.sh");
        if (!saveLines(st.TempFolder + QLatin1Char('/') + third,
                       lines + QStringList{deleteLine(name), deleteLine(third)}))
            return QString();
        name = third;
    }
    omproc::runProgram(kShell, {name}, st.TempFolder, false);
    return st.TempFolder + QLatin1Char('/') + name;
}

bool WriteCleanupList(const QStringList &RemainingFiles)
{
    const TUninstallState &st = UninstallState();
    QStringList lines;
    for (const QString &file : RemainingFiles)
        lines << deleteLine(file);
    if (!st.LeftoverFolder.isEmpty())
        lines << QStringLiteral("rm -rf -- ") + ShellQuote(st.LeftoverFolder);
    const QString list = st.TempFolder + QStringLiteral("/PUList.sh");
    lines << deleteLine(list);
    return saveLines(list, lines);
}

void RegisterCleanupRunOnce()
{
    const TUninstallState &st = UninstallState();
    const QString appName =
        Settings().readString(QStringLiteral("General"), QStringLiteral("AppName"), QStringLiteral("PU"));
    const QString folder = UninstallSystem().Folders.autostart;
    const QString entry = folder + QLatin1Char('/') + safeFileName(appName) + QStringLiteral(".desktop");
    const QString list = st.TempFolder + QStringLiteral("/PUList.sh");
    if (hasLineBreak(list) || hasLineBreak(entry) || !QDir().mkpath(folder))
        return;
    QString command = kShell + QLatin1Char(' ') + ShellQuote(list);
    if (Settings().readFlag(QStringLiteral("General"), QStringLiteral("Admin"), true))
        command = QStringLiteral("pkexec ") + command;
    command += QStringLiteral("; rm -f -- ") + ShellQuote(entry);
    QString name = appName;
    name.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    saveLines(entry, {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                      QStringLiteral("Name=") + name, QStringLiteral("NoDisplay=true"),
                      QStringLiteral("Exec=") + kShell + QStringLiteral(" -c ") + desktopExecArgument(command)});
}

/*
 * Lists, finds and ends processes by reading the numbered folders of a /proc tree. listProcesses()
 * builds a snapshot that findProcessByExeName() searches, while isProcessAlive() looks at one
 * folder directly and terminateProcess() polls it between signals. The tree can change between two
 * reads, so a file that cannot be read yields an empty value instead of an error.
 */
#include "platform/process/omProcessList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace omproc {

namespace {

QString fileNamePart(QString path)
{
    // Both separators count: "C:\x\app.exe" and "/x/app.exe" both give "app.exe". Without a
    // separator lastIndexOf is -1, and the whole text is kept.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QByteArray readSmall(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
}

// The state letter of /proc/<pid>/stat: the field after the ")" that closes
// the command name.
QChar stateOf(const QString &procDir)
{
    const QByteArray stat = readSmall(procDir + QStringLiteral("/stat"));
    // The last ")" is sought because a command name may hold brackets itself: in "7 (a) b) S" it
    // is at index 7, and the state "S" two places on.
    const int close = stat.lastIndexOf(')');
    return close >= 0 && close + 2 < stat.size() ? QChar::fromLatin1(stat.at(close + 2)) : QChar();
}

// The program file a process runs, from its "exe" link, without the
// " (deleted)" mark of a removed file; empty when the link cannot be read.
QString exePathOf(const QString &procDir)
{
    QString link = QFile::symLinkTarget(procDir + QStringLiteral("/exe"));
    if (link.endsWith(QStringLiteral(" (deleted)")))
        link.chop(10);
    return link;
}

QString exeNameOf(const QString &procDir, const QString &exePath)
{
    if (!exePath.isEmpty())
        return fileNamePart(exePath);
    // The exe link of another user's process is often unreadable. The arguments in cmdline are
    // separated by NUL bytes, so the first one ends at the first NUL; kernel threads have none and
    // fall through to comm.
    const QByteArray cmdline = readSmall(procDir + QStringLiteral("/cmdline"));
    const QByteArray first = cmdline.left(cmdline.indexOf('\0'));
    if (!first.isEmpty())
        return fileNamePart(QString::fromLocal8Bit(first));
    return QString::fromLocal8Bit(readSmall(procDir + QStringLiteral("/comm"))).trimmed();
}

// The real path a listed program file is compared with: the path with links
// resolved, or, for a file that is gone, its cleaned absolute path.
QString realProgramPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

QList<ProcessInfo> listProcesses(const QString &procRoot)
{
    QList<ProcessInfo> out;
    const QStringList dirs = QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &d : dirs) {
        bool ok = false;
        // Other folders of /proc have names that are not numbers and are passed over.
        const qint64 pid = d.toLongLong(&ok);
        if (!ok)
            continue;
        const QString procDir = procRoot + QLatin1Char('/') + d;
        if (stateOf(procDir) == QLatin1Char('Z'))
            continue;
        const QString exePath = exePathOf(procDir);
        const QString name = exeNameOf(procDir, exePath);
        // A process that ended since the folder was listed has no readable name left and drops out
        // here.
        if (!name.isEmpty())
            out.append({pid, name, exePath});
    }
    return out;
}

qint64 findProcessByExeName(const QString &path, const QList<qint64> &excluded, const QString &procRoot)
{
    const bool byPath = path.contains(QLatin1Char('/'));
    const QString sought = byPath ? realProgramPath(path) : fileNamePart(path).toUpper();
    // Text that ends in a separator, or is empty, names no file and matches nothing.
    if (fileNamePart(path).isEmpty())
        return -1;
    for (const ProcessInfo &p : listProcesses(procRoot)) {
        if (excluded.contains(p.pid))
            continue;
        // Paths must match exactly, letter case included; a process whose exe link could not be
        // read has an empty path and is not matched this way.
        if (byPath ? p.exePath == sought : p.exeName.toUpper() == sought)
            return p.pid;
    }
    return -1;
}

bool isProcessAlive(qint64 pid, const QString &procRoot)
{
    const QString procDir = procRoot + QLatin1Char('/') + QString::number(pid);
    // A zombie keeps its folder until its parent collects it, so the folder alone does not prove
    // that the process runs.
    return QFileInfo::exists(procDir) && stateOf(procDir) != QLatin1Char('Z');
}

bool terminateProcess(qint64 pid, int graceMs, const QString &procRoot)
{
    // kill() takes 0 and negative numbers as process groups, so these are refused, as is this
    // process itself.
    if (pid <= 0 || pid == ::getpid())
        return false;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    QElapsedTimer timer;
    timer.start();
    // Success is judged by the process's disappearance, not by what kill() returns.
    while (isProcessAlive(pid, procRoot) && timer.elapsed() < graceMs)
        QThread::msleep(20);
    if (isProcessAlive(pid, procRoot)) {
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        // Up to 50 pauses of 20 ms, so about one second for the forced end to show.
        for (int i = 0; i < 50 && isProcessAlive(pid, procRoot); ++i)
            QThread::msleep(20);
    }
    return !isProcessAlive(pid, procRoot);
}

bool isSuperUser()
{
    return ::geteuid() == 0;
}

}  // namespace omproc

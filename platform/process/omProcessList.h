#pragma once
// Running processes, read from a /proc tree (the real one, or a test's).
#include <QList>
#include <QString>

namespace omproc {

struct ProcessInfo {
    qint64 pid = 0;
    QString exeName;  // the program file's name without folder
};

// Every process whose program name can be read. The name comes from the
// "exe" link (without the " (deleted)" mark of a removed file), else from
// the first argument of "cmdline", else from "comm". Zombies are left out.
QList<ProcessInfo> listProcesses(const QString &procRoot = QStringLiteral("/proc"));

// The first process whose program name equals the file-name part of path,
// ignoring case; processes in excluded are skipped. -1 when none runs.
qint64 findProcessByExeName(const QString &path, const QList<qint64> &excluded,
                            const QString &procRoot = QStringLiteral("/proc"));

// Asks the process to end (SIGTERM), and ends it by force (SIGKILL) when it is
// still there after graceMs. True when it is gone.
bool terminateProcess(qint64 pid, int graceMs = 1000, const QString &procRoot = QStringLiteral("/proc"));

// The process runs and is no zombie.
bool isProcessAlive(qint64 pid, const QString &procRoot = QStringLiteral("/proc"));

// The effective user is the superuser.
bool isSuperUser();

}  // namespace omproc

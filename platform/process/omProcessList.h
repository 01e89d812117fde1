#pragma once
// Running processes, read from a /proc tree (the real one, or a test's).
#include <QList>
#include <QString>

namespace omproc {

struct ProcessInfo {
    qint64 pid = 0;
    QString exeName;  // the program file's name without folder
    QString exePath;  // the program file's real path; empty when it cannot be read
};

// Every process whose program name can be read. The path comes from the
// "exe" link (without the " (deleted)" mark of a removed file); the name from
// that path, else from the first argument of "cmdline", else from "comm".
// Zombies are left out.
QList<ProcessInfo> listProcesses(const QString &procRoot = QStringLiteral("/proc"));

// The first process running the program file path. A path (one holding a
// "/") is compared, links resolved, with the real path of each process's
// program file, so a program of the same name elsewhere is never taken for
// it. A bare name (or a path written with "\") is compared by its file-name
// part with the program names, ignoring case. Processes in excluded are
// skipped. -1 when none runs.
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

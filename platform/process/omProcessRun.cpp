/*
 * Starts a program in one of two ways. With wait set, runAndWait() spawns it directly and polls
 * for its end, giving the caller's tick a turn between looks; otherwise QProcess detaches it, and
 * only the success of the start is reported.
 */
#include "platform/process/omProcessRun.h"

#include "platform/process/omProgramArguments.h"

#include <QProcess>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace omproc {

namespace {

// A result with started set but not finished means that the wait was given up, by tick or because
// waitpid failed; its exit code then says nothing.
RunResult runAndWait(const QString &program, const QStringList &args, const QString &workDir,
                     const std::function<bool()> &tick)
{
    RunResult result;
    const ProgramArguments arguments(program, args);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray dir = workDir.toLocal8Bit();
    // Without a folder the program starts in this process's current one.
    if (!workDir.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, dir.constData());
    pid_t pid = 0;
    // No attributes and no redirections are given, so the program shares this process's standard
    // streams and process group.
    const int rc = posix_spawn(&pid, arguments.program(), &actions, nullptr, arguments.argv(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return result;
    result.started = true;
    for (;;) {
        int status = 0;
        // WNOHANG keeps the call from blocking, so that tick is asked on each round.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result.finished = true;
            // A program ended by SIGTERM (15) gives 143.
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return result;
        }
        if (done < 0 && errno != EINTR)
            return result;
        // Tick is asked only after the program was found still running, so an end already reached
        // is not lost.
        if (tick && !tick())
            return result;
        const timespec pause{0, 100 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

}  // namespace

RunResult runProgram(const QString &program, const QStringList &args, const QString &workDir, bool wait,
                     const std::function<bool()> &tick)
{
    if (program.isEmpty())
        return {};
    if (wait)
        return runAndWait(program, args, workDir, tick);
    // A detached program outlives its starter, so it must not write to the
    // starter's terminal or pipes, which may be gone by then.
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setWorkingDirectory(workDir);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    RunResult result;
    // Nobody waits here, so finished stays false and exitCode stays 0 even after the program has
    // ended.
    result.started = process.startDetached();
    return result;
}

}  // namespace omproc

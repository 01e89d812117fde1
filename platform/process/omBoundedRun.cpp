/*
 * Runs a program to its end while collecting its output, and kills it when it exceeds a time or
 * size limit. runBounded() opens two pipes, has spawn() start the program on them, and reads both
 * in one poll loop until each is closed. reap() then collects the exit status within the same
 * deadline. Whatever goes wrong after the start is recorded in the outcome, and a single place at
 * the end kills the process group for it.
 */
#include "platform/process/omBoundedRun.h"

#include "platform/process/omProgramArguments.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace omproc {

namespace {

// Limit for the error text kept in the result; reading goes on beyond it.
constexpr qsizetype kErrorBytes = 4096;

// A pipe whose ends close with it; both ends close on exec, so that no
// other program started meanwhile holds them.
class Pipe {
public:
    Pipe() { m_open = ::pipe2(m_fd, O_CLOEXEC) == 0; }
    ~Pipe()
    {
        closeEnd(0);
        closeEnd(1);
    }
    Pipe(const Pipe &) = delete;
    Pipe &operator=(const Pipe &) = delete;
    bool isOpen() const { return m_open; }
    int readEnd() const { return m_fd[0]; }
    int writeEnd() const { return m_fd[1]; }
    void closeEnd(int end)
    {
        if (m_fd[end] >= 0)
            ::close(m_fd[end]);
        // -1 marks the end as closed, so that the destructor does not close a descriptor number
        // that has since been given to another file.
        m_fd[end] = -1;
    }

private:
    int m_fd[2] = {-1, -1};
    bool m_open = false;
};

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Starts the program as the leader of a process group of its own (so that
// it can be ended with all it started), its output into the pipes.
pid_t spawn(const QString &program, const QStringList &args, const Pipe &out, const Pipe &err, int *error)
{
    const ProgramArguments arguments(program, args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The duplicates made here do not carry the close-on-exec flag, so the program keeps its
    // outputs while the pipe's own descriptors vanish at exec.
    posix_spawn_file_actions_adddup2(&actions, out.writeEnd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.writeEnd(), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    // Blocked and ignored signals are inherited through exec. The program therefore starts with no
    // signal blocked and with default handling, whatever this process has set for itself.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Group 0 means a new group whose id is the child's own pid, which is what makes kill(-pid) in
    // runBounded() reach it.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    pid_t pid = 0;
    *error = posix_spawn(&pid, arguments.program(), &actions, &attributes, arguments.argv(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return *error == 0 ? pid : 0;
}

// Waits for the program's end until the deadline; false when it has not ended.
bool reap(pid_t pid, const QDeadlineTimer &deadline, int *exitCode)
{
    for (;;) {
        int status = 0;
        // With a deadline that never expires, waitpid may block. Otherwise it only looks, and the
        // loop looks again every 10 ms until the time is up.
        const pid_t done = ::waitpid(pid, &status, deadline.isForever() ? 0 : WNOHANG);
        if (done == pid) {
            *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        if (done < 0 && errno != EINTR)
            return true;  // not ours to wait for any more
        if (deadline.hasExpired())
            return false;
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

}  // namespace

BoundedRun runBounded(const QString &program, const QStringList &args, const RunBounds &bounds)
{
    BoundedRun run;
    Pipe out, err;
    if (!out.isOpen() || !err.isOpen()) {
        run.startError = errorText(errno);
        return run;
    }
    int error = 0;
    // An empty program name starts nothing and is reported below as ENOENT, "no such file".
    const pid_t pid = program.isEmpty() ? 0 : spawn(program, args, out, err, &error);
    // This process must give up its own write ends: a pipe reports its end only when no writer is
    // left, so the loop below would otherwise wait until the deadline.
    out.closeEnd(1);
    err.closeEnd(1);
    if (pid <= 0) {
        run.startError = errorText(program.isEmpty() ? ENOENT : error);
        return run;
    }

    // The time counts from here, after the start, and covers both the reading and the final wait.
    // With -1 milliseconds it never runs out; remainingTime() is then -1, which poll takes as no
    // limit.
    const QDeadlineTimer deadline(bounds.milliseconds);
    run.outcome = BoundedRun::Outcome::Finished;
    bool outOpen = true, errOpen = true;
    std::vector<char> buffer(64 * 1024);
    while ((outOpen || errOpen) && run.outcome == BoundedRun::Outcome::Finished) {
        pollfd fds[2];
        nfds_t count = 0;
        if (outOpen)
            fds[count++] = {out.readEnd(), POLLIN, 0};
        if (errOpen)
            fds[count++] = {err.readEnd(), POLLIN, 0};
        const qint64 wait = deadline.remainingTime();
        // One poll lasts a second at most: with 2500 ms left it waits up to 1000 ms, then the loop
        // works out the rest anew. With no time left it counts as nothing ready, which ends the
        // run below.
        const int ready = wait == 0 ? 0 : ::poll(fds, count, int(std::min<qint64>(wait, 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (ready == 0 && deadline.hasExpired())) {
            run.outcome = BoundedRun::Outcome::TimedOut;
            break;
        }
        for (nfds_t i = 0; i < count; ++i) {
            // Any event leads to a read, not just POLLIN: a hang-up without data then reads 0
            // bytes and marks the stream as closed.
            if (fds[i].revents == 0)
                continue;
            const bool isOut = fds[i].fd == out.readEnd();
            const ssize_t got = ::read(fds[i].fd, buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                (isOut ? outOpen : errOpen) = false;
                continue;
            }
            // Error output past the limit is read and dropped, so the program cannot stall on a
            // full pipe: with 4000 bytes held and 500 read, 96 are kept, and later reads add 0.
            // Standard output may fill its bound exactly; one byte more ends the run.
            if (!isOut) {
                run.errors.append(buffer.data(), qsizetype(std::min<qint64>(got, kErrorBytes - run.errors.size())));
            } else if (run.output.size() + got > bounds.outputBytes) {
                run.outcome = BoundedRun::Outcome::OutputTooLarge;
                break;
            } else {
                run.output.append(buffer.data(), qsizetype(got));
            }
        }
    }
    // A program that closed its output may still be running.
    if (run.outcome == BoundedRun::Outcome::Finished && !reap(pid, deadline, &run.exitCode))
        run.outcome = BoundedRun::Outcome::TimedOut;
    // The process has not been collected yet on this path, so its pid cannot have passed to
    // another one. After the kill, the endless reap() removes the zombie and sets the exit code,
    // 137 (128 + 9) if SIGKILL ended it. The partial output is discarded, the error text kept.
    if (run.outcome != BoundedRun::Outcome::Finished) {
        ::kill(-pid, SIGKILL);
        reap(pid, QDeadlineTimer(QDeadlineTimer::Forever), &run.exitCode);
        run.output.clear();
    }
    return run;
}

}  // namespace omproc

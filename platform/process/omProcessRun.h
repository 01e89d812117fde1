#pragma once
// Starting programs: always as a program with its own argument list, never
// through a command interpreter.
#include <QString>
#include <QStringList>

#include <functional>

namespace omproc {

struct RunResult {
    bool started = false;
    int exitCode = 0;  // the program's exit status, 128 + signal when a signal ended it
    bool finished = false;
};

// Starts a program and, when wait is set, waits for its end, calling tick
// about every 100 ms; the wait stops early (the program keeps running) when
// tick returns false. Without wait the program runs on its own, detached,
// with its standard input and output on the null device.
RunResult runProgram(const QString &program, const QStringList &args, const QString &workDir, bool wait,
                     const std::function<bool()> &tick = {});

}  // namespace omproc

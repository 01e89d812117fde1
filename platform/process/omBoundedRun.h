#pragma once
// A program run for what it writes, within bounds: started with its own
// argument list (never through a command interpreter), its standard input
// the null device, what it writes read as it comes and never past a bound,
// and the program ended (with every program it started) once it runs past
// its time or writes past that bound.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace omproc {

struct RunBounds {
    int milliseconds = 0;    // the time the program may take
    qint64 outputBytes = 0;  // what it may write to its standard output
};

struct BoundedRun {
    enum class Outcome {
        NotStarted,      // `startError` says why
        Finished,        // it ended by itself: `exitCode`
        TimedOut,        // ended when its time ran out
        OutputTooLarge,  // ended when it wrote past the bound
    };
    Outcome outcome = Outcome::NotStarted;
    int exitCode = 0;   // its exit status, 128 + signal when a signal ended it
    QByteArray output;  // its standard output, complete only when it finished
    QByteArray errors;  // the start of its error output (a few kilobytes)
    QString startError;
};

BoundedRun runBounded(const QString &program, const QStringList &args, const RunBounds &bounds);

}  // namespace omproc

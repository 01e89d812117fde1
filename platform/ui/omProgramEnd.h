#pragma once
// Ending the program from deep inside its start-up. endProgram() throws
// ProgramEnd; the program's main catches it (runProgram) and returns its exit
// code, so destructors run and tests observe the end by catching it. Inside
// the event loop, Application::notify turns it into QApplication::exit(code),
// and hands any other error that no handler caught to the program's one
// exception hook.
#include <QApplication>

#include <functional>
#include <stdexcept>

namespace omui {

class ProgramEnd : public std::runtime_error {
public:
    explicit ProgramEnd(int exitCode);
    int exitCode() const { return code_; }

private:
    int code_;
};

[[noreturn]] void endProgram(int exitCode);

// Runs a program's body and returns its result, or the exit code of an
// endProgram() call made inside it.
int runProgram(const std::function<int()> &body);

// The application object of the programs: an endProgram() call made while an
// event is handled ends the event loop with that code; any other error that
// no handler caught goes to handleException and the program goes on.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;

    // Runs OnException, or without one ends the wait cursor and shows the
    // error's text in an error box.
    void handleException(const std::exception &e);

    // The program's exception hook.
    std::function<void(const std::exception &)> OnException;
};

}  // namespace omui

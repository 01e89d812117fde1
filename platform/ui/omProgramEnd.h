#pragma once
// Ending the program from deep inside its start-up. endProgram() throws
// ProgramEnd; the program's main catches it (runProgram) and returns its exit
// code, so destructors run and tests observe the end by catching it. Inside
// the event loop, the application object (omApplication.h) turns it into
// QApplication::exit(code).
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

}  // namespace omui

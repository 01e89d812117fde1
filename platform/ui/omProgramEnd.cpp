/*
 * Carries an exit code up the stack in an exception; runProgram catches that type alone and lets
 * others pass.
 */
#include "platform/ui/omProgramEnd.h"

namespace omui {

ProgramEnd::ProgramEnd(int exitCode) : std::runtime_error("program end requested"), code_(exitCode) {}

void endProgram(int exitCode)
{
    throw ProgramEnd(exitCode);
}

int runProgram(const std::function<int()> &body)
{
    try {
        return body();
    } catch (const ProgramEnd &end) {
        return end.exitCode();
    }
}

}  // namespace omui

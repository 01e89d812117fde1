#pragma once
// Command entries of the sections ExecAtUninstallStart, ExecBeforeUninstall
// and ExecAfterUninstall: five fields separated by "*?" (path, parameters,
// window state, wait, elevate). The window state has no meaning for the
// programs started here and is not kept.
#include <QString>

struct TCommandEntry {
    QString Path;        // program, document, web address, condition, question or keyword
    QString Parameters;  // arguments, the action of a condition, or a question's command line
    bool Whait = false;  // wait for the started program to end
    bool Runas = false;  // start the program elevated
};

// Interprets one entry; an entry without exactly five fields does nothing.
// Sets HaltRequested when a condition's "HALT(" action applies.
void ExecuteCommandEntry(const QString &Entry);

// Runs a command line of the form "file /arguments"; true only when it was
// started as a waited program.
bool OpenCommandLine(const QString &CommandLine, bool Wait);

// "<ExitCode>" (any case) becomes the last exit code, "%n" a line break.
QString ExpandPlaceholders(const QString &Text);

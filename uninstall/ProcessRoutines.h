#pragma once
// Starting, finding and ending programs for the uninstaller.
#include <QString>
#include <QStringList>

// Starts FileName with its arguments, elevated through pkexec when RunAs; when
// Wait, waits for its end while letting events run. True when it started;
// only a waited elevated start can tell that the elevation was declined
// (false then). LastExitCode becomes its exit code ("0" without Wait); a
// failed start leaves it alone.
bool RunProcess(const QString &FileName, const QStringList &Params, bool Wait, bool RunAs);

// The arguments for pkexec that start FileName with Params: pkexec clears
// the environment, so the settings that find the user's display (and, in
// the tests' build, the sandbox) are handed on through env.
QStringList ElevatedArguments(const QString &FileName, const QStringList &Params);

// Hands a document, web address or program name to the desktop: an existing
// program file is started with Params in WorkDir, a program name found among
// the helper programs likewise; anything else goes to the desktop opener
// (xdg-open). The result says whether something was started.
bool ShellOpen(const QString &Target, const QStringList &Params = {}, const QString &WorkDir = {});

// The arguments of a parameter text, split as a command line is (quotes keep
// blanks together); nothing in them is run by a command interpreter.
QStringList SplitParameters(const QString &Params);

qint64 FindProcessByExeName(const QString &Path);
bool IsProcessRunning(const QString &Path);
// Ends the process; this program and its first stage are never ended.
void KillProcess(qint64 ProcessId);

// Asks the system to restart.
void RebootWindows();

// Administrator rights: the superuser (or the test's answer).
bool IsAdministrator();
bool HasAdminRights();

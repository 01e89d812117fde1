#pragma once
// Clean-up scripts in the temporary folder: the self-removal script deletes
// this program's copy and its settings a moment after it ends; the clean-up
// list deletes product files that were still in use, run at the next logon
// when the user agrees. Both are POSIX sh scripts; every path in them is
// quoted so that no file name can run a command.
#include <QString>
#include <QStringList>

// A text as one sh word: in single quotes, each quote written as '\''.
QString ShellQuote(const QString &Text);

// Writes "PUCommand.sh" (or "PUCommand2.sh" when an old one cannot be
// deleted, "PUCommand3.sh" when saving fails) and starts it detached with
// the temporary folder as its working folder. Returns the script's path, or
// empty when none could be written.
QString WriteSelfDeleteBatch();

// Writes "PUList.sh": a delete line per remaining file, the leftover folder,
// and the list's own removal. False when it cannot be saved.
bool WriteCleanupList(const QStringList &RemainingFiles);

// Adds an autostart entry of the current user, named after General AppName
// ("PU" by default), that runs the clean-up list once at the next logon
// (through pkexec when General Admin is set) and then removes itself.
void RegisterCleanupRunOnce();

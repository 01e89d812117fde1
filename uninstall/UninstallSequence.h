#pragma once
class TForm1;

// The uninstall sequence of the second stage: closing programs, the command
// and removal sections in their order, the files with the progress bar, the
// folders, the closing messages, the clean-up and the restart offer. Returns
// the exit code: 1 when the user aborted or an entry asked to halt, else 0.
int RunUninstall(TForm1 &Form);

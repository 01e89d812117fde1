#pragma once
// Folder and file-name texts shared by the windows, the data module and the
// export dialogs. Folders use the platform's separator "/".
#include <QString>

// The folder a folder setting (such as the export folder of the Defaults row)
// names: the Documents folder for an empty setting or one of the keywords
// "Documents", "$Documents", "MyDocuments", "$MyDocuments", "My Documents",
// "$My Documents", "This PC" (any case, blanks around); otherwise the trimmed
// setting, without a trailing separator when the setting ends with one. A
// setting written for Windows that names no folder here (see
// IsWindowsOnlyFolder) gives the Documents folder too, with a line in the log.
QString ResolveFolderName(const QString &text);

// Whether a folder setting names a Windows drive ("C:", "C:\Exports",
// "c:/exports") or network share ("\\server\share", "\\?\C:\x"): the
// settings row and the settings file are shared with the programs on
// Windows, and no folder here can be named so.
bool IsWindowsOnlyFolder(const QString &text);

// A folder setting read from the database or the settings file as this
// computer can use it: the setting as it stands, or, for one that names a
// Windows drive or share, the Documents folder, said in the log (with the
// setting's name when one is given).
QString UsableFolderSetting(const QString &text, const QString &settingName);

// The current user's Documents folder without a trailing separator; the
// program's folder when the platform names none.
QString DocumentsFolder();

// Empty for an empty text, otherwise the text ending with exactly the
// separator it had or one added.
QString WithTrailingSeparator(const QString &text);

// File-name pieces around the first ".": the part before it (the whole text
// without a "."), the part from it on ("" without a "."), and the part before
// it followed by "." and a new extension. All empty for a blank text.
QString TextBeforeFirstDot(const QString &text);
QString TextAfterFirstDot(const QString &text);
QString ChangeExtAtFirstDot(const QString &text, const QString &extension);

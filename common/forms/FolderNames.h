#pragma once
// Folder and file-name texts shared by the windows, the data module and the
// export dialogs. Folders use the platform's separator "/".
#include <QString>

// The folder a folder setting (such as the export folder of the Defaults row)
// names: the Documents folder for an empty setting or one of the keywords
// "Documents", "$Documents", "MyDocuments", "$MyDocuments", "My Documents",
// "$My Documents", "This PC" (any case, blanks around); otherwise the trimmed
// setting, without a trailing separator when the setting ends with one.
QString ResolveFolderName(const QString &text);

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

#pragma once
// Removing the product's folders. A folder is removed only when its real path
// is none of the protected folders (the system's folders, the home folder and
// the user's data folders) nor one of their ancestors.
#include <QString>

bool IsSafeFolderToDelete(const QString &Folder);
// Removes the folder with all it holds, never following symbolic links.
void DeleteFolderTree(const QString &Folder);
// Removes the folder when it is empty and safe to delete; true when it is gone.
bool RemoveEmptyFolder(const QString &Folder);
int CountFolderEntries(const QString &Folder);

#pragma once
// Removing folder trees safely: a tree is removed only when its real
// (canonical, absolute) path is none of the protected folders nor one of
// their ancestors, and the removal never follows a symbolic link.
#include <QString>
#include <QStringList>

namespace omfolders {

bool isSafeFolderToDelete(const QString &folder, const QStringList &protectedFolders);

// Removes the folder with all it holds. A symbolic link inside is removed as
// a link; what it points to is left alone. Errors are skipped; the result says
// whether the folder is gone.
bool deleteFolderTree(const QString &folder);

// Entries of a folder other than "." and ".."; 0 when it cannot be listed.
int countFolderEntries(const QString &folder);

}  // namespace omfolders

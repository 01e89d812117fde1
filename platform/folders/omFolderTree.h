#pragma once
// Removing folder trees safely: a tree is removed only when its real
// (canonical, absolute) path is none of the protected folders nor one of
// their ancestors, and the removal never follows a symbolic link.
#include <QString>
#include <QStringList>

#include <functional>

namespace omfolders {

bool isSafeFolderToDelete(const QString &folder, const QStringList &protectedFolders);

// Called with an entry's path before the entry is removed.
using FolderTreeHook = std::function<void(const QString &entryPath)>;

// Removes the folder with all it holds, walking through folder descriptors
// as rm -rf does: a symbolic link inside, or a folder swapped for one while
// the walk runs, is removed as a link and what it points to is left alone.
// Errors are skipped; the result says whether the folder is gone.
bool deleteFolderTree(const QString &folder, const FolderTreeHook &beforeEntry = {});

// Entries of a folder other than "." and ".."; 0 when it cannot be listed.
int countFolderEntries(const QString &folder);

// Makes the folder (and missing folders on its way) readable by this user
// alone: true when it is a real folder, not a link, owned by this user and
// with mode 0700 (a wider mode of one of its own is narrowed).
bool makePrivateFolder(const QString &folder);

}  // namespace omfolders

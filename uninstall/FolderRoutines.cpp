/*
 * Puts the check against the protected folders in front of each removal and leaves the work on
 * whole trees to the omfolders library.
 */
#include "uninstall/FolderRoutines.h"

#include "uninstall/UninstallSystem.h"

#include "platform/folders/omFolderTree.h"

#include <QDir>
#include <QFileInfo>

bool IsSafeFolderToDelete(const QString &Folder)
{
    return omfolders::isSafeFolderToDelete(Folder, UninstallSystem().Folders.protectedFolders());
}

void DeleteFolderTree(const QString &Folder)
{
    if (IsSafeFolderToDelete(Folder))
        omfolders::deleteFolderTree(Folder);
}

bool RemoveEmptyFolder(const QString &Folder)
{
    if (IsSafeFolderToDelete(Folder))
        QDir().rmdir(Folder);
    // Also true for a folder that was never there; one with contents stays and gives false.
    return !QFileInfo::exists(Folder);
}

int CountFolderEntries(const QString &Folder)
{
    return omfolders::countFolderEntries(Folder);
}

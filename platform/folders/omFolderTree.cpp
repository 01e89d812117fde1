#include "platform/folders/omFolderTree.h"

#include "platform/folders/omFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace omfolders {

namespace {

// The real path of a folder, or, for one that does not exist, its cleaned
// absolute path (protected folders may be missing on a given machine).
QString realPath(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool isSameOrAncestor(const QString &folder, const QString &other)
{
    if (folder == other)
        return true;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return other.startsWith(prefix);
}

const QDir::Filters kAll = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

}  // namespace

bool isSafeFolderToDelete(const QString &folder, const QStringList &protectedFolders)
{
    if (!QDir::isAbsolutePath(folder))
        return false;
    const QFileInfo info(folder);
    if (!info.exists() || !info.isDir())
        return false;
    const QString real = info.canonicalFilePath();
    if (real.isEmpty())
        return false;
    for (const QString &p : protectedFolders) {
        if (p.isEmpty())
            continue;
        if (isSameOrAncestor(real, realPath(p)) || isSameOrAncestor(real, QDir::cleanPath(p)))
            return false;
    }
    return true;
}

bool deleteFolderTree(const QString &folder)
{
    const QString root = withoutTrailingSeparator(folder);
    const QFileInfo rootInfo(root);
    if (rootInfo.isSymLink())
        return QFile::remove(root);
    const QFileInfoList entries = QDir(root).entryInfoList(kAll);
    for (const QFileInfo &e : entries) {
        if (e.isSymLink() || !e.isDir()) {
            if (!e.isSymLink())
                QFile::setPermissions(e.absoluteFilePath(),
                                      QFile::permissions(e.absoluteFilePath()) | QFile::WriteOwner);
            QFile::remove(e.absoluteFilePath());
        } else {
            deleteFolderTree(e.absoluteFilePath());
        }
    }
    QDir().rmdir(root);
    return !QFileInfo::exists(root) && !QFileInfo(root).isSymLink();
}

int countFolderEntries(const QString &folder)
{
    const QDir dir(folder);
    return dir.exists() ? static_cast<int>(dir.entryList(kAll).size()) : 0;
}

}  // namespace omfolders

#include "platform/folders/omFolderTree.h"

#include "platform/folders/omFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The names in an open folder other than "." and "..", sorted; the folder's
// descriptor stays open for the caller.
std::vector<QByteArray> namesIn(int folderFd)
{
    std::vector<QByteArray> names;
    Fd listing(::dup(folderFd));
    if (listing.get() < 0)
        return names;
    DIR *dir = ::fdopendir(listing.get());
    if (!dir)
        return names;
    listing.release();
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// Removes the entry name of the open folder parentFd with all it holds. Every
// step goes through the descriptor of the folder that holds the entry, so a
// folder swapped for a link while the walk runs is removed as a link and
// never followed.
void removeEntry(int parentFd, const QByteArray &name, const QString &path, const FolderTreeHook &beforeEntry)
{
    struct stat st {};
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(parentFd, name.constData(), 0);
        return;
    }
    const Fd folder(::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        // Swapped for a link or a file since it was looked at.
        ::unlinkat(parentFd, name.constData(), 0);
        return;
    }
    for (const QByteArray &child : namesIn(folder.get())) {
        const QString childPath = path + QLatin1Char('/') + QFile::decodeName(child);
        if (beforeEntry)
            beforeEntry(childPath);
        removeEntry(folder.get(), child, childPath, beforeEntry);
    }
    if (::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) != 0 && errno == ENOTDIR)
        ::unlinkat(parentFd, name.constData(), 0);
}

bool present(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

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

bool deleteFolderTree(const QString &folder, const FolderTreeHook &beforeEntry)
{
    const QString root = withoutTrailingSeparator(folder);
    const int slash = root.lastIndexOf(QLatin1Char('/'));
    const QString name = root.mid(slash + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    const QString parent = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : root.left(slash);
    const QByteArray entry = QFile::encodeName(name);
    const Fd parentFd(::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (parentFd.get() < 0 || ::fstatat(parentFd.get(), entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return !present(root);
    if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode))
        return false;
    removeEntry(parentFd.get(), entry, root, beforeEntry);
    return !present(root);
}

int countFolderEntries(const QString &folder)
{
    const QDir dir(folder);
    return dir.exists() ? static_cast<int>(dir.entryList(kAll).size()) : 0;
}

bool makePrivateFolder(const QString &folder)
{
    const QString path = withoutTrailingSeparator(folder);
    if (!QDir::isAbsolutePath(path))
        return false;
    // Missing folders on the way are made for this user alone.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString made;
    for (const QString &part : parts) {
        made += QLatin1Char('/') + part;
        ::mkdir(QFile::encodeName(made).constData(), 0700);
    }
    const Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 07777) == 0700 || ::fchmod(fd.get(), 0700) == 0;
}

}  // namespace omfolders

#include "platform/folders/omWholeFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace omfolders {

namespace {

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Gives the new file (open, not yet committed) the owner and group of the
// file it replaces; only the superuser can give a file away. The mode is
// set again, as a change of owner clears the set-id bits.
bool keepOwner(QSaveFile &file, const QString &replaced)
{
    struct stat before {};
    struct stat now {};
    if (::geteuid() != 0 || ::stat(QFile::encodeName(replaced).constData(), &before) != 0)
        return true;
    if (::fstat(file.handle(), &now) != 0)
        return false;
    return (now.st_uid == before.st_uid && now.st_gid == before.st_gid) ||
           (::fchown(file.handle(), before.st_uid, before.st_gid) == 0 &&
            ::fchmod(file.handle(), now.st_mode & 07777) == 0);
}

// Opens the temporary file of path with the given mode, lets fill write it,
// flushes it to the disk and renames it over path.
bool replaceFile(const QString &path, QIODevice::OpenMode mode, const std::function<bool(QSaveFile &)> &fill,
                 QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;  // the unfinished temporary file goes with the QSaveFile
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | mode))
        return fail(file.errorString());
    if (!keepOwner(file, path))
        return fail(systemError(errno));
    if (!fill(file))
        return fail(file.errorString());
    if (::fdatasync(file.handle()) != 0)
        return fail(systemError(errno));
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

}  // namespace

bool writeAllBytes(QFileDevice &file, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // A short write sets no error; the next attempt fails with the reason.
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // Unbuffered, so that every write reaches the system now and its failure
    // is seen here rather than lost in a flush at commit.
    return replaceFile(
        path, QIODevice::Unbuffered, [&bytes](QSaveFile &file) { return writeAllBytes(file, bytes); }, error);
}

bool writeWholeFile(const QString &path, const std::function<void(QIODevice &)> &write, QString *error)
{
    // Buffered for the many small writes of a streaming writer: a failed
    // write makes every later one fail, and the flush reports it.
    return replaceFile(
        path, {},
        [&write](QSaveFile &file) {
            write(file);
            if (!file.flush()) {
                file.unsetError();  // a short write sets no reason; flushing the rest again fails with it
                file.flush();
            }
            return file.error() == QFileDevice::NoError;
        },
        error);
}

bool syncFileToDisk(const QString &path, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int cause = fd < 0 ? errno : 0;
    if (fd >= 0) {
        if (::fdatasync(fd) != 0)
            cause = errno;
        ::close(fd);
    }
    if (cause != 0 && error)
        *error = systemError(cause);
    return cause == 0;
}

}  // namespace omfolders

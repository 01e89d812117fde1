#include "platform/sys/omFileOwner.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace omsys {

bool keepOwner(QSaveFile &file, const QString &replaced)
{
    struct stat before {};
    if (::stat(QFile::encodeName(replaced).constData(), &before) != 0 || ::geteuid() != 0)
        return true;
    struct stat now {};
    const int fd = file.handle();
    if (fd < 0 || ::fstat(fd, &now) != 0)
        return false;
    if (now.st_uid == before.st_uid && now.st_gid == before.st_gid)
        return true;
    // Giving a file away clears its set-user and set-group bits: put the
    // mode back as it was.
    return ::fchown(fd, before.st_uid, before.st_gid) == 0 && ::fchmod(fd, now.st_mode & 07777) == 0;
}

}  // namespace omsys

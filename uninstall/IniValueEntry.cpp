#include "uninstall/IniValueEntry.h"

#include "uninstall/UninstallState.h"
#include "uninstall/UninstallSystem.h"

#include "platform/settings/omIniFile.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Larger than any settings file; a bigger one is no settings file.
constexpr qint64 kMaxIniSize = 8 * 1024 * 1024;

// The contents of a regular file of at most kMaxIniSize bytes. A device, a
// pipe or a folder is never read: opening does not wait for a writer, and
// nothing endless is read.
bool readSettingsFile(const QString &path, QByteArray *data)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxIniSize;
    // The size may have changed since; reading one byte past the limit
    // tells.
    data->resize(ok ? kMaxIniSize + 1 : 0);
    qint64 total = 0;
    while (ok && total < data->size()) {
        const ssize_t n = ::read(fd, data->data() + total, static_cast<size_t>(data->size() - total));
        if (n == 0)
            break;
        if (n > 0)
            total += n;
        else
            ok = errno == EINTR;
    }
    ok = ok && total <= kMaxIniSize;
    data->truncate(total);
    ::close(fd);
    return ok;
}

// The settings-file class reads and writes UTF-8; a file in another encoding
// is left untouched rather than written back damaged.
bool isUtf8(const QByteArray &data)
{
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(data);
    return !utf8.hasError();
}

}  // namespace

void DeleteIniValueEntry(const QString &Entry)
{
    const QStringList fields = SplitEntryFields(Entry);
    QByteArray data;
    if (fields.size() == 3 && readSettingsFile(fields.at(0), &data) && isUtf8(data)) {
        omsys::IniFile ini(fields.at(0), data);
        if (ini.keys(fields.at(1)).contains(fields.at(2), Qt::CaseInsensitive)) {
            ini.deleteKey(fields.at(1), fields.at(2));
            QString error;
            if (!ini.save(&error))
                qCWarning(lcUninstall) << error;
        }
    }
    ProcessMessages();
}

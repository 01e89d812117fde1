#include "platform/folders/omWholeFile.h"

#include <QSaveFile>

namespace omfolders {

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *errorText)
{
    // Unbuffered, so that every write reaches the file at once and a short
    // one is seen here: a buffered one that fails while being flushed on
    // commit() is not reported. After a short write the next one fails and
    // names the cause.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    for (qsizetype done = 0; written && done < bytes.size();) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        written = n > 0;
        done += qMax<qint64>(n, 0);
    }
    if (written && file.commit())
        return true;
    if (errorText)
        *errorText = file.errorString();
    return false;
}

}  // namespace omfolders

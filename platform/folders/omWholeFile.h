#pragma once
// Writing a file whole: the new content goes to a temporary file beside it,
// reaches the disk, and only then replaces the file. A failure at any point
// (a full disk, a size limit, a missing folder) leaves the old file as it was.
#include <QByteArray>
#include <QString>

namespace omfolders {

// False with the cause in errorText (the system's words, e.g. "No space left
// on device") when the file could not be written.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *errorText = nullptr);

}  // namespace omfolders

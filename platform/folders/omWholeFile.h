#pragma once
// Files written whole: the new content goes to a temporary file beside the
// target, every byte is checked, the data is flushed to the disk, and only
// then does it replace the target in one step. On any failure the old file
// stays as it was and no temporary file is left behind. Failures are named
// as the system names them ("No space left on device", "Permission denied").
// A file replaced by the superuser keeps its owner and group (and, as with
// any writer, its mode), so an edit made elevated leaves a user's file that
// user's.
#include <QByteArray>
#include <QString>

#include <functional>

class QFileDevice;
class QIODevice;

namespace omfolders {

// Replaces the file at path with bytes. False on failure, with the cause in error.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error);

// Replaces the file at path with what write puts into the open device, for
// content too large to be made in memory first. The device is buffered; a
// write that fails on the way (a full disk) is still caught, and the old
// file then stays. False on failure, with the cause in error; an exception
// thrown by write leaves the old file and no temporary file either.
bool writeWholeFile(const QString &path, const std::function<void(QIODevice &)> &write, QString *error);

// Writes all of bytes to an open file, retrying after a short write so that
// the system's reason for stopping is known. False when not everything was
// written; the file's errorString() then holds the reason.
bool writeAllBytes(QFileDevice &file, const QByteArray &bytes);

// Flushes a file that another library has written to the disk (before it is
// renamed over its target). False on failure, with the cause in error.
bool syncFileToDisk(const QString &path, QString *error);

}  // namespace omfolders

#pragma once
// One entry of a zip archive (a workbook is one) rewritten in memory: the
// entry's content is handed to an edit and stored back, uncompressed, while
// every other entry is copied byte for byte.
#include <QByteArray>
#include <QString>

#include <functional>

namespace omxlsx {

// Replaces the content of the entry `name` with edit(content). False, with
// the reason in error and the archive unchanged, when the archive cannot be
// read or holds no such entry.
bool editZipEntry(QByteArray &archive, const QByteArray &name,
                  const std::function<QByteArray(const QByteArray &)> &edit, QString *error);

}  // namespace omxlsx

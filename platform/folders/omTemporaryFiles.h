#pragma once
// The temporary file a file is written to before it is renamed over its
// target: hidden, beside the target, named for it and for one writer
// (".Book.xlsx.<32 hex digits>.tmp"). A writer killed between the two leaves
// it behind; a writer that removes such leftovers of its target finds them
// by that name.
#include <QDateTime>
#include <QString>

#include <chrono>

namespace omfolders {

// A file of the pattern unchanged for this long is no longer being written:
// a live writer changes it from its first byte to its rename, and its
// longest pause (flushing the book to the disk) is far shorter. The margin
// also covers the clock of a file server running ahead of this computer's.
inline constexpr std::chrono::minutes kAbandonedAfter{10};

// A new temporary file name for a file written to target.
QString newTemporaryFileName(const QString &target);

// Removes the temporary files of target (regular files of exactly the
// pattern, nothing else) last changed more than kAbandonedAfter before now.
// Returns how many were removed; one that cannot be removed is logged.
int removeAbandonedTemporaryFiles(const QString &target, const QDateTime &now);

}  // namespace omfolders

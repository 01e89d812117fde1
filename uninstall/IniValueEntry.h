#pragma once
// Entries of the section INIValues: "file*?section*?key". The key is removed
// from the file; every other line of the file stays as it was.
#include <QString>

void DeleteIniValueEntry(const QString &Entry);

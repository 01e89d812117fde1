#pragma once
// The files output devices write, whole or not at all. A file replaces its
// target only once it is complete; files written as a set (one per page,
// say) go to temporary files beside their targets first, and only when every
// one is complete are they renamed into place, so that a failure on the way
// leaves the files of an earlier output as they were.
#include "platform/report/devices/omReportDevice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace omreport {

// The file of page `pageNumber` (from 1) of an output named fileName: the
// page number goes before the first "." of the file's own name
// ("Sales.jpg" gives "Sales_1.jpg", "Sales" gives "Sales_1"); a "." in a
// folder name is left alone.
QString pageFileName(const QString &fileName, int pageNumber);

// The failure to write a file, naming the file and the cause.
DeviceError outputError(const QString &fileName, const QString &cause);

// Throws DeviceError when the output has no file name.
void requireOutputName(const QString &fileName);

// Replaces the file with the bytes. Throws DeviceError naming the file and
// the cause (no name given, a folder missing, the disk full); the old file
// then stays.
void writeOutputFile(const QString &fileName, const QByteArray &bytes);

class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles();  // removes the temporary files of a set never committed
    StagedFiles(const StagedFiles &) = delete;
    StagedFiles &operator=(const StagedFiles &) = delete;

    // Writes the bytes of one target to its temporary file. Throws
    // DeviceError naming the target and the cause.
    void add(const QString &target, const QByteArray &bytes);
    // Renames every temporary file over its target. Throws DeviceError.
    void commit();

private:
    QStringList m_targets;
    QStringList m_temps;
};

}  // namespace omreport

#pragma once
// Writing the open report to a file through one of the engine's devices,
// without any dialog, and putting the report back on its screen settings
// afterwards on every path (device "Screen", the print dialog on, the
// modified mark as it was), so that a failed file never leaves the preview
// printing to a file.
#include <QString>

namespace omreport {
class Report;
}

// An empty text when the file was written, otherwise why not. made, when
// given, is false when the report itself could not be made (its data could
// not be read, or a note was refused), so that neither the file nor its
// folder is to blame.
QString PrintReportToFile(omreport::Report &report, const QString &device, const QString &fileName,
                          bool *made = nullptr);

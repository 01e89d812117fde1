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

// An empty text when the file was written, otherwise why not.
QString PrintReportToFile(omreport::Report &report, const QString &device, const QString &fileName);

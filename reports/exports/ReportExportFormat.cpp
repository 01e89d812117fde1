/*
 * Finds the device and extension for a format text by searching it for known extensions, with Word
 * and PDF as the two fallbacks.
 */
#include "reports/exports/ReportExportFormat.h"

#include "platform/report/devices/omFileDevices.h"
#include "platform/report/devices/omReportDevice.h"

ReportExportFormat ReportExportFormatOf(const QString &formatText)
{
    const struct {
        const char *extension;
        const QString &device;
    } named[] = {
        {".wmf", omreport::kMetaFileDevice},  {".xlsx", omreport::kXlsReportDevice},
        {".xls", omreport::kXlsReportDevice}, {".jpg", omreport::kJpegDevice},
        {".jpeg", omreport::kJpegDevice},     {".rtf", omreport::kRtfDevice},
        {".docx", omreport::kDocDevice},
    };
    for (const auto &n : named)
        if (formatText.contains(QLatin1String(n.extension)))
            return {n.device, QLatin1String(n.extension)};
    // Tested only after the table, because ".docx" contains ".doc": "Word (.docx)" would otherwise
    // come back with the extension ".doc".
    if (formatText.contains(QLatin1String(".doc")))
        return {omreport::kDocDevice, QStringLiteral(".doc")};
    return {omreport::kPdfDevice, QStringLiteral(".pdf")};
}

/*
 * Prints a report once to a file device, turns a standard exception into the returned text and
 * then sets the report back for the screen.
 */
#include "reports/exports/ReportFileOutput.h"

#include "platform/report/devices/omReport.h"

QString PrintReportToFile(omreport::Report &report, const QString &device, const QString &fileName, bool *made)
{
    // Read before the device settings change, so that the line near the end can put the mark back.
    const bool modified = report.modified();
    report.setDeviceType(device);
    report.setShowPrintDialog(false);
    report.setOutputFileName(fileName);
    QString error;
    bool reportMade = true;
    try {
        report.print();
    } catch (const omreport::DeviceError &e) {
        error = e.message();
    } catch (const omreport::ReportError &e) {
        error = e.message();
        reportMade = false;
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (made)
        *made = reportMade;
    report.setDeviceType(omreport::kScreenDevice);
    report.setShowPrintDialog(true);
    report.setModified(modified);
    return error;
}

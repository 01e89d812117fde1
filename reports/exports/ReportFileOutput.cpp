#include "reports/exports/ReportFileOutput.h"

#include "platform/report/data/omDataViewError.h"
#include "platform/report/devices/omReport.h"

QString PrintReportToFile(omreport::Report &report, const QString &device, const QString &fileName)
{
    const bool modified = report.modified();
    report.setDeviceType(device);
    report.setShowPrintDialog(false);
    report.setOutputFileName(fileName);
    QString error;
    try {
        report.print();
    } catch (const omreport::DeviceError &e) {
        error = e.message();
    } catch (const omreport::DataViewError &e) {
        error = e.message();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    report.setDeviceType(omreport::kScreenDevice);
    report.setShowPrintDialog(true);
    report.setModified(modified);
    return error;
}

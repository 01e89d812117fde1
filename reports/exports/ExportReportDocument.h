#pragma once
// "Ouput Report Document": writes the open report, with its layout, to a
// file through one of ten output devices (PDF, Excel as report or as data,
// Word, HTML, RTF, plain text, JPEG, GIF, BMP), proposing a file in the
// export folder named after the report. Picture formats write a file a page
// ("Sales.jpg" gives "Sales_1.jpg", ...); the first is the one opened.
#include "reports/exports/ExportFileDialog.h"

#include "platform/report/devices/omReport.h"

#include <QPointer>

class TfrmExportReportDocument : public ExportFileDialog {
    Q_OBJECT
public:
    explicit TfrmExportReportDocument(omdata::Query *defaults = nullptr, QWidget *parent = nullptr);

    // The report written (not owned): the one the preview shows.
    void setReport(omreport::Report *report) { m_report = report; }

    // The device of a format of the list.
    static QString deviceOf(int format);

    QCheckBox *cbDialog;

protected:
    QString defaultFileName() const override;
    QString writeFile(const QString &fileName, QString *notice) override;
    QString firstFile(const QString &fileName) const override;

private:
    QPointer<omreport::Report> m_report;
};

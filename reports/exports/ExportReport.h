#pragma once
// "Export Report Data": writes the rows behind the report in the preview,
// without its formatting, to an xlsx workbook, a comma- or tab-separated
// file or an HTML table, through the grid export's writers: a hidden grid is
// bound to the chosen rows (the report's main data, or one of its data
// views) with a column for every field.
#include "reports/exports/ExportFileDialog.h"

#include "platform/report/data/omDataViewQuery.h"
#include "platform/report/devices/omReport.h"

#include <QPointer>

#include <memory>

class QComboBox;

namespace omgrid {
class GridTableView;
}

class TfrmExportReport : public ExportFileDialog {
    Q_OBJECT
public:
    explicit TfrmExportReport(omdata::Query *defaults = nullptr, QWidget *parent = nullptr);
    ~TfrmExportReport() override;

    // The report in the preview (not owned): its name, data views and connection.
    void setReport(omreport::Report *report) { m_report = report; }
    // The rows "<Main Query>" exports (not owned): those behind the report's
    // main data. Without them the report's last run gives them.
    void setExportDataSet(omdata::Query *dataSet) { FExportDataSet = m_mainDataSet = dataSet; }

    // The rows of the report's data view vSet (0-based) become the ones
    // exported; nothing when there is no such view.
    void AssignDataset(int vSet);

    void FormShow();

    QComboBox *listQuery;
    omgrid::GridTableView *gridData;
    QCheckBox *cbFormatting;

protected:
    void showEvent(QShowEvent *event) override;
    QString defaultFileName() const override;
    QString refusal() const override;
    QString writeFile(const QString &fileName, QString *notice) override;

private:
    QPointer<omreport::Report> m_report;
    QPointer<omdata::Query> FExportDataSet;
    QPointer<omdata::Query> m_mainDataSet;
    std::unique_ptr<omreport::DataViewQuery> m_viewRows;  // a data view read for the export
};

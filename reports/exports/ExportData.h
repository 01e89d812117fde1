#pragma once
// The "Export Data" dialog: writes what a grid shows (its visible columns and
// the records that pass its filter, in view order) to an xlsx workbook, a
// comma- or tab-separated file or an HTML table.
#include "reports/exports/ExportFileDialog.h"

#include "platform/grid/omGridView.h"

#include <QPointer>

class TfrmExportData : public ExportFileDialog {
    Q_OBJECT
public:
    // The export folder comes from the ExportsFolder column of the Defaults
    // row (the Documents folder without one).
    explicit TfrmExportData(omdata::Query *defaults = nullptr, QWidget *parent = nullptr);

    void setGrid(omgrid::GridTableView *grid) { TheGrid = grid; }

protected:
    QString defaultFileName() const override;
    QString refusal() const override;
    QString writeFile(const QString &fileName, QString *notice) override;

private:
    QPointer<omgrid::GridTableView> TheGrid;
    QCheckBox *cbFormatting;
};

// Shows the export dialog for the grid, modally. The dialog is created on the
// first call, with the export folder of the Defaults row, and kept; each
// call starts with an empty file name. False when the dialog could not be
// shown.
bool ShowExportDataDialog(omgrid::GridTableView *grid, omdata::Query *defaults = nullptr);

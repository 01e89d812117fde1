#pragma once
// The "Export Data" dialog: writes what a grid shows (its visible columns and
// the records that pass its filter, in view order) to an xlsx workbook, a
// comma- or tab-separated file or an HTML table.
#include <QDialog>
#include <QPointer>

#include "platform/grid/omGridView.h"

class QButtonGroup;
class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace omdata {
class Query;
}

class TfrmExportData : public QDialog {
    Q_OBJECT
public:
    // The export folder comes from the ExportsFolder column of the Defaults
    // row (the Documents folder without one).
    explicit TfrmExportData(omdata::Query *defaults = nullptr, QWidget *parent = nullptr);

    void setGrid(omgrid::GridTableView *grid) { TheGrid = grid; }
    QLineEdit *fileNameEdit() const { return editFileName; }
    int formatIndex() const;
    void setFormatIndex(int index);

    void listFormatClick();
    void editFileNamePropertiesButtonClick();
    void btrnOkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool confirmReplace(const QString &fileName) const;
    // Writes the grid; an empty text on success, else what went wrong. A
    // remark on a finished export (cells cut) goes to notice.
    QString exportTo(const QString &fileName, QString *notice) const;
    // Opens the exported file with the desktop's program for it; warns when none starts.
    void openExportedFile(const QString &fileName) const;

    QString DefaultFolder;
    QPointer<omgrid::GridTableView> TheGrid;
    QString initialFolder;     // where the save dialog opens; follows the last chosen file

    QGroupBox *listFormat;
    QButtonGroup *formatButtons;
    QLineEdit *editFileName;
    QToolButton *editFileNameButton;
    QCheckBox *cbFormatting;
    QCheckBox *cbOpen;
    QCheckBox *cbClose;
    QPushButton *btrnOk;
    QPushButton *btnCancel;
    QFileDialog *dlgSave;
};

// Shows the export dialog for the grid, modally. The dialog is created on the
// first call, with the export folder of the Defaults row, and kept; each
// call starts with an empty file name. False when the dialog could not be
// shown.
bool ShowExportDataDialog(omgrid::GridTableView *grid, omdata::Query *defaults = nullptr);

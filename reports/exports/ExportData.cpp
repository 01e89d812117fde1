/*
 * Puts a grid behind the general export dialog: the base class runs the conversation with the
 * user, and the overrides here supply the default name, the refusal and the writing. One dialog is
 * kept between calls, so its chosen format and check marks carry over while the file name and the
 * grid are set anew.
 */
#include "reports/exports/ExportData.h"

#include "reports/exports/DataExportFormats.h"

#include "platform/ui/omCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

TfrmExportData::TfrmExportData(omdata::Query *defaults, QWidget *parent)
    : ExportFileDialog(DataExportTexts(QStringLiteral("frmExportData"), QStringLiteral("Export Data"),
                                       QStringLiteral("Exports report data from the query.")),
                       DataExportFormats(QStringLiteral("HTML File (html)")), defaults, parent)
{
    fillBlankNameBeforeChoosing = true;
    cbFormatting = new QCheckBox(QStringLiteral("Include Data Formatting "), this);
    cbFormatting->setObjectName(QStringLiteral("cbFormatting"));
    cbFormatting->setChecked(true);
    addOption(cbFormatting);
    cbOpen->setChecked(true);
}

QString TfrmExportData::defaultFileName() const
{
    // Has no extension, because the base class adds the one of the selected format.
    return initialFolder + QStringLiteral("/DataExport");
}

QString TfrmExportData::refusal() const
{
    return DataExportRefusal(formatIndex());
}

QString TfrmExportData::writeFile(const QString &fileName, QString *notice)
{
    // The QPointer turns null if the grid is destroyed, and a null grid may also have been set.
    if (!TheGrid)
        return QStringLiteral("There is no grid to export.");
    return WriteGridDataExport(formatIndex(), fileName, *TheGrid, cbFormatting->isChecked(), notice);
}

bool ShowExportDataDialog(omgrid::GridTableView *grid, omdata::Query *defaults)
{
    static QPointer<TfrmExportData> dialog;
    try {
        // Created again if its parent window destroyed it. The defaults query is read only on
        // creation, so a later call's query has no effect on a kept dialog.
        if (!dialog)
            dialog = new TfrmExportData(defaults, qApp->activeWindow());
        dialog->fileNameEdit()->clear();
        dialog->setGrid(grid);
        dialog->exec();
        return true;
    } catch (const std::exception &) {
        omui::restoreCursor();
        return false;
    }
}

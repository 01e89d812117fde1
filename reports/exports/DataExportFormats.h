#pragma once
// The formats of the data exports: xlsx, the older xls (listed, but never
// written), comma- and tab-separated text and HTML, and the writer of
// each for a table of rows.
#include "reports/exports/ExportFileDialog.h"
#include "reports/exports/GridExportWriters.h"

// The texts of a data export dialog: its name, caption and description;
// the rest is the same for every one.
ExportFileDialog::Texts DataExportTexts(const QString &objectName, const QString &caption, const QString &text);

// The format list with the given caption of the HTML entry.
std::vector<ExportFileFormat> DataExportFormats(const QString &htmlItem);

// Why the format is not written; empty when it is.
QString DataExportRefusal(int format);

// Writes the table in the format: an empty text on success, else what went
// wrong (the target then stays as it was).
QString WriteDataExport(int format, const QString &fileName, const ExportTable &table, bool formatted, QString *notice);
// The same for what a grid shows; delimited text is written from the grid
// row by row, without taking its rows out as a table first.
QString WriteGridDataExport(int format, const QString &fileName, const omgrid::GridTableView &grid, bool formatted,
                            QString *notice);

/*
 * Maps a format number to its dialog entry, its refusal text and its writer. The number is the
 * entry's position in the list, 0 xlsx, 1 xls, 2 csv, 3 txt and 4 html, and the switches below
 * depend on it, so the list and the cases must change together. Writers report through their
 * returned text, where empty means success.
 */
#include "reports/exports/DataExportFormats.h"

namespace {

constexpr int kXls = 1;

}  // namespace

// Fields not set here keep the defaults of Texts.
ExportFileDialog::Texts DataExportTexts(const QString &objectName, const QString &caption, const QString &text)
{
    ExportFileDialog::Texts t;
    t.objectName = objectName;
    t.caption = caption;
    t.text = text;
    t.formatTitle = QStringLiteral("Select Export Format");
    t.saveTitle = QStringLiteral("Export File");
    t.openCaption = QStringLiteral("Open file after export");
    t.closeCaption = QStringLiteral("Close this form after export");
    t.failure = QStringLiteral("The data could not be exported.");
    return t;
}

std::vector<ExportFileFormat> DataExportFormats(const QString &htmlItem)
{
    return {
        {QStringLiteral("Microsoft Excel (xlsx)"), QStringLiteral("xlsx"),
         QStringLiteral("Microsoft Excel (*.xlsx);;All Files (*)"), QStringLiteral("DataExport.xlsx")},
        {QStringLiteral("Microsoft Excel (xls)"), QStringLiteral("xls"),
         QStringLiteral("Microsoft Excel (*.xls);;All Files (*)"), QStringLiteral("DataSQLExport.xls")},
        {QStringLiteral("Comma Delimited (csv)"), QStringLiteral("csv"),
         QStringLiteral("Comma Delimited Text (*.csv);;Comma Delimited Text (*.txt);;All Files (*)"),
         QStringLiteral("DataSQLExport.csv")},
        {QStringLiteral("Tab Delimited Text (txt)"), QStringLiteral("txt"),
         QStringLiteral("Tab Delimited Text (*.txt);;All Files (*)"), QStringLiteral("DataSQLExport.txt")},
        {htmlItem, QStringLiteral("html"), QStringLiteral("HTML File (*.html);;HTML (*.htm *.html);;All Files (*)"),
         QStringLiteral("DataSQLExport.html")},
    };
}

// Any number other than kXls gives an empty text, including numbers that are not in the list.
QString DataExportRefusal(int format)
{
    if (format != kXls)
        return {};
    return QStringLiteral("The older Microsoft Excel format (xls) cannot be written on this computer.\r\n"
                          "Please choose Microsoft Excel (xlsx) instead.");
}

QString WriteDataExport(int format, const QString &fileName, const ExportTable &table, bool formatted, QString *notice)
{
    switch (format) {
    case 0: return WriteXlsxFile(fileName, table, formatted, notice);
    case 2: return WriteDelimitedFile(fileName, table, QLatin1Char(','), formatted);
    case 3: return WriteDelimitedFile(fileName, table, QLatin1Char('\t'), formatted);
    case 4: return WriteHtmlFile(fileName, table, formatted);
    // Reached by xls, whose refusal text then serves as the error. Pass only numbers from the
    // list, because an empty text from here reads as success.
    default: return DataExportRefusal(format);
    }
}

QString WriteGridDataExport(int format, const QString &fileName, const omgrid::GridTableView &grid, bool formatted,
                            QString *notice)
{
    switch (format) {
    case 2: return WriteDelimitedFile(fileName, grid, QLatin1Char(','), formatted);
    case 3: return WriteDelimitedFile(fileName, grid, QLatin1Char('\t'), formatted);
    // Only xlsx, xls and html pay for copying the grid's rows into a table. The notice can be
    // filled only on the xlsx path.
    default: return WriteDataExport(format, fileName, TableFromGrid(grid), formatted, notice);
    }
}

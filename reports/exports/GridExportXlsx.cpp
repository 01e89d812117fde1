// The xlsx writer of the grid export, over the shared workbook writer: the
// workbook is written to a temporary file beside the target, flushed to the
// disk and renamed over it.
#include "reports/exports/GridExportWriters.h"

#include "platform/xlsx/omXlsxWorkbook.h"

namespace {

// Writes one cell by its kind. A value that isTyped accepts is stored as a value even in a
// formatted export, instead of as the shown text. A skipped cell, such as an unformatted null,
// counts as success.
lxw_error writeCell(omxlsx::Workbook &book, lxw_worksheet *sheet, lxw_row_t r, lxw_col_t c, const ExportCell &cell,
                    bool formatted)
{
    const QVariant &v = cell.value;
    if (v.isNull())
        return formatted && !cell.text.isEmpty() ? book.writeText(sheet, r, c, cell.text, nullptr) : LXW_NO_ERROR;
    if (!formatted || omxlsx::isTyped(v))
        return book.writeValue(sheet, r, c, v);
    return cell.text.isEmpty() ? LXW_NO_ERROR : book.writeText(sheet, r, c, cell.text, nullptr);
}

}  // namespace

QString WriteXlsxFile(const QString &fileName, const ExportTable &table, bool formatted, QString *notice)
{
    omxlsx::Workbook book(fileName);
    // Without a workbook nothing can be added, so commit is called at once for the text to return.
    if (!book.book())
        return book.commit();
    lxw_worksheet *sheet = book.addSheet();
    lxw_format *heading = workbook_add_format(book.book());
    if (formatted)
        format_set_bold(heading);

    // The first error ends both loops and is handed to commit below.
    lxw_error error = LXW_NO_ERROR;
    for (int c = 0; c < table.captions.size() && error == LXW_NO_ERROR; ++c) {
        error = book.writeText(sheet, 0, lxw_col_t(c), table.captions[c], heading);
        if (formatted)
            book.setColumnWidth(sheet, lxw_col_t(c), 10);
    }
    // With captions record 0 goes to sheet row 1, without them to row 0.
    const int first = table.captions.isEmpty() ? 0 : 1;  // below the heading row, when there is one
    for (int r = 0; r < table.rows.size() && error == LXW_NO_ERROR; ++r) {
        const auto &row = table.rows[r];
        for (int c = 0; c < row.size() && error == LXW_NO_ERROR; ++c)
            error = writeCell(book, sheet, lxw_row_t(first + r), lxw_col_t(c), row[c], formatted);
    }
    // The notice is set only after commit has succeeded, so it speaks of a finished file; on
    // failure it stays untouched.
    const QString failure = book.commit(error);
    if (!failure.isEmpty())
        return failure;
    if (notice && book.cutCells() > 0)
        *notice = QStringLiteral("%1 cell(s) held more than the 32,767 characters a workbook cell can take: "
                                 "their text was cut and ends with \"%2\".")
                      .arg(book.cutCells())
                      .arg(omxlsx::kCutMark.trimmed());
    return {};
}

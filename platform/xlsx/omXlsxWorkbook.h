#pragma once
// A workbook written through libxlsxwriter, whole or not at all: the book
// goes to a temporary file beside the target, is flushed to the disk and
// only then renamed over it; the temporary files earlier writers of the
// target abandoned are removed first (platform/folders/omTemporaryFiles.h). Cells are written typed (numbers, truth values,
// dates) and texts are cut, visibly, to what a cell holds. Every column is
// at least as wide as the dates written into it show, so that a spreadsheet
// never shows them as "###".
#include <QString>
#include <QVariant>

#include <xlsxwriter.h>

#include <vector>

namespace omxlsx {

// The most characters a workbook cell holds; a longer text is cut and ends
// with kCutMark, so that the reader sees it is incomplete.
inline constexpr qsizetype kCellLimit = 32767;
inline const QString kCutMark = QStringLiteral(" [cut]");

// The widest a column is made to fit the texts written into it, in
// characters of the sheet's usual font.
inline constexpr double kWidestColumn = 60;

// What a workbook says about itself (its document properties); empty texts
// are left out.
struct DocumentProperties {
    QString application;  // the program that wrote it
    QString author;
    QString title;
    QString subject;
};

class Workbook {
public:
    // A book written row by row (the cells of each row before those of the
    // next) may be streamed: it then holds only the current row in memory
    // and its texts inline, which is also quicker to write.
    enum class Rows { AnyOrder, InOrder };
    explicit Workbook(const QString &fileName, Rows rows = Rows::AnyOrder);
    ~Workbook();  // a book never committed is dropped with its temporary file
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // How wide a sheet's columns are made when the book is committed: as wide
    // as the widest value written into each (texts up to kWidestColumn
    // characters), or as the caller sets them, widened only for dates.
    enum class Widths { Values, Set };

    // nullptr when the temporary file cannot be created.
    lxw_workbook *book() const { return m_book; }
    lxw_worksheet *addSheet(const QString &name = QString(), Widths widths = Widths::Values);
    // The least width of a column, in characters of the sheet's usual font.
    void setColumnWidth(lxw_worksheet *sheet, lxw_col_t col, double characters);
    void setProperties(const DocumentProperties &properties);
    // The number formats of date and date-time cells (shared by every cell).
    lxw_format *dateFormat();
    lxw_format *dateTimeFormat();

    // Writes a text cut to what a cell holds (counting the cells cut).
    lxw_error writeText(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const QString &text, lxw_format *format);
    // Writes a value by its type: numbers and truth values as such, dates
    // with the date formats (or `dateFormat` when given), anything else as
    // text; a null or empty value writes nothing.
    lxw_error writeValue(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const QVariant &value,
                         lxw_format *format = nullptr, lxw_format *dateFormat = nullptr);

    // Closes the book and puts it in place of the target. `firstError` is the
    // first failure while the cells were written (the book is then dropped).
    // An empty text on success, otherwise why the file was not written.
    QString commit(lxw_error firstError = LXW_NO_ERROR);

    int cutCells() const { return m_cutCells; }

private:
    struct SheetColumns {
        lxw_worksheet *sheet = nullptr;
        Widths widths = Widths::Values;
        std::vector<double> width;  // characters, by column
    };
    // The column is made at least `characters` wide (in the font of
    // `format`); only for a date, or where the sheet fits its values.
    void widen(lxw_worksheet *sheet, lxw_col_t col, double characters, const lxw_format *format, bool date);
    lxw_error setColumnWidths();

    QString m_fileName;
    QString m_temp;
    QString m_application;
    lxw_workbook *m_book = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
    int m_cutCells = 0;
    std::vector<SheetColumns> m_sheets;
};

// True for a value writeValue stores typed: a number, a truth value or a
// valid date.
bool isTyped(const QVariant &value);

}  // namespace omxlsx

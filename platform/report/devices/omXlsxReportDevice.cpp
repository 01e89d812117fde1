/*
 * Turns the sheet layout of a rendered report into a workbook: column widths first, then the cells
 * in row order with their formats, then the pictures. One error value runs through the cells and
 * pictures; once it is set the remaining writes are skipped, and commit receives it and returns
 * the message to throw. File names are checked before anything is laid out, by a test the data
 * workbook device shares.
 */
#include "platform/report/devices/omXlsxReportDevice.h"

#include "platform/report/devices/omOutputFiles.h"
#include "platform/report/devices/omPagePictures.h"
#include "platform/report/devices/omSheetLayout.h"
#include "platform/xlsx/omXlsxWorkbook.h"

#include <cmath>

namespace omreport {

namespace {

// Column widths are counted in characters of the sheet's usual font, about
// 1.85 mm each; pictures in pixels of 96 dots an inch.
constexpr double kMicrometresPerCharacter = 1852;
constexpr double kMicrometresPerPixel = 25400.0 / 96;

const omxlsx::DocumentProperties kReportWorkbookProperties{QStringLiteral("OrvaneMaintenance"),
                                                           QStringLiteral("OrvaneMaintenance"),
                                                           QStringLiteral("Report"), QStringLiteral("Report")};

// CellKinds stands last because it is the number of kinds and sizes the format table; a new kind
// goes before it.
enum CellKind { TextCell, DateCell, DateTimeCell, CellKinds };

// A format for each style of the sheet and kind of cell, made when first
// used.
class CellFormats {
public:
    // The table has CellKinds slots for each style, null until used. The styles are held by
    // reference, so the layout must outlive this object; the formats belong to the workbook.
    CellFormats(lxw_workbook *book, const std::vector<CellStyle> &styles)
        : m_book(book), m_styles(styles), m_formats(styles.size() * CellKinds, nullptr)
    {}

    lxw_format *of(const SheetCell &cell)
    {
        // Numbers and texts share TextCell, as neither needs a number format of its own; only
        // dates do, since a workbook stores them as plain numbers.
        const CellKind kind = cell.value.typeId() == QMetaType::QDate       ? DateCell
                              : cell.value.typeId() == QMetaType::QDateTime ? DateTimeCell
                                                                            : TextCell;
        // Style 2 as a date is slot 2 * 3 + 1 = 7. The reference lets the new format be stored in
        // the slot itself.
        lxw_format *&format = m_formats[size_t(cell.style) * CellKinds + kind];
        if (!format)
            format = make(m_styles[size_t(cell.style)], kind);
        return format;
    }

private:
    lxw_format *make(const CellStyle &style, CellKind kind)
    {
        const TextStyle &s = style.text;
        lxw_format *f = workbook_add_format(m_book);
        format_set_font_name(f, s.family.toUtf8().constData());
        format_set_font_size(f, s.points);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.strikeOut)
            format_set_font_strikeout(f);
        // The mask drops the alpha byte that rgb() puts on top: opaque red 0xFFFF0000 becomes
        // 0xFF0000, the form the library takes.
        if (s.color != QColor(Qt::black))
            format_set_font_color(f, lxw_color_t(s.color.rgb() & 0xFFFFFF));
        if (style.alignment == Alignment::Right)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (style.alignment == Alignment::Center)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (kind == DateCell)
            format_set_num_format(f, "mm/dd/yyyy");
        else if (kind == DateTimeCell)
            format_set_num_format(f, "mm/dd/yyyy h:mm:ss AM/PM");
        return f;
    }

    lxw_workbook *m_book;
    const std::vector<CellStyle> &m_styles;
    std::vector<lxw_format *> m_formats;
};

// Each picture of the sheet anchored at its cell, as large as it prints.
void insertPictures(const RenderedReport &report, const SheetLayout &layout, lxw_worksheet *sheet, lxw_error &error)
{
    // Starts at a page that does not exist, so the first picture loads its page's list; pictures
    // that follow on the same page reuse it, and their index counts within that list.
    int page = -1;
    std::vector<PagePicture> shown;
    for (const SheetPicture &at : layout.pictures) {
        if (error != LXW_NO_ERROR)
            return;
        if (at.page != page) {
            page = at.page;
            shown = pagePictures(report, page);
        }
        const PagePicture &picture = shown[size_t(at.index)];
        const PictureFile file = pictureFile(report, picture);
        // A picture without file bytes is passed over and the rest still go in.
        if (file.bytes.isEmpty())
            continue;
        // The picture file is written at 96 dots an inch, a pixel of the sheet.
        lxw_image_options options{};
        // The offset into the column is in whole pixels: 2646 µm is 10. The scales make up for the
        // file's own pixel size: a picture printed 50800 µm wide is 192 pixels, so a file 96
        // pixels wide gets a scale of 2.
        options.x_offset = int(std::lround(at.left / kMicrometresPerPixel));
        options.x_scale = picture.rect.width() / kMicrometresPerPixel / file.pixels.width();
        options.y_scale = picture.rect.height() / kMicrometresPerPixel / file.pixels.height();
        // The options hold only a pointer, so these bytes must live until the insert call returns.
        QByteArray description = QByteArrayLiteral("");
        options.description = description.data();
        error = worksheet_insert_image_buffer_opt(sheet, lxw_row_t(at.row), lxw_col_t(at.column),
                                                  reinterpret_cast<const unsigned char *>(file.bytes.constData()),
                                                  size_t(file.bytes.size()), &options);
    }
}

}  // namespace

void refuseLegacyWorkbook(const QString &fileName)
{
    // Only the ending counts, in either case: "Report.XLS" is refused, while "report.xlsx" ends
    // differently and passes.
    if (fileName.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive))
        throw DeviceError(QStringLiteral("Excel workbooks in the older binary form (.xls) cannot be written on this "
                                         "computer.\r\nPlease choose the Excel workbook form (.xlsx), which every "
                                         "current spreadsheet program opens."));
}

bool XlsxReportDevice::print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &job)
{
    requireOutputName(job.fileName);
    refuseLegacyWorkbook(job.fileName);
    // The layout is kept with the report, so the reference holds as long as the report does.
    const SheetLayout &layout = sheetLayout(*report);
    omxlsx::Workbook book(job.fileName, omxlsx::Workbook::Rows::InOrder);
    if (!book.book())
        throw DeviceError(book.commit());
    book.setProperties(kReportWorkbookProperties);
    // The columns keep the widths of the page's columns.
    lxw_worksheet *sheet = book.addSheet(QStringLiteral("Report"), omxlsx::Workbook::Widths::Set);
    CellFormats formats(book.book(), layout.styles);
    lxw_error error = LXW_NO_ERROR;
    // A column of 18520 µm becomes 10 characters wide; one narrower than a character is widened to
    // 1.
    for (int c = 0; c < int(layout.columnWidths.size()); ++c)
        book.setColumnWidth(sheet, lxw_col_t(c), qMax(1.0, layout.columnWidths[size_t(c)] / kMicrometresPerCharacter));
    // The layout sorts its cells by row and then column, which the InOrder mode of the workbook
    // relies on.
    for (const SheetCell &cell : layout.cells) {
        if (error != LXW_NO_ERROR)
            break;
        lxw_format *format = formats.of(cell);
        if (cell.lastColumn > cell.column)  // merged first, then the value written into its first cell
            error = worksheet_merge_range(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), lxw_row_t(cell.row),
                                          lxw_col_t(cell.lastColumn), "", format);
        if (error == LXW_NO_ERROR)
            error = book.writeValue(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.value, format, format);
    }
    insertPictures(*report, layout, sheet, error);
    // Called after an error too, as it is commit that gives the message.
    const QString failure = book.commit(error);
    if (!failure.isEmpty())
        throw DeviceError(failure);
    return true;
}

}  // namespace omreport

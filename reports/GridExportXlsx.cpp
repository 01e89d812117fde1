// The xlsx writer of the grid export, over libxlsxwriter. The workbook is
// written to a temporary file beside the target, flushed to the disk and
// renamed over it.
#include "reports/GridExportWriters.h"

#include "platform/folders/omWholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The most characters a workbook cell holds; longer texts are cut and end
// with the mark, so that the reader sees they are incomplete.
constexpr qsizetype kCellLimit = 32767;
// The mark counts towards the cell limit. Its leading space separates it from the cut text and is
// trimmed off when the notice quotes it.
const QString kCutMark = QStringLiteral(" [cut]");

// Bool is left out on purpose of the list: writeCell gives it a boolean cell of its own.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Takes the date and clock time as the value shows them, without a time zone conversion.
// Milliseconds become a fraction of the seconds: 30 s and 250 ms give 30.25.
lxw_datetime excelTime(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

// The workbook owns these formats and frees them when it is closed, so they must not be used after
// workbook_close.
struct Formats {
    lxw_format *heading;
    lxw_format *date;
    lxw_format *dateTime;
};

// Writes a text cell, cut to what a cell holds; counts the cells cut.
lxw_error writeText(lxw_worksheet *sheet, lxw_row_t r, lxw_col_t c, const QString &text, lxw_format *format,
                    int &cutCells)
{
    if (text.size() <= kCellLimit)
        return worksheet_write_string(sheet, r, c, text.toUtf8().constData(), format);
    // Lengths are in UTF-16 units. The mark takes 6, so 32761 units of the text are kept, or 32760
    // when the last of them is the first half of a surrogate pair.
    qsizetype keep = kCellLimit - kCutMark.size();
    if (text.at(keep - 1).isHighSurrogate())
        --keep;   // never split a character in two
    ++cutCells;
    return worksheet_write_string(sheet, r, c, (text.left(keep) + kCutMark).toUtf8().constData(), format);
}

lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t r, lxw_col_t c, const ExportCell &cell, bool formatted,
                    const Formats &formats, int &cutCells)
{
    // The order of the tests matters: null first, then the types with a cell kind of their own,
    // then text. Numbers, booleans and valid dates are written as typed values whether formatted
    // is set or not; formatted only chooses the text of the remaining cells and of nulls.
    const QVariant &v = cell.value;
    if (v.isNull())
        return formatted && !cell.text.isEmpty() ? writeText(sheet, r, c, cell.text, nullptr, cutCells)
                                                 : LXW_NO_ERROR;
    if (isNumber(v))
        return worksheet_write_number(sheet, r, c, v.toDouble(), nullptr);
    if (v.typeId() == QMetaType::Bool)
        return worksheet_write_boolean(sheet, r, c, v.toBool(), nullptr);
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) {
        lxw_datetime at = excelTime(v.toDate().startOfDay());
        return worksheet_write_datetime(sheet, r, c, &at, formats.date);
    }
    // An invalid date or date-time fails these tests and falls through to the text branch below.
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) {
        lxw_datetime at = excelTime(v.toDateTime());
        return worksheet_write_datetime(sheet, r, c, &at, formats.dateTime);
    }
    // The text becomes a string cell, so a leading "=" is not read as a formula and needs no
    // apostrophe, unlike in the delimited files. An empty text leaves the cell unwritten.
    const QString text = formatted ? cell.text : v.toString();
    return text.isEmpty() ? LXW_NO_ERROR : writeText(sheet, r, c, text, nullptr, cutCells);
}

QString failure(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
}

// strerror answers in the encoding of the locale, hence the local 8-bit conversion.
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

QString WriteXlsxFile(const QString &fileName, const ExportTable &table, bool formatted, QString *notice)
{
    // The temporary file sits in the target's folder because a rename cannot cross file systems.
    // For report.xlsx the name is ".report.xlsx.", 32 hex digits and ".tmp", so two exports to one
    // target do not share a file.
    const QFileInfo target(fileName);
    const QString temp = target.absolutePath() + QStringLiteral("/.")
                         + target.fileName() + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    lxw_workbook *book = workbook_new(QFile::encodeName(temp).constData());
    if (!book)
        return failure(fileName, QStringLiteral("the file cannot be created"));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    Formats formats{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book)};
    // A workbook stores a date as a plain number, so both date formats are needed even in an
    // unformatted export, else the cells would show that number.
    format_set_num_format(formats.date, "yyyy-mm-dd");
    format_set_num_format(formats.dateTime, "yyyy-mm-dd hh:mm:ss");
    if (formatted)
        format_set_bold(formats.heading);

    lxw_error error = LXW_NO_ERROR;
    int cutCells = 0;
    // The first error ends this loop and keeps the record loop from starting; it is reported after
    // the close.
    for (int c = 0; c < table.captions.size() && error == LXW_NO_ERROR; ++c) {
        error = writeText(sheet, 0, lxw_col_t(c), table.captions[c], formats.heading, cutCells);
        if (formatted && error == LXW_NO_ERROR)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qBound(10, int(table.captions[c].size()) + 2, 60), nullptr);
    }
    // Records start at sheet row 1 even when there are no captions. A sheet has 1,048,576 rows, so
    // a longer table makes the library return an error and the export fails instead of losing its
    // last records.
    for (int r = 0; r < table.rows.size() && error == LXW_NO_ERROR; ++r) {
        const auto &row = table.rows[r];
        for (int c = 0; c < row.size() && error == LXW_NO_ERROR; ++c)
            error = writeCell(sheet, lxw_row_t(r + 1), lxw_col_t(c), row[c], formatted, formats, cutCells);
    }
    // Cleared so that a value found after the close comes from the close, and copied at once
    // because later calls may change it.
    errno = 0;
    // The close runs even after a cell error: it writes the file and also frees the workbook.
    const lxw_error closed = workbook_close(book);
    const int closeCause = errno;
    // The earliest failure gives the reason. The rename is tried only when cells, close and sync
    // have all succeeded, so the target is not replaced by a file that failed before that.
    QString reason;
    if (error != LXW_NO_ERROR)
        reason = QString::fromUtf8(lxw_strerror(error));
    else if (closed != LXW_NO_ERROR)   // the library names the step; the system says why it failed
        reason = QString::fromUtf8(lxw_strerror(closed))
                 + (closeCause ? QStringLiteral(" (%1)").arg(systemError(closeCause)) : QString());
    else if (omfolders::syncFileToDisk(temp, &reason)
             && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(fileName).constData()) != 0)
        reason = systemError(errno);
    // The rename is the only step that touches the target, so after an earlier failure an existing
    // file there is unchanged and only the temporary one has to go.
    if (!reason.isEmpty()) {
        QFile::remove(temp);
        return failure(fileName, reason);
    }
    // Reached only on success. Without cut cells notice is not written at all, so the caller must
    // start with an empty one. Cut captions are counted too.
    if (notice && cutCells > 0)
        *notice = QStringLiteral("%1 cell(s) held more than the 32,767 characters a workbook cell can take: "
                                 "their text was cut and ends with \"%2\".")
                      .arg(cutCells)
                      .arg(kCutMark.trimmed());
    return {};
}

// The xlsx writer of the grid export, over libxlsxwriter. The workbook is
// written to a temporary file beside the target and renamed over it.
#include "reports/GridExportWriters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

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

lxw_datetime excelTime(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

struct Formats {
    lxw_format *heading;
    lxw_format *date;
    lxw_format *dateTime;
};

lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t r, lxw_col_t c, const ExportCell &cell, bool formatted,
                    const Formats &formats)
{
    const QVariant &v = cell.value;
    if (v.isNull())
        return formatted && !cell.text.isEmpty()
                   ? worksheet_write_string(sheet, r, c, cell.text.toUtf8().constData(), nullptr)
                   : LXW_NO_ERROR;
    if (isNumber(v))
        return worksheet_write_number(sheet, r, c, v.toDouble(), nullptr);
    if (v.typeId() == QMetaType::Bool)
        return worksheet_write_boolean(sheet, r, c, v.toBool(), nullptr);
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) {
        lxw_datetime at = excelTime(v.toDate().startOfDay());
        return worksheet_write_datetime(sheet, r, c, &at, formats.date);
    }
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) {
        lxw_datetime at = excelTime(v.toDateTime());
        return worksheet_write_datetime(sheet, r, c, &at, formats.dateTime);
    }
    const QString text = formatted ? cell.text : v.toString();
    return text.isEmpty() ? LXW_NO_ERROR : worksheet_write_string(sheet, r, c, text.toUtf8().constData(), nullptr);
}

QString failure(const QString &fileName, const char *reason)
{
    return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(reason));
}

} // namespace

QString WriteXlsxFile(const QString &fileName, const ExportTable &table, bool formatted)
{
    const QFileInfo target(fileName);
    const QString temp = target.absolutePath() + QStringLiteral("/.")
                         + target.fileName() + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".tmp");
    lxw_workbook *book = workbook_new(QFile::encodeName(temp).constData());
    if (!book)
        return failure(fileName, "the file cannot be created");
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    Formats formats{workbook_add_format(book), workbook_add_format(book), workbook_add_format(book)};
    format_set_num_format(formats.date, "yyyy-mm-dd");
    format_set_num_format(formats.dateTime, "yyyy-mm-dd hh:mm:ss");
    if (formatted)
        format_set_bold(formats.heading);

    lxw_error error = LXW_NO_ERROR;
    for (int c = 0; c < table.captions.size() && error == LXW_NO_ERROR; ++c) {
        error = worksheet_write_string(sheet, 0, lxw_col_t(c), table.captions[c].toUtf8().constData(), formats.heading);
        if (formatted && error == LXW_NO_ERROR)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qBound(10, int(table.captions[c].size()) + 2, 60), nullptr);
    }
    for (int r = 0; r < table.rows.size() && error == LXW_NO_ERROR; ++r) {
        const auto &row = table.rows[r];
        for (int c = 0; c < row.size() && error == LXW_NO_ERROR; ++c)
            error = writeCell(sheet, lxw_row_t(r + 1), lxw_col_t(c), row[c], formatted, formats);
    }
    const lxw_error closed = workbook_close(book);
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        QFile::remove(temp);
        return failure(fileName, lxw_strerror(error));
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(fileName).constData()) != 0) {
        QFile::remove(temp);
        return failure(fileName, "the file cannot be replaced");
    }
    return {};
}

/*
 * Builds an Excel workbook under a temporary name and gives it the target's name only when
 * everything has succeeded. The write methods pass each cell to libxlsxwriter and at the same time
 * record, through widen, the width its column needs. Those widths reach the library only in
 * commit, which then closes the book, patches the application name inside the finished zip if one
 * was set, syncs the file and renames it. Sheets, cells and properties have to be given before
 * that, since closing releases the book with its sheets and formats.
 */
#include "platform/xlsx/omXlsxWorkbook.h"

#include "platform/data/omNumberValue.h"
#include "platform/folders/omTemporaryFiles.h"
#include "platform/folders/omWholeFile.h"
#include "platform/sys/omClock.h"
#include "platform/xlsx/omZipEntry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace omxlsx {

namespace {

// A workbook's date-times are wall-clock readings: the date and time as
// shown, whatever the local clock did that day (a date is its 00:00, even
// on a day whose midnight the clock skipped).
lxw_datetime excelTime(QDate d, QTime t = QTime(0, 0))
{
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

// A cell's text in the sheet's usual font of 11 points is about one
// character of column width a character, with a little room either side.
constexpr double kUsualPoints = 11;
constexpr double kCellRoom = 2;

// The characters the longest line of a text shows.
qsizetype longestLine(const QString &text)
{
    // The part after the last newline counts as a line too, and an empty text takes one pass and
    // gives 0. Two lines of 2 and 4 characters give 4.
    qsizetype longest = 0;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        longest = qMax(longest, end - start);
        start = end + 1;
    }
    return longest;
}

// The characters a number shows in a cell of the usual number format (up to
// eleven digits, then in exponent form).
int numberCharacters(double d)
{
    // -250 is whole, so three digits and a sign give 4. 0.5 is not, so it is taken at the full 12,
    // however few digits it really shows. Zero has no logarithm and counts as one digit.
    const double magnitude = std::abs(d);
    const int sign = d < 0 ? 1 : 0;
    if (magnitude >= 1e11 || (magnitude > 0 && magnitude < 1e-4))
        return sign + 10;  // 1.23457E+11
    const int whole = magnitude < 1 ? 1 : int(std::floor(std::log10(magnitude))) + 1;
    return sign + (d == std::floor(d) ? whole : 12);
}

// The characters a date shows in its number format: the format's own, its
// AM/PM two, and its hours two where the format gives one.
int dateCharacters(const lxw_format *format)
{
    // The format h:mm AM/PM becomes h:mm PM and then hh:mm PM, which is 8 characters; yyyy-mm-dd
    // stays at 10.
    QString shown = QString::fromLatin1(format->num_format);
    shown.replace(QLatin1String("AM/PM"), QLatin1String("PM"));
    if (shown.contains(u'h') && !shown.contains(QLatin1String("hh")))
        shown.replace(u'h', QLatin1String("hh"));
    return int(shown.size());
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The library names itself as the application that wrote a book; the book
// at `path` is rewritten to name `application` instead.
bool nameApplication(const QString &path, const QString &application, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QByteArray book = file.readAll();
    file.close();
    // The name is escaped because it goes into XML, where an ampersand or angle bracket would
    // break the part. A part without the element comes back unchanged, which is no error.
    const auto rename = [&application](const QByteArray &xml) {
        static const QRegularExpression named(QStringLiteral("<Application>[^<]*</Application>"));
        return QString::fromUtf8(xml)
            .replace(named, QStringLiteral("<Application>%1</Application>").arg(application.toHtmlEscaped()))
            .toUtf8();
    };
    return editZipEntry(book, QByteArrayLiteral("docProps/app.xml"), rename, error) &&
           omfolders::writeWholeFile(path, book, error);
}

}  // namespace

bool isTyped(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return true;
    case QMetaType::QDate: return v.toDate().isValid();
    case QMetaType::QDateTime: return v.toDateTime().isValid();
    default: return omdata::isNumber(v);
    }
}

Workbook::Workbook(const QString &fileName, Rows rows) : m_fileName(fileName), m_temp(omfolders::newTemporaryFileName(fileName))
{
    omfolders::removeAbandonedTemporaryFiles(fileName, omsys::nowUtc());
    lxw_workbook_options options{};
    // In this mode the library writes a row out as soon as a later one begins, so a cell for an
    // earlier row can no longer be added.
    options.constant_memory = rows == Rows::InOrder;
    m_book = workbook_new_opt(QFile::encodeName(m_temp).constData(), &options);
}

Workbook::~Workbook()
{
    // The book is still set when commit was never called or stopped on a cell or width error. Once
    // commit has closed the book, it has also renamed or removed the temporary file itself, and
    // nothing is left to do here.
    if (m_book) {
        lxw_workbook_free(m_book);
        QFile::remove(m_temp);
    }
}

lxw_worksheet *Workbook::addSheet(const QString &name, Widths widths)
{
    lxw_worksheet *sheet = workbook_add_worksheet(m_book, name.isEmpty() ? nullptr : name.toUtf8().constData());
    if (sheet)
        m_sheets.push_back({sheet, widths, {}});
    return sheet;
}

void Workbook::setColumnWidth(lxw_worksheet *sheet, lxw_col_t col, double characters)
{
    for (SheetColumns &s : m_sheets)
        if (s.sheet == sheet) {
            // Columns skipped over get the width 0, which setColumnWidths leaves alone. Setting
            // column 4 first makes five entries, four of them 0.
            if (s.width.size() <= col)
                s.width.resize(size_t(col) + 1, 0);
            // Widths only grow, in whatever order the values arrive: a date needing 12 leaves a
            // column set to 20 as it is.
            s.width[col] = qMax(s.width[col], characters);
        }
}

void Workbook::widen(lxw_worksheet *sheet, lxw_col_t col, double characters, const lxw_format *format, bool date)
{
    for (SheetColumns &s : m_sheets)
        if (s.sheet == sheet && (date || s.widths == Widths::Values)) {
            // A font smaller than the usual one does not narrow the column. A date of 10
            // characters at 22 points needs (10 + 2) * 2 = 24.
            const double points = format && format->font_size > 0 ? format->font_size : kUsualPoints;
            setColumnWidth(sheet, col, (characters + kCellRoom) * qMax(1.0, points / kUsualPoints));
        }
}

lxw_error Workbook::setColumnWidths()
{
    for (const SheetColumns &s : m_sheets)
        for (size_t c = 0; c < s.width.size(); ++c)
            if (s.width[c] > 0)
                if (const lxw_error e = worksheet_set_column(s.sheet, lxw_col_t(c), lxw_col_t(c), s.width[c], nullptr))
                    return e;
    return LXW_NO_ERROR;
}

void Workbook::setProperties(const DocumentProperties &properties)
{
    // The library copies the texts; the bytes need only live for the call.
    const QByteArray author = properties.author.toUtf8(), title = properties.title.toUtf8(),
                     subject = properties.subject.toUtf8();
    const auto text = [](const QByteArray &bytes) {
        return bytes.isEmpty() ? nullptr : const_cast<char *>(bytes.constData());
    };
    lxw_doc_properties document{};
    document.author = text(author);
    document.title = text(title);
    document.subject = text(subject);
    workbook_set_properties(m_book, &document);
    // The library's properties have no place for this name, so it waits here until commit can
    // patch the closed file.
    m_application = properties.application;
}

// Made on first use, so a book without dates gets no extra format. The book owns it, and the
// pointer is good only until commit closes the book.
lxw_format *Workbook::dateFormat()
{
    if (!m_date) {
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "yyyy-mm-dd");
    }
    return m_date;
}

lxw_format *Workbook::dateTimeFormat()
{
    if (!m_dateTime) {
        m_dateTime = workbook_add_format(m_book);
        format_set_num_format(m_dateTime, "yyyy-mm-dd hh:mm:ss");
    }
    return m_dateTime;
}

lxw_error Workbook::writeText(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const QString &text,
                              lxw_format *format)
{
    // The cap is 60 - 2 = 58 characters, because widen adds the margin of 2 again.
    widen(sheet, col, double(qMin<qsizetype>(longestLine(text), qsizetype(kWidestColumn) - qsizetype(kCellRoom))), format,
          false);
    if (text.size() <= kCellLimit)
        return worksheet_write_string(sheet, row, col, text.toUtf8().constData(), format);
    // The mark takes 6 characters, so 32761 of the text's own are kept and the result has exactly
    // 32767, or one fewer when the cut would fall inside a surrogate pair.
    qsizetype keep = kCellLimit - kCutMark.size();
    if (text.at(keep - 1).isHighSurrogate())
        --keep;  // never split a character in two
    ++m_cutCells;
    return worksheet_write_string(sheet, row, col, (text.left(keep) + kCutMark).toUtf8().constData(), format);
}

lxw_error Workbook::writeValue(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const QVariant &v,
                               lxw_format *format, lxw_format *date)
{
    if (v.isNull())
        return LXW_NO_ERROR;
    if (omdata::isNumber(v)) {
        const double d = v.toDouble();
        widen(sheet, col, numberCharacters(d), format, false);
        return worksheet_write_number(sheet, row, col, d, format);
    }
    if (v.typeId() == QMetaType::Bool) {
        widen(sheet, col, 5, format, false);  // FALSE
        return worksheet_write_boolean(sheet, row, col, v.toBool(), format);
    }
    // An invalid date fails this test and ends in the text branch, where it becomes an empty text
    // and writes nothing.
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid()) {
        lxw_datetime at = excelTime(v.toDate());
        lxw_format *shown = date ? date : dateFormat();
        widen(sheet, col, dateCharacters(shown), shown, true);
        return worksheet_write_datetime(sheet, row, col, &at, shown);
    }
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) {
        const QDateTime t = v.toDateTime();
        lxw_datetime at = excelTime(t.date(), t.time());
        lxw_format *shown = date ? date : dateTimeFormat();
        widen(sheet, col, dateCharacters(shown), shown, true);
        return worksheet_write_datetime(sheet, row, col, &at, shown);
    }
    const QString text = v.toString();
    return text.isEmpty() ? LXW_NO_ERROR : writeText(sheet, row, col, text, format);
}

QString Workbook::commit(lxw_error firstError)
{
    QString reason;
    if (!m_book) {
        reason = QStringLiteral("the file cannot be created");
    } else if (const lxw_error error = firstError != LXW_NO_ERROR ? firstError : setColumnWidths()) {
        reason = QString::fromUtf8(lxw_strerror(error));
    } else {
        // errno is cleared before the close and read straight after it, as a later call may change
        // it; 0 means the system gave no cause.
        errno = 0;
        const lxw_error closed = workbook_close(m_book);
        const int closeCause = errno;
        // Closing frees the book even when it fails, so the pointer is dropped at once to keep the
        // destructor from freeing it again.
        m_book = nullptr;
        if (closed != LXW_NO_ERROR)  // the library names the step; the system says why it failed
            reason = QString::fromUtf8(lxw_strerror(closed)) +
                     (closeCause ? QStringLiteral(" (%1)").arg(systemError(closeCause)) : QString());
        else if ((m_application.isEmpty() || nameApplication(m_temp, m_application, &reason)) &&
                 omfolders::syncFileToDisk(m_temp, &reason) &&
                 std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_fileName).constData()) != 0)
            reason = systemError(errno);
        // The steps after the close stop at the first failure, and its reason leads here, so no
        // unfinished file stays beside the target.
        if (!reason.isEmpty())
            QFile::remove(m_temp);
    }
    if (reason.isEmpty())
        return {};
    return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(m_fileName), reason);
}

}  // namespace omxlsx

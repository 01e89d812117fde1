/*
 * Takes the records a grid shows and writes them as delimited text or HTML. A delimited file can
 * be made in two ways: from an ExportTable, which TableFromGrid fills and a caller may alter
 * first, or straight from the grid's dataset without that copy. Both ways walk the records with
 * forEachRecord, so order and grouping agree. StoredText gives the text of unformatted cells in
 * delimited files, and the finished content goes to writeWholeFile in one piece through
 * commitBytes.
 */
#include "reports/exports/GridExportWriters.h"

#include "reports/exports/DelimitedText.h"

#include "platform/data/omField.h"
#include "platform/data/omGridModel.h"
#include "platform/folders/omWholeFile.h"
#include "platform/grid/omGridView.h"

#include <QDir>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Calls visit(parent, row) for every record of the view, in view order,
// groups expanded and their group rows left out.
template <class Visit>
void forEachRecord(const omdata::GridModel &model, const QModelIndex &parent, Visit &&visit)
{
    // A group row is replaced by its children, to any depth. visit is passed down as an lvalue, so
    // one callable with its state serves every level and is never moved from.
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex first = model.index(r, 0, parent);
        if (model.isGroupRow(first))
            forEachRecord(model, first, visit);
        else
            visit(parent, r);
    }
}

// The grid's visible columns, in view order.
QList<int> visibleColumns(const omdata::GridModel &model)
{
    // Holds model column numbers, not output positions: with the middle one of three columns
    // hidden the result is 0 and 2, and column 2 becomes the second cell of each row.
    QList<int> columns;
    for (int c = 0; c < model.columnCount(); ++c)
        if (model.column(c).visible)
            columns.append(c);
    return columns;
}

QStringList captionsOf(const omdata::GridModel &model, const QList<int> &columns)
{
    QStringList captions;
    for (int c : columns)
        captions.append(model.headerData(c, Qt::Horizontal).toString());
    return captions;
}

// The text the grid shows for a cell holding value.
QString shownText(const omdata::GridModel &model, const QModelIndex &index, const QVariant &value)
{
    // An image column has its text under the tooltip role. For the remaining kinds the value
    // already read by the caller is converted, without asking the model again.
    switch (model.column(index.column()).kind) {
    case omdata::ColumnKind::Text: return model.data(index, Qt::DisplayRole).toString();
    case omdata::ColumnKind::Image: return model.data(index, Qt::ToolTipRole).toString();
    default: return value.toString();
    }
}

QString storedString(const QVariant &value)
{
    // A null becomes an empty text here and does not reach valueString.
    return value.isNull() ? QString() : omdata::valueString(value);
}

QString cellString(const ExportCell &cell, bool formatted)
{
    return formatted ? cell.text : storedString(cell.value);
}

// The text of a stored value as an export without formatting writes it
// (storedString's), given without a new string for texts, whole numbers
// and local date-times.
class StoredText {
public:
    // The text, valid while value and this object stay as they are.
    QStringView of(const QVariant &value)
    {
        // The type id is compared before each cast of the raw pointer; the cast is valid only for
        // exactly that type.
        const int type = value.metaType().id();
        const void *data = value.constData();
        // a null text or date-time holds an empty text, an invalid date-time
        if (type == QMetaType::QString)
            return *static_cast<const QString *>(data);
        // When localDateTimeString returns 0, no later branch applies and storedString at the end
        // makes the text. A null date-time comes out empty there.
        if (type == QMetaType::QDateTime) {
            if (const int length = omdata::localDateTimeString(*static_cast<const QDateTime *>(data), m_text))
                return QStringView(m_text, length);
        } else if (value.isNull()) {
            return {};
        } else if (type == QMetaType::Double) {
            // Qt writes a whole number of less than six digits as its digits
            // (from 100000 on it may take an exponent: 1e+05)
            const double d = *static_cast<const double *>(data);
            // 250.0 gives "250", while 2.5 and 100000.0 go on to storedString. The range test
            // comes first and also keeps int(d) from overflowing; NaN fails it.
            if (d > -100000 && d < 100000 && d == std::trunc(d))
                return number(int(d));
        } else {
            switch (type) {
            case QMetaType::Int: return number(*static_cast<const int *>(data));
            case QMetaType::UInt: return number(*static_cast<const uint *>(data));
            case QMetaType::LongLong: return number(*static_cast<const qlonglong *>(data));
            case QMetaType::ULongLong: return number(*static_cast<const qulonglong *>(data));
            default: break;
            }
        }
        // Kept in a member because the returned view needs a string that outlives this call. The
        // next value to come this way replaces it.
        m_other = storedString(value);
        return m_other;
    }

    // The text of a dataset cell, read in place where the cache holds it as
    // text or as a local date-time.
    QStringView of(const omdata::Query &data, int row, int field)
    {
        // Tests for null, not for empty: a stored empty text is a valid answer, and only a null
        // view leads to the slower ways below.
        if (const QStringView text = data.rowStoredText(row, field); !text.isNull())
            return text;
        if (const auto local = data.rowLocalDateTime(row, field))
            if (const int length = omdata::dateTimeString(local->date, local->msecsOfDay, m_text))
                return QStringView(m_text, length);
        return of(data.rowValue(row, field));
    }

private:
    template <class Number>
    QStringView number(Number n)
    {
        char digits[20];  // the longest: qulonglong's largest, qlonglong's smallest
        // to_chars writes no terminating zero, so the length comes from the end pointer. The
        // digits are then widened from char to char16_t.
        char *end = std::to_chars(digits, std::end(digits), n).ptr;
        std::copy(digits, end, m_text);
        return QStringView(m_text, end - digits);
    }

    // Shared by numbers and date-times, so a later call of either kind overwrites the text an
    // earlier view points to.
    char16_t m_text[23];
    QString m_other;
};

QString commitBytes(const QString &fileName, const QByteArray &bytes)
{
    QString error;
    // The empty text returned on success is passed on unchanged as the result of the delimited and
    // HTML writers.
    if (!omfolders::writeWholeFile(fileName, bytes, &error))
        return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), error);
    return {};
}

QString commitText(const QString &fileName, const QString &content)
{
    return commitBytes(fileName, content.toUtf8());
}

QString htmlCell(const QString &text)
{
    // Escaping comes first, or the break tags added below would be escaped themselves. The pair
    // \r\n is replaced before the single \n; otherwise a \r would be left in front of the break.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return escaped;
}

}  // namespace

ExportTable TableFromGrid(const omgrid::GridTableView &grid)
{
    ExportTable table;
    // Only a default: the report export puts the report's name here. A grid without a model
    // returns a table with nothing but this title.
    table.title = grid.objectName();
    const omdata::GridModel *model = grid.gridModel();
    if (!model)
        return table;
    const QList<int> columns = visibleColumns(*model);
    table.captions = captionsOf(*model, columns);
    forEachRecord(*model, {}, [&](const QModelIndex &parent, int r) {
        QList<ExportCell> row;
        row.reserve(columns.size());
        for (int c : columns) {
            const QModelIndex index = model->index(r, c, parent);
            ExportCell cell;
            // Both the stored value and the shown text are kept, because the choice between them
            // is made later by the writer's formatted argument.
            cell.value = model->data(index, Qt::EditRole);
            cell.text = shownText(*model, index, cell.value);
            row.append(cell);
        }
        table.rows.append(row);
    });
    return table;
}

QString WriteDelimitedFile(const QString &fileName, const ExportTable &table, QChar separator, bool formatted)
{
    DelimitedText out(separator, table.rows.size() + 1);
    if (!table.captions.isEmpty()) {
        for (const QString &caption : table.captions)
            out.field(caption);
        out.endLine();
    }
    // One object serves all cells. Each view goes to out.field before the next call, which may
    // overwrite the buffer behind it.
    StoredText stored;
    for (const auto &row : table.rows) {
        for (const ExportCell &cell : row) {
            if (formatted)
                out.field(cell.text);
            else
                out.field(stored.of(cell.value));
        }
        out.endLine();
    }
    return commitBytes(fileName, out.bytes());
}

QString WriteDelimitedFile(const QString &fileName, const omgrid::GridTableView &grid, QChar separator, bool formatted)
{
    const omdata::GridModel *model = grid.gridModel();
    DelimitedText out(separator, model ? model->recordCount() + 1 : 0);
    const QList<int> columns = model ? visibleColumns(*model) : QList<int>();
    const QStringList captions = model ? captionsOf(*model, columns) : QStringList();
    if (!captions.isEmpty()) {
        for (const QString &caption : captions)
            out.field(caption);
        out.endLine();
    }
    // Without a dataset only the heading line is written, and without a model not even that; the
    // file is still made.
    if (model && model->dataSet()) {
        // The cells are read from the dataset's rows, as the grid reads them
        // (stored value, or for text and image columns the shown text),
        // without a model index and a QVariant per role for each.
        const omdata::Query &data = *model->dataSet();
        // Worked out once per column before the records are walked. The flag marks the same two
        // column kinds that the function shownText treats specially.
        struct Source {
            int field;
            bool shownText;
        };
        QList<Source> sources;
        for (int c : columns) {
            const omdata::ColumnKind kind = model->column(c).kind;
            sources.append(
                {model->fieldIndex(c), kind == omdata::ColumnKind::Text || kind == omdata::ColumnKind::Image});
        }
        StoredText stored;
        forEachRecord(*model, {}, [&](const QModelIndex &parent, int r) {
            // Sorting, filtering and grouping make the view's row number differ from the
            // dataset's, so it is translated for each record.
            const int row = model->dataSetRow(model->index(r, 0, parent));
            for (const Source &s : sources) {
                // A column without a dataset field still gets an empty field, or the cells after
                // it would slip under the wrong captions.
                if (s.field < 0)
                    out.field(QString());
                else if (formatted && s.shownText)
                    out.field(data.rowText(row, s.field));
                else if (formatted)
                    out.field(data.rowValue(row, s.field).toString());
                else
                    out.field(stored.of(data, row, s.field));
            }
            out.endLine();
        });
    }
    return commitBytes(fileName, out.bytes());
}

QString WriteHtmlFile(const QString &fileName, const ExportTable &table, bool formatted)
{
    // The charset must agree with commitText, which encodes as UTF-8. Only the title passes
    // through arg; captions and cells are appended afterwards, so a "%1" in them stays as it is.
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                 "</head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n")
                      .arg(table.title.toHtmlEscaped());
    if (!table.captions.isEmpty()) {
        out += QStringLiteral("<thead>\n<tr>");
        for (const QString &caption : table.captions)
            out += QStringLiteral("<th>") + htmlCell(caption) + QStringLiteral("</th>");
        out += QStringLiteral("</tr>\n</thead>\n");
    }
    out += QStringLiteral("<tbody>\n");
    for (const auto &row : table.rows) {
        out += QStringLiteral("<tr>");
        // A null or empty cell still gets its element, which keeps the later cells under their
        // captions.
        for (const ExportCell &cell : row)
            out += QStringLiteral("<td>") + htmlCell(cellString(cell, formatted)) + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    return commitText(fileName, out);
}

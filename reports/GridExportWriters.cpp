/*
 * Turns grid records into delimited text or HTML files. Data reaches a file in two ways: as an
 * ExportTable holding both the stored value and the shown text of each cell, or, for delimited
 * files, straight from the dataset rows with no table in between. Either way the visible columns
 * are picked first, the groups are walked down to their records, and the finished bytes are
 * written in one call at the end. The writers return an empty string on success and a message to
 * show otherwise.
 */
#include "reports/GridExportWriters.h"

#include "platform/data/omField.h"
#include "platform/data/omGridModel.h"
#include "platform/grid/omGridView.h"

#include "platform/folders/omWholeFile.h"

#include <algorithm>

#include <QDir>
#include <QStringEncoder>

namespace {

// Calls visit(parent, row) for every record of the view, in view order,
// groups expanded and their group rows left out.
template <class Visit>
void forEachRecord(const omdata::GridModel &model, const QModelIndex &parent, Visit &&visit)
{
    // Row numbers restart under each parent, so visit gets both: r alone does not identify a
    // record in a grouped view. The recursion passes visit on by reference, so the same callable
    // and its captured state serve every level.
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
    // The result holds model column numbers, not positions: with columns 0 and 2 visible it is {0,
    // 2}. Captions and cells are both built by walking this list, which keeps them aligned.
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
    // Image cells have their text under the tooltip role, text cells under the display role. The
    // other kinds use the value passed in, so the caller must hand over the edit-role value of the
    // same index.
    switch (model.column(index.column()).kind) {
    case omdata::ColumnKind::Text: return model.data(index, Qt::DisplayRole).toString();
    case omdata::ColumnKind::Image: return model.data(index, Qt::ToolTipRole).toString();
    default: return value.toString();
    }
}

// A null is caught before valueString and becomes an empty text.
QString storedString(const QVariant &value)
{
    return value.isNull() ? QString() : omdata::valueString(value);
}

// Formatted output takes the text prepared with the cell; unformatted output is derived here from
// the stored value.
QString cellString(const ExportCell &cell, bool formatted)
{
    return formatted ? cell.text : storedString(cell.value);
}

// Spreadsheet programs run a cell starting with one of these as a formula;
// such a text (but not a plain negative number) gets a leading apostrophe.
QString defused(const QString &text)
{
    if (text.isEmpty() || !QStringLiteral("=+-@").contains(text.front()))
        return text;
    // Parsing the whole text as a number decides: "-12.5" parses and stays as it is, while "-5 kg"
    // becomes "'-5 kg" and "=A1" becomes "'=A1".
    bool number = false;
    text.toDouble(&number);
    return number ? text : QLatin1Char('\'') + text;
}

QString delimitedField(const QString &raw, QChar separator)
{
    // The apostrophe goes in before quoting so that it lands inside the quotes: with a comma as
    // separator, =A1,B1 is written as "'=A1,B1".
    const QString text = defused(raw);
    const bool quote = std::any_of(text.cbegin(), text.cend(), [separator](QChar c) {
        return c == separator || c == u'"' || c == u'\n' || c == u'\r';
    });
    // Only a separator, a quote or a line break forces quoting. Inner quotes are doubled before
    // the outer pair is added, else the outer ones would be doubled too: say "hi" becomes "say
    // ""hi""".
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Returns an empty string on success, which the public writers hand on unchanged as their own
// result.
QString commitBytes(const QString &fileName, const QByteArray &bytes)
{
    QString error;
    // Both texts go into one arg call, so a "%2" in the file name is not taken for the placeholder
    // of the error.
    if (!omfolders::writeWholeFile(fileName, bytes, &error))
        return QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(fileName), error);
    return {};
}

QString commitText(const QString &fileName, const QString &content)
{
    return commitBytes(fileName, content.toUtf8());
}

// Text turned into UTF-8 as it comes, so that a large export is held once,
// as the bytes the file gets.
class Utf8Text {
public:
    void append(QStringView text)
    {
        // The old length must be taken before the buffer grows. requiredSpace is an upper bound,
        // so the buffer is enlarged first, filled from the old end, and then cut back to where the
        // encoder stopped.
        const qsizetype used = m_bytes.size();
        m_bytes.resize(used + m_encoder.requiredSpace(text.size()));
        m_bytes.resize(m_encoder.appendToBuffer(m_bytes.data() + used, text) - m_bytes.constData());
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    // One encoder serves all appends, because it keeps state between calls.
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    QByteArray m_bytes;
};

// Lines of separated fields, as the UTF-8 of a delimited file: a byte-order
// mark first, so that spreadsheet programs read accents right.
class DelimitedText {
public:
    // The mark must be the first thing appended; nothing else writes to m_out before the first
    // endLine.
    explicit DelimitedText(QChar separator) : m_separator(separator) { m_out.append(u"\uFEFF"); }
    void field(const QString &text)
    {
        // The separator is written before every field but the first, so a line has no trailing
        // one. Testing m_first rather than an empty m_line matters: after an empty first field the
        // line is still empty, yet the separator is due.
        if (!m_first)
            m_line += m_separator;
        m_first = false;
        m_line += delimitedField(text, m_separator);
    }
    // Fields collect in m_line and reach the output only here, so a line without this call is lost
    // from bytes().
    void endLine()
    {
        m_line += QStringLiteral("\r\n");
        m_out.append(m_line);
        m_line.clear();
        m_first = true;
    }
    const QByteArray &bytes() const { return m_out.bytes(); }

private:
    QChar m_separator;
    Utf8Text m_out;
    QString m_line;
    bool m_first = true;
};

// Escaping comes first, else the inserted <br> tags would be escaped as well. "\r\n" is replaced
// before "\n" so that it gives one break and leaves no stray "\r".
QString htmlCell(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return escaped;
}

} // namespace

// Copies the grid into a table that no longer depends on the model. Without a model only the title
// is set, and captions and rows stay empty. Otherwise each row has one cell per caption, in the
// same order.
ExportTable TableFromGrid(const omgrid::GridTableView &grid)
{
    ExportTable table;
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
            cell.value = model->data(index, Qt::EditRole);
            cell.text = shownText(*model, index, cell.value);
            row.append(cell);
        }
        table.rows.append(row);
    });
    return table;
}

// Writes a table already in memory. Without captions there is no heading line, and the first
// record follows the byte-order mark directly.
QString WriteDelimitedFile(const QString &fileName, const ExportTable &table, QChar separator, bool formatted)
{
    DelimitedText out(separator);
    if (!table.captions.isEmpty()) {
        for (const QString &caption : table.captions)
            out.field(caption);
        out.endLine();
    }
    for (const auto &row : table.rows) {
        for (const ExportCell &cell : row)
            out.field(cellString(cell, formatted));
        out.endLine();
    }
    return commitBytes(fileName, out.bytes());
}

// Writes the same layout without building an ExportTable first; only the growing UTF-8 text is
// held. A grid without a model still produces a file, holding just the byte-order mark, and one
// whose model has no dataset gets at most the heading line.
QString WriteDelimitedFile(const QString &fileName, const omgrid::GridTableView &grid, QChar separator, bool formatted)
{
    DelimitedText out(separator);
    const omdata::GridModel *model = grid.gridModel();
    const QList<int> columns = model ? visibleColumns(*model) : QList<int>();
    const QStringList captions = model ? captionsOf(*model, columns) : QStringList();
    if (!captions.isEmpty()) {
        for (const QString &caption : captions)
            out.field(caption);
        out.endLine();
    }
    if (model && model->dataSet()) {
        // The cells are read from the dataset's rows, as the grid reads them
        // (stored value, or for text and image columns the shown text),
        // without a model index and a QVariant per role for each.
        const omdata::Query &data = *model->dataSet();
        struct Source { int field; bool shownText; };
        // Field number and kind are looked up once per column here rather than again for every
        // record.
        QList<Source> sources;
        for (int c : columns) {
            const omdata::ColumnKind kind = model->column(c).kind;
            sources.append({model->fieldIndex(c), kind == omdata::ColumnKind::Text || kind == omdata::ColumnKind::Image});
        }
        forEachRecord(*model, {}, [&](const QModelIndex &parent, int r) {
            // A view row is not a dataset row: r counts within its parent, so the model has to
            // translate it.
            const int row = model->dataSetRow(model->index(r, 0, parent));
            // A column without a dataset field still writes an empty field, else the later values
            // of the line would move under the wrong captions.
            for (const Source &s : sources) {
                if (s.field < 0)
                    out.field(QString());
                else if (formatted && s.shownText)
                    out.field(data.rowText(row, s.field));
                else if (formatted)
                    out.field(data.rowValue(row, s.field).toString());
                else
                    out.field(storedString(data.rowValue(row, s.field)));
            }
            out.endLine();
        });
    }
    return commitBytes(fileName, out.bytes());
}

QString WriteHtmlFile(const QString &fileName, const ExportTable &table, bool formatted)
{
    // Only the title goes through arg. Captions and cells are appended afterwards, so a "%1" in
    // the data stays as it is.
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
        for (const ExportCell &cell : row)
            out += QStringLiteral("<td>") + htmlCell(cellString(cell, formatted)) + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    // The text is encoded as UTF-8 on commit, which must agree with the charset named in the head.
    return commitText(fileName, out);
}

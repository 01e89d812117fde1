#include "reports/GridExportWriters.h"

#include "platform/data/omField.h"
#include "platform/data/omGridModel.h"
#include "platform/grid/omGridView.h"

#include "platform/folders/omWholeFile.h"

#include <QDir>
#include <QStringEncoder>

namespace {

void collectRows(const omdata::GridModel &model, const QModelIndex &parent, const QList<int> &columns,
                 ExportTable &table)
{
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex first = model.index(r, 0, parent);
        if (model.isGroupRow(first)) {
            collectRows(model, first, columns, table);
            continue;
        }
        QList<ExportCell> row;
        row.reserve(columns.size());
        for (int c : columns) {
            const QModelIndex index = model.index(r, c, parent);
            ExportCell cell;
            cell.value = model.data(index, Qt::EditRole);
            const omdata::ColumnKind kind = model.column(c).kind;
            cell.text = kind == omdata::ColumnKind::Text ? model.data(index, Qt::DisplayRole).toString()
                        : kind == omdata::ColumnKind::Image ? model.data(index, Qt::ToolTipRole).toString()
                                                            : cell.value.toString();
            row.append(cell);
        }
        table.rows.append(row);
    }
}

QString cellString(const ExportCell &cell, bool formatted)
{
    if (formatted)
        return cell.text;
    if (cell.value.isNull())
        return {};
    return omdata::valueString(cell.value);
}

// Spreadsheet programs run a cell starting with one of these as a formula;
// such a text (but not a plain negative number) gets a leading apostrophe.
QString defused(const QString &text)
{
    if (text.isEmpty() || !QStringLiteral("=+-@").contains(text.front()))
        return text;
    bool number = false;
    text.toDouble(&number);
    return number ? text : QLatin1Char('\'') + text;
}

QString delimitedField(const QString &raw, QChar separator)
{
    const QString text = defused(raw);
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
                       || text.contains(QLatin1Char('\r'));
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString commitBytes(const QString &fileName, const QByteArray &bytes)
{
    QString error;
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
        const qsizetype used = m_bytes.size();
        m_bytes.resize(used + m_encoder.requiredSpace(text.size()));
        m_bytes.resize(m_encoder.appendToBuffer(m_bytes.data() + used, text) - m_bytes.constData());
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    QByteArray m_bytes;
};

QString htmlCell(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return escaped;
}

} // namespace

ExportTable TableFromGrid(const omgrid::GridTableView &grid)
{
    ExportTable table;
    table.title = grid.objectName();
    const omdata::GridModel *model = grid.gridModel();
    if (!model)
        return table;
    QList<int> columns;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->column(c).visible) {
            columns.append(c);
            table.captions.append(model->headerData(c, Qt::Horizontal).toString());
        }
    }
    collectRows(*model, {}, columns, table);
    return table;
}

QString WriteDelimitedFile(const QString &fileName, const ExportTable &table, QChar separator, bool formatted)
{
    // UTF-8 with a byte-order mark, so that spreadsheet programs read accents right
    Utf8Text out;
    out.append(u"\uFEFF");
    QString line;
    bool first = true;
    const auto field = [&](const QString &text) {
        if (!first)
            line += separator;
        first = false;
        line += delimitedField(text, separator);
    };
    const auto endLine = [&] {
        line += QStringLiteral("\r\n");
        out.append(line);
        line.clear();
        first = true;
    };
    if (!table.captions.isEmpty()) {
        for (const QString &caption : table.captions)
            field(caption);
        endLine();
    }
    for (const auto &row : table.rows) {
        for (const ExportCell &cell : row)
            field(cellString(cell, formatted));
        endLine();
    }
    return commitBytes(fileName, out.bytes());
}

QString WriteHtmlFile(const QString &fileName, const ExportTable &table, bool formatted)
{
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
    return commitText(fileName, out);
}

#pragma once
// The rows a grid shows, taken out of the grid, and the writers that put
// them into files: xlsx workbook, comma-separated, tab-separated and HTML.
// Every writer replaces its target only when the whole file is written.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace omgrid {
class GridTableView;
}

struct ExportCell {
    QVariant value;  // the stored value; null for a database null
    QString text;    // the text the grid shows
};

struct ExportTable {
    QString title;
    QStringList captions;           // the visible columns, in view order
    QList<QList<ExportCell>> rows;  // the records passing the filter, in view order, groups expanded
};

// The visible columns and the filtered, sorted records of the grid's view.
ExportTable TableFromGrid(const omgrid::GridTableView &grid);

// Each writer returns an empty text on success, otherwise what went wrong;
// the target is then left as it was. Formatted writes the texts the grid
// shows, otherwise the stored values. A table without captions is written
// without a heading row.
QString WriteDelimitedFile(const QString &fileName, const ExportTable &table, QChar separator, bool formatted);
// The same for what the grid shows, read from the grid row by row as it is
// written, so that a large grid is never held a second time as a table.
QString WriteDelimitedFile(const QString &fileName, const omgrid::GridTableView &grid, QChar separator, bool formatted);
QString WriteHtmlFile(const QString &fileName, const ExportTable &table, bool formatted);
// A text longer than a workbook cell holds is cut with a visible mark; notice
// then says so, for the user to read after the export.
QString WriteXlsxFile(const QString &fileName, const ExportTable &table, bool formatted, QString *notice = nullptr);

#pragma once
// A column of a grid view over a dataset, and the layout text of a view's
// columns (order, widths, visibility, sorting, grouping).
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace omdata {

enum class ColumnKind { Text, CheckBox, Image };
enum class FilterOperator { Contains, Equals, BeginsWith };

struct GridColumn {
    QString name;  // component name, e.g. "View1UnitName"
    QString fieldName;
    QString caption;  // the field's display label when empty
    int width = 100;
    bool visible = true;
    bool readOnly = false;
    ColumnKind kind = ColumnKind::Text;
    // Image columns: the picture of each stored text, as the grid model's
    // decoration takes it (a QIcon, a QPixmap or a QColor), so that the data
    // layer itself needs no pictures.
    QHash<QString, QVariant> images;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    int sortIndex = -1;   // -1 unsorted; 0 sorts first
    int groupIndex = -1;  // -1 not grouped; 0 is the outer level
    FilterOperator filterOperator = FilterOperator::Contains;
    QString filterValue;  // the filter row's value; empty: no condition
};

// Writes the layout of the columns as lines of "[Column]" sections.
QString layoutToText(const QList<GridColumn> &columns);

// Applies a layout text to columns: those it names are put in its order with
// its widths, visibility, sorting and grouping; the others follow unchanged.
// Returns false, leaving columns as they were, when the text is no layout.
bool applyLayoutText(const QString &text, QList<GridColumn> &columns);

}  // namespace omdata

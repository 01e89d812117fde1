#pragma once
// A column of a grid view over a dataset, and the layout text of a view's
// columns (order, widths, visibility, sorting, grouping).
#include "platform/data/omGridFilter.h"
#include "platform/data/omQuery.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace omdata {

enum class ColumnKind { Text, CheckBox, Image };

// The list a column's values are chosen from where they are edited (the
// filter builder): the rows of a dataset, whose key field holds the value the
// column shows, listed by the given fields with their captions; or, without
// a dataset, a fixed list of values.
struct ColumnLookup {
    QPointer<Query> source;
    QString keyField;
    QList<std::pair<QString, QString>> listFields;  // field, caption
    QStringList values;
    std::function<void()> beforeList;  // readies the source, when it is shared by several lists

    bool isSet() const { return source || !values.isEmpty(); }
};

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
    // The operator a value typed into the column's filter row cell takes.
    FilterOperator filterOperator = FilterOperator::Contains;
    ColumnLookup lookup;
};

// Writes the layout of the columns as lines of "[Column]" sections.
QString layoutToText(const QList<GridColumn> &columns);

// Applies a layout text to columns: those it names are put in its order with
// its widths, visibility, sorting and grouping; the others follow unchanged.
// Returns false, leaving columns as they were, when the text is no layout.
bool applyLayoutText(const QString &text, QList<GridColumn> &columns);

}  // namespace omdata

#pragma once
// The model a grid view shows over a dataset: live with the dataset's rows,
// current row and state, with columns, sorting, a filter row and grouping.
// Rows are read from the dataset's cache; the model keeps only row numbers.
#include "platform/data/omGridColumn.h"
#include "platform/data/omQuery.h"

#include <QAbstractItemModel>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace omdata {

class GridModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit GridModel(Query *dataSet, QObject *parent = nullptr);
    ~GridModel() override;

    Query *dataSet() const { return m_dataSet; }

    // columns, in display order
    int addColumn(const GridColumn &column);
    void createDefaultColumns(const QString &namePrefix);  // one per field of the open dataset
    void clearColumns();
    const QList<GridColumn> &columns() const { return m_columns; }
    const GridColumn &column(int c) const { return m_columns.at(c); }
    int findColumn(const QString &nameOrField) const;                  // -1 when absent
    int fieldIndex(int c) const { return m_fieldIndex.value(c, -1); }  // the dataset column a column shows; -1 for none
    void setColumnWidth(int c, int width);
    void setColumnVisible(int c, bool on);
    void setColumnCaption(int c, const QString &caption);
    void moveColumn(int from, int to);

    // sorting, grouping
    void setSort(int c, Qt::SortOrder order, bool keepOthers = false);
    void clearSort();
    void sort(int c, Qt::SortOrder order) override { setSort(c, order); }
    void setGroupIndex(int c, int groupIndex);  // -1 removes the column from grouping
    int groupCount() const;

    // The filter: one tree of conditions that the filter row, the filter box
    // and the filter builder show and edit. It names columns by their names;
    // conditions on columns the grid lacks filter nothing. Switched off, it
    // is kept but filters nothing; any change switches it on again.
    const FilterNode &filter() const { return m_filter; }
    void setFilter(const FilterNode &root);
    void clearFilters();
    bool hasFilter() const;  // a condition, whether the filter is on or off
    bool filterActive() const { return m_filterActive; }
    void setFilterActive(bool on);
    QString filterText() const;  // the whole filter in words, with the columns' captions
    FilterValueKind filterValueKind(int c) const;
    void setFilterCaseInsensitive(bool on);
    bool filterCaseInsensitive() const { return m_filterCaseInsensitive; }

    // The filter row: a column's cell shows the column's condition of one
    // value among the filter's top conditions (joined by AND); a value set in
    // the cell replaces the column's top conditions, joining the filter by AND.
    QString filterValue(int c) const;
    FilterOperator filterRowOperator(int c) const;  // the shown condition's, else the column's own
    // The column's top conditions in words ("is between '1' and '5'"), when
    // its cell cannot show them (several, or of no or many values); empty
    // otherwise.
    QString filterRowHint(int c) const;
    void setFilterValue(int c, const QString &value);
    void setFilterOperator(int c, FilterOperator op);
    void setFindText(const QString &text);  // rows with the text in any visible column
    QString findText() const { return m_findText; }

    QString storeLayoutToText() const;
    bool restoreLayoutFromText(const QString &text);

    // rows
    int recordCount() const;  // data rows that pass the filter row
    bool isGroupRow(const QModelIndex &index) const;
    // What a group row groups by, the same for the group whenever the rows
    // are rebuilt: its column and its value's text (in any case, as values
    // are grouped), as they were when the rows were last built.
    QString groupKey(const QModelIndex &groupRow) const;
    int dataSetRow(const QModelIndex &index) const;      // -1 for a group row
    int recordPosition(const QModelIndex &index) const;  // 0-based among the records in view order; -1 for a group row
    QModelIndex indexForDataSetRow(int row, int column = 0) const;
    QModelIndex currentIndex() const;            // of the dataset's current row
    bool makeCurrent(const QModelIndex &index);  // moves the dataset; false when it cannot move

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void currentChanged(const QModelIndex &index);  // the dataset moved
    void editFailed(const QString &message);        // a cell edit the dataset refused with an error
    void layoutApplied();                           // columns, widths or visibility changed

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const;  // the group node an index stands for, or null
    // Rows are rebuilt after the change, unless the caller knows they stay.
    enum class Rows { Rebuilt, Kept };
    void reshape(const std::function<void()> &change, Rows rows = Rows::Rebuilt);
    void dropKeptRow();
    bool ordersRows() const;  // sorting, grouping or filtering decides the rows
    bool filtering() const;   // the filter is on and holds a condition
    // Positions among the filter's top conditions of those on column c, when
    // the top group joins by AND (else none).
    QList<int> topConditions(int c) const;
    void changeFilter(const std::function<void()> &change);
    void rebuild();
    void resolveFields();
    bool passesFilterRow(int row) const;
    QString cellText(int row, int c) const;

    QPointer<Query> m_dataSet;
    QList<GridColumn> m_columns;
    QList<int> m_fieldIndex;  // dataset column of each grid column
    bool m_filterCaseInsensitive = true;
    FilterNode m_filter;
    bool m_filterActive = true;
    std::unique_ptr<FilterMatcher> m_matcher;  // the filter made ready while the rows are built
    QString m_findText;
    std::unique_ptr<Node> m_root;
    std::vector<std::pair<const Node *, int>> m_where;  // per dataset row: parent node and row in it
    int m_records = 0;
    int m_keptRow = -1;  // the dataset row just stored, listed while current whatever the filters say
};

}  // namespace omdata

#pragma once
// The filter builder of a grid: its filter as a tree whose top row is the
// group of all conditions. A condition names a column, an operator fitting
// the column's kind and its values, edited as the column edits them; a group
// joins its conditions and groups by AND, OR, NOT AND or NOT OR. Conditions
// and groups are added to the selected group (or beside the selected
// condition), removed, and moved up and down within their group. Apply and
// OK check every value first: a bad one is named in a message, with its
// condition, and nothing is applied.
#include "platform/data/omGridFilter.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace omdata {
class GridModel;
}

namespace omgrid {

class FilterBuilderDialog : public QDialog {
    Q_OBJECT
public:
    explicit FilterBuilderDialog(omdata::GridModel *model, QWidget *parent = nullptr);

    // The column a new condition names (the grid's focused column).
    void setDefaultColumn(int c);
    const omdata::FilterNode &editedFilter() const { return m_filter; }
    QTreeWidget *tree() const { return m_tree; }

    // Checks the values of every condition in the order shown, then filters
    // the grid; false, having named the first bad value and applied nothing,
    // when one is bad.
    bool apply();
    void accept() override;  // OK: closes once applied

private:
    using Path = QList<int>;  // positions from the top group down

    omdata::FilterNode &nodeAt(const Path &path);
    Path selectedPath() const;
    QTreeWidgetItem *itemAt(const Path &path) const;
    void rebuild(const Path &select);
    void addItems(QTreeWidgetItem *item, const omdata::FilterNode &node, const Path &path);
    QWidget *groupRow(const Path &path, QWidget *parent);
    QWidget *conditionRow(const Path &path, QWidget *parent);
    // A change made through a row's widget: applied unless the rows were
    // rebuilt since the widget was made.
    std::function<void(const QString &)> onRowChange(const std::function<void(const QString &)> &change);
    omdata::FilterNode newCondition(int c) const;
    void setColumn(const Path &path, const QString &name);
    void setOperator(const Path &path, omdata::FilterOperator op);
    void add(bool group);
    void removeSelected();
    void moveSelected(int step);
    void updateButtons();

    QPointer<omdata::GridModel> m_model;
    omdata::FilterNode m_filter;
    int m_defaultColumn = 0;
    int m_generation = 0;  // counts the rebuilds of the rows
    QTreeWidget *m_tree;
    QPushButton *m_add;
    QPushButton *m_addGroup;
    QPushButton *m_remove;
    QPushButton *m_up;
    QPushButton *m_down;
};

}  // namespace omgrid

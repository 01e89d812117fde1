#pragma once
// The table view of a grid over a dataset: a tree view (group rows expand)
// kept on the dataset's current row, with sortable headers, a filter row
// below the headers, a filter box below (or above) the rows and a header menu
// for grouping and hiding columns. The filter row, the filter box and the
// filter builder show and edit the model's one filter. Grouping indents the records inside the first
// column, which grows by that indent so its own content keeps its width.
#include "platform/data/omGridModel.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTreeView>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace omgrid {

enum class FilterBoxMode { Never, NonEmpty, Always };
enum class FilterBoxPosition { Top, Bottom };

class GridTableView : public QTreeView {
    Q_OBJECT
public:
    explicit GridTableView(QWidget *parent = nullptr);
    ~GridTableView() override;

    void setDataSet(omdata::Query *dataSet);  // makes a model over it
    omdata::GridModel *gridModel() const { return m_model; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void setFilterRowVisible(bool on);
    bool filterRowVisible() const;
    // The find panel above the headers, shown on demand (Ctrl+F; Esc hides
    // and clears it): rows holding its text in any visible column.
    void setFindPanelVisible(bool on);
    bool findPanelVisible() const;
    void setFindPrompt(const QString &prompt);

    // The filter box: a check box switching the filter on and off, a button
    // clearing it, the whole filter in words and a button opening the filter
    // builder.
    void setFilterBoxMode(FilterBoxMode mode);
    FilterBoxMode filterBoxMode() const { return m_filterBoxMode; }
    void setFilterBoxPosition(FilterBoxPosition position);
    // The filter builder, modal, with the focused column for new conditions.
    void showFilterBuilder();

    int focusedRecordIndex() const;  // position of the focused record among the filtered ones; -1 on a group row
    int filteredRecordCount() const;
    bool focusedRowIsGroup() const;
    // The record the focused row stands for (column 0): the focused record,
    // or the first record of a focused group row. Focusing a group row makes
    // that record the dataset's current row.
    QModelIndex focusedRecord() const;
    // The dataset's current row is a record the view shows: it passes the
    // filters and no collapsed group holds it, or the focused group row
    // stands for it. Whenever the rows change (a filter, the find panel,
    // sorting, grouping, the dataset's own rows) and leave it out, the
    // dataset moves to the first record, whose groups open, as after a sort;
    // when a collapse hides it, to the first record still shown, or else the
    // focus rests on the group row that holds it and the dataset on that
    // group's first record. A row just stored stays listed while current
    // (omdata::GridModel). False when no record is left to show or no row
    // stands for the current one.
    bool currentRecordShown() const;
    // Code that moved the dataset onto a row the view leaves out (a search
    // returning to its last request) brings it back into view the same way.
    void keepCurrentRecordInView();
    bool expandFocusedGroupRow();  // expands the focused group row and focuses the row below it

    QString storeLayoutToText() const;
    bool restoreLayoutFromText(const QString &text);

signals:
    void dataChangedInView();  // rows, filter or focus changed: counters refresh

protected:
    void updateGeometries() override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QAbstractItemDelegate *itemDelegateForIndex(const QModelIndex &index) const override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void applyColumns();
    int treeIndent() const;
    void placeFilterEditors();
    void rebuildFilterEditors();
    void dropFilterEditors();
    void followDataSet(const QModelIndex &index);
    void collapseAllGroups();
    void keepCurrentRecordAfterCollapse();
    QModelIndex firstRecord(bool shownOnly) const;
    QModelIndex recordOf(const QModelIndex &row) const;  // the row itself, or a group row's first record
    void headerMenu(const QPoint &pos);
    void spanGroupRows(const QModelIndex &parent);
    // The open groups below parent, each as the keys of its group rows from
    // the top (path holds parent's), and opening them again once the rows
    // are rebuilt.
    void collectOpenGroups(const QModelIndex &parent, const QStringList &path);
    void reopenGroups(const QModelIndex &parent, const QStringList &path);
    void updateFilterBox();

    QPointer<omdata::GridModel> m_model;
    QWidget *m_findPanel;
    QLineEdit *m_findEdit;
    QWidget *m_filterRow;
    QList<QLineEdit *> m_filterEditors;
    QStringList m_filterEditorColumns;  // the column names the editors were made for
    QSet<QStringList> m_openGroups;     // the groups open when the rows were last rebuilt
    QWidget *m_filterBox;
    QCheckBox *m_filterBoxActive;
    QToolButton *m_filterBoxClear;
    QLabel *m_filterBoxText;
    QToolButton *m_filterBoxCustomize;
    QAbstractItemDelegate *m_groupRowDelegate;
    FilterBoxMode m_filterBoxMode = FilterBoxMode::NonEmpty;
    FilterBoxPosition m_filterBoxPosition = FilterBoxPosition::Bottom;
    int m_tag = 0;
    bool m_syncing = false;
    int m_focusColumn = 0;  // the column focus stays in while the dataset moves
};

}  // namespace omgrid

#include "platform/grid/omGridView.h"

#include "platform/grid/omFilterBuilder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace omgrid {

using omdata::FilterOperator;
using omdata::GridModel;

namespace {

// Group rows are as tall as a record showing a picture, a check box and text:
// the rows share one height, taken from the top row, which is a group row
// whenever the grid is grouped.
class GroupRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem record = option;
        initStyleOption(&record, index);
        record.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration |
                           QStyleOptionViewItem::HasCheckIndicator;
        const QWidget *widget = option.widget;
        const QStyle *style = widget ? widget->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &record, QSize(), widget);
    }
};

}  // namespace

GridTableView::GridTableView(QWidget *parent)
    : QTreeView(parent), m_findPanel(new QWidget(this)), m_findEdit(new QLineEdit(m_findPanel)),
      m_filterRow(new QWidget(this)), m_filterBox(new QWidget(this)), m_filterBoxActive(new QCheckBox(m_filterBox)),
      m_filterBoxClear(new QToolButton(m_filterBox)), m_filterBoxText(new QLabel(m_filterBox)),
      m_filterBoxCustomize(new QToolButton(m_filterBox)), m_groupRowDelegate(new GroupRowDelegate(this))
{
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(true);
    header()->setSortIndicatorShown(true);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QWidget::customContextMenuRequested, this, &GridTableView::headerMenu);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (!m_model)
            return;
        const omdata::GridColumn &col = m_model->column(c);
        const Qt::SortOrder order =
            col.sortIndex >= 0 && col.sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_model->setSort(c, order, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(header(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
        if (m_model && !m_syncing)
            m_model->setColumnWidth(c, c == 0 ? std::max(size - treeIndent(), 0) : size);
        placeFilterEditors();
    });
    connect(header(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (!m_model || m_syncing)
            return;
        m_syncing = true;
        header()->moveSection(to, from);  // the model keeps the order; the header follows it
        m_syncing = false;
        m_model->moveColumn(from, to);
    });

    m_findPanel->setObjectName(QStringLiteral("FindPanel"));
    m_findEdit->setObjectName(QStringLiteral("FindPanelEdit"));
    m_findEdit->setClearButtonEnabled(true);
    auto *find = new QHBoxLayout(m_findPanel);
    find->setContentsMargins(4, 2, 4, 2);
    find->addWidget(m_findEdit, 1);
    auto *findTimer = new QTimer(this);
    findTimer->setSingleShot(true);
    findTimer->setInterval(300);
    connect(m_findEdit, &QLineEdit::textChanged, findTimer, qOverload<>(&QTimer::start));
    connect(findTimer, &QTimer::timeout, this, [this] {
        if (m_model)
            m_model->setFindText(m_findEdit->text().trimmed());
    });
    m_findPanel->hide();
    auto *showFind = new QAction(this);
    showFind->setShortcut(QKeySequence::Find);
    showFind->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(showFind, &QAction::triggered, this, [this] { setFindPanelVisible(true); });
    addAction(showFind);
    auto *hideFind = new QAction(m_findEdit);
    hideFind->setShortcut(Qt::Key_Escape);
    hideFind->setShortcutContext(Qt::WidgetShortcut);
    connect(hideFind, &QAction::triggered, this, [this] { setFindPanelVisible(false); });
    m_findEdit->addAction(hideFind);

    m_filterRow->setObjectName(QStringLiteral("FilterRow"));
    m_filterRow->hide();
    m_filterBox->setObjectName(QStringLiteral("FilterBox"));
    auto *box = new QHBoxLayout(m_filterBox);
    box->setContentsMargins(4, 2, 4, 2);
    m_filterBoxActive->setObjectName(QStringLiteral("FilterBoxActive"));
    m_filterBoxActive->setToolTip(QStringLiteral("Filter on or off"));
    m_filterBoxClear->setObjectName(QStringLiteral("FilterBoxClear"));
    m_filterBoxClear->setText(QStringLiteral("×"));
    m_filterBoxClear->setToolTip(QStringLiteral("Clear filter"));
    m_filterBoxText->setObjectName(QStringLiteral("FilterBoxText"));
    // a long filter is cut at the box's end, and read whole in its hint
    m_filterBoxText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_filterBoxCustomize->setObjectName(QStringLiteral("FilterBoxCustomize"));
    m_filterBoxCustomize->setText(QStringLiteral("Customize..."));
    m_filterBoxCustomize->setToolTip(QStringLiteral("Filter builder"));
    box->addWidget(m_filterBoxActive);
    box->addWidget(m_filterBoxClear);
    box->addWidget(m_filterBoxText, 1);
    box->addWidget(m_filterBoxCustomize);
    connect(m_filterBoxActive, &QCheckBox::toggled, this, [this](bool on) {
        if (m_model)
            m_model->setFilterActive(on);
    });
    connect(m_filterBoxClear, &QToolButton::clicked, this, [this] {
        if (m_model)
            m_model->clearFilters();
        for (QLineEdit *e : m_filterEditors)
            e->clear();
    });
    connect(m_filterBoxCustomize, &QToolButton::clicked, this, &GridTableView::showFilterBuilder);
    m_filterBox->hide();
}

// The filter cells are children and outlive the members: QWidget's own
// destructor takes the focus from a cell, which then reports its editing
// finished to a view that is gone, so the cells are cut off first.
GridTableView::~GridTableView()
{
    for (QLineEdit *edit : std::as_const(m_filterEditors))
        edit->disconnect(this);
}

void GridTableView::setDataSet(omdata::Query *dataSet)
{
    auto *model = new GridModel(dataSet, this);
    if (m_model)
        m_model->deleteLater();
    m_model = model;
    setModel(model);
    // A rebuild of the rows (a save, a cancel, a new sort, a new search)
    // keeps the groups the user opened open; no rows (a dataset closed to
    // be opened again) keep the groups open before.
    connect(model, &GridModel::modelAboutToBeReset, this, [this] {
        if (m_model->rowCount() == 0)
            return;
        m_openGroups.clear();
        collectOpenGroups({}, {});
    });
    connect(model, &GridModel::modelReset, this, [this] {
        applyColumns();
        reopenGroups({}, {});
        spanGroupRows({});
        updateFilterBox();
        keepCurrentRecordInView();
        // The groups holding the current record open before anyone asks
        // whether it is shown: a rebuild alone never hides it.
        followDataSet(m_model->currentIndex());
        emit dataChangedInView();
    });
    connect(model, &GridModel::layoutApplied, this, [this] { applyColumns(); });
    connect(model, &GridModel::currentChanged, this, &GridTableView::followDataSet);
    connect(model, &GridModel::dataChanged, this, [this] { emit dataChangedInView(); });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &i) { spanGroupRows(i); });
    connect(this, &QTreeView::collapsed, this, &GridTableView::keepCurrentRecordAfterCollapse);
    applyColumns();
    followDataSet(model->currentIndex());
}

// ---- columns ----------------------------------------------------------------

void GridTableView::applyColumns()
{
    if (!m_model)
        return;
    m_syncing = true;
    int sorted = -1;  // the column sorted first carries the header's arrow
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const omdata::GridColumn &col = m_model->column(c);
        setColumnHidden(c, !col.visible);
        const int width = col.width + (c == 0 ? treeIndent() : 0);
        if (header()->sectionSize(c) != width)
            header()->resizeSection(c, width);
        if (header()->visualIndex(c) != c)
            header()->moveSection(header()->visualIndex(c), c);
        if (col.sortIndex >= 0 && (sorted < 0 || col.sortIndex < m_model->column(sorted).sortIndex))
            sorted = c;
    }
    header()->setSortIndicator(sorted, sorted >= 0 ? m_model->column(sorted).sortOrder : Qt::AscendingOrder);
    m_syncing = false;
    setRootIsDecorated(m_model->groupCount() > 0);
    rebuildFilterEditors();
}

// What the tree takes from the first column: one step per group level and one
// for the group rows' expand buttons, in front of the records.
int GridTableView::treeIndent() const
{
    return m_model && m_model->groupCount() > 0 ? (m_model->groupCount() + 1) * indentation() : 0;
}

void GridTableView::spanGroupRows(const QModelIndex &parent)
{
    if (!m_model)
        return;
    for (int r = 0; r < m_model->rowCount(parent); ++r) {
        const QModelIndex i = m_model->index(r, 0, parent);
        if (m_model->isGroupRow(i)) {
            setFirstColumnSpanned(r, parent, true);
            if (isExpanded(i))
                spanGroupRows(i);
        }
    }
}

void GridTableView::collectOpenGroups(const QModelIndex &parent, const QStringList &path)
{
    for (int r = 0; r < m_model->rowCount(parent); ++r) {
        const QModelIndex i = m_model->index(r, 0, parent);
        if (m_model->isGroupRow(i) && isExpanded(i)) {
            const QStringList group = path + QStringList{m_model->groupKey(i)};
            m_openGroups.insert(group);
            collectOpenGroups(i, group);
        }
    }
}

void GridTableView::reopenGroups(const QModelIndex &parent, const QStringList &path)
{
    if (m_openGroups.isEmpty())
        return;
    for (int r = 0; r < m_model->rowCount(parent); ++r) {
        const QModelIndex i = m_model->index(r, 0, parent);
        if (!m_model->isGroupRow(i))
            continue;
        const QStringList group = path + QStringList{m_model->groupKey(i)};
        if (m_openGroups.contains(group)) {
            expand(i);
            reopenGroups(i, group);
        }
    }
}

void GridTableView::headerMenu(const QPoint &pos)
{
    if (!m_model)
        return;
    const int c = header()->logicalIndexAt(pos);
    QMenu menu(this);
    if (c >= 0) {
        const omdata::GridColumn &col = m_model->column(c);
        menu.addAction(QStringLiteral("Sort Ascending"), this, [this, c] { m_model->setSort(c, Qt::AscendingOrder); });
        menu.addAction(QStringLiteral("Sort Descending"), this,
                       [this, c] { m_model->setSort(c, Qt::DescendingOrder); });
        menu.addAction(QStringLiteral("Clear Sorting"), this, [this] { m_model->clearSort(); });
        menu.addSeparator();
        if (col.groupIndex < 0)
            menu.addAction(QStringLiteral("Group By This Field"), this,
                           [this, c] { m_model->setGroupIndex(c, m_model->groupCount()); });
        else
            menu.addAction(QStringLiteral("Remove From Grouping"), this, [this, c] { m_model->setGroupIndex(c, -1); });
        menu.addAction(QStringLiteral("Expand All"), this, &QTreeView::expandAll);
        menu.addAction(QStringLiteral("Collapse All"), this, &GridTableView::collapseAllGroups);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Remove This Column"), this, [this, c] { m_model->setColumnVisible(c, false); });
    }
    QMenu *chooser = menu.addMenu(QStringLiteral("Field Chooser"));
    for (int i = 0; i < m_model->columnCount(); ++i) {
        QAction *a = chooser->addAction(m_model->headerData(i, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(m_model->column(i).visible);
        connect(a, &QAction::toggled, this, [this, i](bool on) { m_model->setColumnVisible(i, on); });
    }
    menu.exec(header()->mapToGlobal(pos));
}

// ---- filter row and filter box ------------------------------------------------

void GridTableView::setFilterRowVisible(bool on)
{
    m_filterRow->setVisible(on);
    if (on)
        rebuildFilterEditors();
    updateGeometries();
}

bool GridTableView::filterRowVisible() const
{
    return !m_filterRow->isHidden();
}

void GridTableView::setFindPanelVisible(bool on)
{
    m_findPanel->setVisible(on);
    if (on) {
        m_findEdit->setFocus();
    } else {
        m_findEdit->clear();
        if (m_model)
            m_model->setFindText(QString());
        setFocus();
    }
    updateGeometries();
}

bool GridTableView::findPanelVisible() const
{
    return !m_findPanel->isHidden();
}

void GridTableView::setFindPrompt(const QString &prompt)
{
    m_findEdit->setPlaceholderText(prompt);
}

void GridTableView::setFilterBoxMode(FilterBoxMode mode)
{
    m_filterBoxMode = mode;
    updateFilterBox();
}

// The filter row keeps its editors while the columns stay the same, and shows
// each column's value in them, except in the one being typed in.
void GridTableView::rebuildFilterEditors()
{
    QStringList columns;
    if (m_model && !m_filterRow->isHidden())
        for (const omdata::GridColumn &col : m_model->columns())
            columns << col.name;
    if (columns != m_filterEditorColumns) {
        dropFilterEditors();
        m_filterEditorColumns = columns;
    }
    for (int c = m_filterEditors.size(); c < columns.size(); ++c) {
        auto *edit = new QLineEdit(m_filterRow);
        edit->setObjectName(QStringLiteral("FilterRowEdit_") + m_model->column(c).name);
        edit->setText(m_model->filterValue(c));
        edit->setClearButtonEnabled(true);
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        // a change applies when the cell is left, not on every key stroke
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, c] {
            if (m_model && c < m_model->columnCount())
                m_model->setFilterValue(c, edit->text());
        });
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit, c](const QPoint &p) {
            // the operators of one value that fit the column, and the cell's own
            QList<FilterOperator> ops;
            for (FilterOperator op : omdata::filterOperatorsFor(m_model->filterValueKind(c)))
                if (omdata::filterOperatorValueCount(op) == 1)
                    ops << op;
            const FilterOperator current = m_model->filterRowOperator(c);
            if (!ops.contains(current))
                ops.prepend(current);
            QMenu menu(this);
            for (FilterOperator op : ops) {
                QString caption = omdata::filterOperatorCaption(op);
                caption[0] = caption[0].toUpper();
                QAction *a = menu.addAction(caption, this, [this, c, op] { m_model->setFilterOperator(c, op); });
                a->setCheckable(true);
                a->setChecked(current == op);
            }
            menu.exec(edit->mapToGlobal(p));
        });
        m_filterEditors << edit;
    }
    for (int c = 0; c < m_filterEditors.size(); ++c) {
        QLineEdit *edit = m_filterEditors[c];
        const QString value = m_model->filterValue(c);
        if (!edit->hasFocus() && edit->text() != value)
            edit->setText(value);
        // conditions the cell cannot show are named in it while it is empty
        const QString hint = m_model->filterRowHint(c);
        edit->setPlaceholderText(hint);
        edit->setToolTip(hint);
    }
    placeFilterEditors();
}

// Leaving a cell applies its value, which rebuilds the rows and maybe the
// editors: an editor can be the one whose signal brought us here, so each goes
// once control is back in the event loop, and none reports anything more.
void GridTableView::dropFilterEditors()
{
    for (QLineEdit *edit : std::as_const(m_filterEditors)) {
        edit->disconnect(this);
        edit->hide();
        edit->deleteLater();
    }
    m_filterEditors.clear();
    m_filterEditorColumns.clear();
}

void GridTableView::placeFilterEditors()
{
    if (m_filterRow->isHidden())
        return;
    const int h = m_filterRow->height();
    for (int c = 0; c < m_filterEditors.size(); ++c) {
        QLineEdit *e = m_filterEditors[c];
        e->setVisible(!isColumnHidden(c));
        e->setGeometry(header()->sectionViewportPosition(c), 0, header()->sectionSize(c), h);
    }
}

void GridTableView::setFilterBoxPosition(FilterBoxPosition position)
{
    m_filterBoxPosition = position;
    updateGeometries();
}

void GridTableView::showFilterBuilder()
{
    if (!m_model)
        return;
    FilterBuilderDialog builder(m_model, this);
    // new conditions name the focused column, or else the first one shown
    int column = currentIndex().isValid() ? currentIndex().column() : m_focusColumn;
    for (int v = 0; isColumnHidden(column) && v < header()->count(); ++v)
        column = header()->logicalIndex(v);
    builder.setDefaultColumn(column);
    builder.exec();
}

void GridTableView::updateFilterBox()
{
    const bool any = m_model && m_model->hasFilter();
    const QString text = any ? m_model->filterText() : QStringLiteral("<No filter>");
    m_filterBoxText->setText(text);
    m_filterBoxText->setToolTip(any ? text : QString());
    {
        const QSignalBlocker block(m_filterBoxActive);
        m_filterBoxActive->setChecked(any && m_model->filterActive());
    }
    m_filterBoxActive->setEnabled(any);
    m_filterBoxClear->setEnabled(any);
    m_filterBoxText->setEnabled(any && m_model->filterActive());  // a filter switched off reads greyed
    const bool show =
        m_filterBoxMode == FilterBoxMode::Always || (m_filterBoxMode == FilterBoxMode::NonEmpty && any);
    m_filterBox->setVisible(show);
    updateGeometries();
}

void GridTableView::updateGeometries()
{
    QTreeView::updateGeometries();
    const int ph = m_findPanel->isHidden() ? 0 : m_findPanel->sizeHint().height();
    const int hh = header()->isHidden() ? 0 : header()->sizeHint().height();
    const int fh = m_filterRow->isHidden() ? 0 : m_filterRow->sizeHint().expandedTo(QLineEdit().sizeHint()).height();
    const int bh = m_filterBox->isHidden() ? 0 : m_filterBox->sizeHint().height();
    if (ph == 0 && fh == 0 && bh == 0)
        return;
    const bool boxOnTop = m_filterBoxPosition == FilterBoxPosition::Top;
    const int th = boxOnTop ? bh : 0;
    setViewportMargins(0, th + ph + hh + fh, 0, boxOnTop ? 0 : bh);
    const QRect vg = viewport()->geometry();
    if (bh && boxOnTop)
        m_filterBox->setGeometry(vg.left(), vg.top() - th - ph - hh - fh, vg.width(), bh);
    if (ph)
        m_findPanel->setGeometry(vg.left(), vg.top() - ph - hh - fh, vg.width(), ph);
    if (hh)
        header()->setGeometry(vg.left(), vg.top() - hh - fh, vg.width(), hh);
    if (fh) {
        m_filterRow->setGeometry(vg.left(), vg.top() - fh, vg.width(), fh);
        placeFilterEditors();
    }
    if (bh && !boxOnTop)
        m_filterBox->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), bh);  // the scroll bar lies below the margin
}

void GridTableView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    if (dx)
        placeFilterEditors();
}

// ---- group rows -----------------------------------------------------------------

// A group row is drawn across the visible width: its caption stays in sight
// when the columns are scrolled sideways or the first column is hidden.
void GridTableView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_model || !m_model->isGroupRow(index)) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    int level = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ++level;
    const QRect row = option.rect;
    const QRect branches(header()->sectionViewportPosition(0), row.y(), (level + 1) * indentation(), row.height());
    QStyleOptionViewItem opt = option;
    opt.showDecorationSelected = true;
    opt.state.setFlag(QStyle::State_Selected, selectionModel()->isSelected(index));
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, painter, this);
    drawBranches(painter, branches, index);
    const int left = std::max(branches.right() + 1, row.left());
    opt.rect = QRect(left, row.y(), row.right() - left + 1, row.height());
    opt.state.setFlag(QStyle::State_HasFocus,
                      hasFocus() && currentIndex().siblingAtColumn(0) == index.siblingAtColumn(0));
    m_groupRowDelegate->paint(painter, opt, index);
}

QAbstractItemDelegate *GridTableView::itemDelegateForIndex(const QModelIndex &index) const
{
    return m_model && m_model->isGroupRow(index) ? m_groupRowDelegate : QTreeView::itemDelegateForIndex(index);
}

// ---- the dataset's current row ------------------------------------------------

void GridTableView::followDataSet(const QModelIndex &index)
{
    if (m_syncing || !index.isValid())
        return;
    m_syncing = true;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        expand(p);
    // Only the row follows the dataset: the focused column and the
    // horizontal position stay where the user left them.
    const QModelIndex sibling = index.siblingAtColumn(m_focusColumn);
    const QModelIndex target = sibling.isValid() && !isColumnHidden(m_focusColumn) ? sibling : index;
    const int x = horizontalScrollBar()->value();
    setCurrentIndex(target);
    scrollTo(target);
    horizontalScrollBar()->setValue(x);
    m_syncing = false;
    emit dataChangedInView();
}

void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    if (current.isValid())
        m_focusColumn = current.column();
    if (m_syncing || !m_model || !current.isValid())
        return;
    // A focused group row stands for its first record: the dataset moves
    // there, so that the counter, the detail page and every command name one
    // request, while the focus stays on the group row.
    const bool group = m_model->isGroupRow(current);
    m_syncing = group;
    const bool moved = m_model->makeCurrent(recordOf(current));
    m_syncing = false;
    if (!moved) {
        // the dataset stayed where it was (a refused post): so does the focus
        const QModelIndex back = m_model->currentIndex();
        if (back.isValid())
            QMetaObject::invokeMethod(
                this, [this, back] { followDataSet(back); }, Qt::QueuedConnection);
    } else if (!group || !currentIndex().isValid()) {
        // a record opens the groups that hold it; a group row whose records
        // were rebuilt by the post on the way gives the focus to its record
        followDataSet(m_model->currentIndex());
    }
    emit dataChangedInView();
}

// A row the view leaves out is no current record for its users: every
// command would act on a request no one sees.
bool GridTableView::currentRecordShown() const
{
    const QModelIndex current = m_model ? m_model->currentIndex() : QModelIndex();
    if (!current.isValid())
        return false;
    if (focusedRowIsGroup() && focusedRecord() == current.siblingAtColumn(0))
        return true;
    for (QModelIndex p = current.parent(); p.isValid(); p = p.parent())
        if (!isExpanded(p))
            return false;
    return true;
}

// The first record in the view's order: of all rows, or of those shown (a
// collapsed group's records are not).
QModelIndex GridTableView::firstRecord(bool shownOnly) const
{
    if (!m_model)
        return {};
    QModelIndex row = m_model->index(0, 0);
    if (!shownOnly)
        return recordOf(row);
    while (m_model->isGroupRow(row))
        row = indexBelow(row);
    return row;
}

QModelIndex GridTableView::recordOf(const QModelIndex &row) const
{
    QModelIndex record = row.siblingAtColumn(0);
    while (m_model && m_model->isGroupRow(record))
        record = m_model->index(0, 0, record);
    return record;
}

QModelIndex GridTableView::focusedRecord() const
{
    return recordOf(currentIndex());
}

void GridTableView::keepCurrentRecordInView()
{
    omdata::Query *dataSet = m_model ? m_model->dataSet() : nullptr;
    // A row being entered or changed stays current until it is saved or
    // given up: moving away would save it unasked.
    if (!dataSet || !dataSet->active() || dataSet->isEditing() || m_model->currentIndex().isValid())
        return;
    const QModelIndex first = firstRecord(false);
    if (first.isValid())
        m_model->makeCurrent(first);
}

void GridTableView::collapseAllGroups()
{
    collapseAll();  // reports no single collapse
    keepCurrentRecordAfterCollapse();
}

void GridTableView::keepCurrentRecordAfterCollapse()
{
    omdata::Query *dataSet = m_model ? m_model->dataSet() : nullptr;
    if (!dataSet || dataSet->isEditing() || currentRecordShown())
        return;
    const QModelIndex first = firstRecord(true);
    if (first.isValid() && m_model->makeCurrent(first))
        return;
    // No record is shown: the focus rests on the group row that holds the
    // current row, whose opening (the detail page does) shows its records.
    QModelIndex holder = m_model->currentIndex().siblingAtColumn(0);
    for (QModelIndex p = holder.parent(); p.isValid(); p = p.parent())
        if (!isExpanded(p))
            holder = p;
    if (holder.isValid() && holder != currentIndex().siblingAtColumn(0))
        setCurrentIndex(holder);
    emit dataChangedInView();
}

// ---- counters and group rows ----------------------------------------------------

int GridTableView::focusedRecordIndex() const
{
    return m_model ? m_model->recordPosition(currentIndex()) : -1;
}

int GridTableView::filteredRecordCount() const
{
    return m_model ? m_model->recordCount() : 0;
}

bool GridTableView::focusedRowIsGroup() const
{
    return m_model && m_model->isGroupRow(currentIndex());
}

bool GridTableView::expandFocusedGroupRow()
{
    if (!focusedRowIsGroup())
        return true;
    const QModelIndex group = currentIndex().siblingAtColumn(0);
    expand(group);
    const QModelIndex below = indexBelow(group);
    if (below.isValid())
        setCurrentIndex(below);
    return true;
}

QString GridTableView::storeLayoutToText() const
{
    return m_model ? m_model->storeLayoutToText() : QString();
}

bool GridTableView::restoreLayoutFromText(const QString &text)
{
    return m_model && m_model->restoreLayoutFromText(text);
}

}  // namespace omgrid

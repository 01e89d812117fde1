/*
 * Presents the rows of a dataset as a Qt item model, filtered, sorted and nested in groups.
 * Changes to the filter, the sorting, the grouping or the dataset's set of rows go through
 * reshape(), which wraps the change in a model reset and calls rebuild() to make a new tree of
 * nodes. An index carries a pointer to the node that holds its row, so the row functions work from
 * that node, and m_where leads back from a dataset row to its place. Cell values are not kept:
 * data() reads them from the dataset. Edits go to the dataset as well, and its signals bring the
 * result back.
 */
#include "platform/data/omGridModel.h"

#include "platform/data/omFilterText.h"
#include "platform/data/omSortKeys.h"

#include <QLoggingCategory>

#include <algorithm>
#include <map>

// Cancelled steps are notices, shown when the category's debug output is on.
Q_LOGGING_CATEGORY(lcGridModel, "om.data.grid", QtInfoMsg)

namespace omdata {

// A group with sub-groups has no rows of its own and the other way round; the root, without a
// parent, is not shown itself. The address of a node is stored in model indexes, so replacing the
// tree calls for a model reset.
struct GridModel::Node {
    const Node *parent = nullptr;
    int rowInParent = 0;
    int groupColumn = -1;  // grid column this group level shows
    int records = 0;
    int firstRow = -1;                          // a dataset row of the group, for its text
    QString key;                                // of a group: its column and value, as groupKey gives them
    std::vector<std::unique_ptr<Node>> groups;  // sub-groups, or
    std::vector<int> rows;                      // dataset rows at the deepest level
};

GridModel::GridModel(Query *dataSet, QObject *parent)
    : QAbstractItemModel(parent), m_dataSet(dataSet), m_root(std::make_unique<Node>())
{
    auto reset = [this] { reshape([] {}); };
    connect(dataSet, &Query::dataReset, this, reset);
    connect(dataSet, &Query::rowInserted, this, reset);
    connect(dataSet, &Query::rowRemoved, this, reset);
    connect(dataSet, &Query::currentRowChanged, this, [this] {
        // Queued, so that the rebuild waits until the dataset has finished its move and the other
        // receivers of this signal have run.
        if (m_keptRow >= 0 && m_dataSet->currentRow() != m_keptRow)
            QMetaObject::invokeMethod(this, &GridModel::dropKeptRow, Qt::QueuedConnection);
        emit currentChanged(currentIndex());
    });
    connect(dataSet, &Query::rowValuesChanged, this, [this](int row) {
        // A row posted (or given back its stored values) takes its place by
        // the sorting and grouping like every other row. One the filters or
        // the find text now leave out stays listed while it is current: the
        // dataset stays on the row just stored, for the steps that follow the
        // save and for whoever stored it, until it moves to another row.
        if (!m_dataSet->isEditing() && ordersRows()) {
            // Set inside the change, because reshape() clears m_keptRow before it runs.
            reshape([this, row] { m_keptRow = row == m_dataSet->currentRow() ? row : -1; });
            return;
        }
        // While the row is being edited, or when the list follows the dataset as it is, the row
        // keeps its place and a repaint will do. A row that is filtered out has no index.
        const QModelIndex first = indexForDataSetRow(row, 0);
        if (first.isValid())
            emit dataChanged(first, first.siblingAtColumn(columnCount() - 1));
    });
    rebuild();
}

GridModel::~GridModel() = default;

// Every change of columns, sorting, grouping or filtering rebuilds the rows
// and tells the views where the dataset's current row went.
void GridModel::reshape(const std::function<void()> &change, Rows rows)
{
    // The reset opens before the change, since views may not ask for rows while columns and tree
    // disagree. The kept row lasts for one arrangement; a caller who wants to keep one sets it in
    // change.
    beginResetModel();
    m_keptRow = -1;
    change();
    if (rows == Rows::Rebuilt)
        rebuild();
    else
        resolveFields();
    endResetModel();
    emit currentChanged(currentIndex());
}

// ---- columns ----------------------------------------------------------------

int GridModel::addColumn(const GridColumn &column)
{
    // A column that neither groups, sorts nor filters, added while nothing
    // is searched for, leaves every row where it is.
    const std::function<bool(const FilterNode &)> named = [&](const FilterNode &n) {
        return n.column == column.name || std::any_of(n.children.begin(), n.children.end(), named);
    };
    // The filter can name a column that is not there yet. Such a condition is left out by the
    // matcher until now, so adding the column makes it count and the rows must be built again.
    const bool rowsStay = column.groupIndex < 0 && column.sortIndex < 0 && !named(m_filter) && m_findText.isEmpty();
    reshape([&] { m_columns << column; }, rowsStay ? Rows::Kept : Rows::Rebuilt);
    return int(m_columns.size()) - 1;
}

void GridModel::createDefaultColumns(const QString &namePrefix)
{
    reshape([&] {
        m_columns.clear();
        m_filter = {};
        for (const QString &f : m_dataSet->fieldNames()) {
            GridColumn c;
            c.name = namePrefix + f;
            c.fieldName = f;
            c.visible = m_dataSet->fieldByName(f).visible();
            m_columns << c;
        }
    });
}

void GridModel::clearColumns()
{
    reshape([&] {
        m_columns.clear();
        m_filter = {};
    });
}

int GridModel::findColumn(const QString &nameOrField) const
{
    // Two passes, so that an exact name later in the list wins over a field name earlier in it.
    // Names are compared with case, fields without.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == nameOrField)
            return i;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].fieldName.compare(nameOrField, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void GridModel::setColumnWidth(int c, int width)
{
    m_columns[c].width = width;
}

void GridModel::setColumnVisible(int c, bool on)
{
    m_columns[c].visible = on;
    emit layoutApplied();
}

void GridModel::setColumnCaption(int c, const QString &caption)
{
    m_columns[c].caption = caption;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

void GridModel::moveColumn(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_columns.size() || to >= m_columns.size())
        return;
    reshape([&] { m_columns.move(from, to); });
    emit layoutApplied();
}

// ---- sorting, grouping, filter row ----------------------------------------

void GridModel::setSort(int c, Qt::SortOrder order, bool keepOthers)
{
    // With keepOthers a newly sorted column goes behind the present ones: with indexes 0 and 1
    // taken, next becomes 2. One that is sorted already keeps its index and changes just its
    // order. Without keepOthers the others drop to -1 and this column gets 0.
    reshape([&] {
        int next = 0;
        for (GridColumn &col : m_columns) {
            if (!keepOthers && &col != &m_columns[c])
                col.sortIndex = -1;
            if (col.sortIndex >= 0 && &col != &m_columns[c])
                next = std::max(next, col.sortIndex + 1);
        }
        if (m_columns[c].sortIndex < 0 || !keepOthers)
            m_columns[c].sortIndex = keepOthers ? next : 0;
        m_columns[c].sortOrder = order;
    });
}

void GridModel::clearSort()
{
    reshape([&] {
        for (GridColumn &col : m_columns)
            col.sortIndex = -1;
    });
}

void GridModel::setGroupIndex(int c, int groupIndex)
{
    // Levels are numbered afresh without gaps. With A at 0 and B at 1, moving C to 0 gives C, A, B
    // as 0, 1, 2; taking A out with -1 leaves B at 0.
    reshape([&] {
        QList<int> order;  // grouped columns by level, the changed one moved to its new level
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].groupIndex >= 0 && i != c)
                order << i;
        std::sort(order.begin(), order.end(),
                  [this](int a, int b) { return m_columns[a].groupIndex < m_columns[b].groupIndex; });
        if (groupIndex >= 0)
            order.insert(std::min<qsizetype>(groupIndex, order.size()), c);
        m_columns[c].groupIndex = -1;
        for (int level = 0; level < order.size(); ++level)
            m_columns[order[level]].groupIndex = level;
    });
    emit layoutApplied();
}

int GridModel::groupCount() const
{
    return int(
        std::count_if(m_columns.begin(), m_columns.end(), [](const GridColumn &c) { return c.groupIndex >= 0; }));
}

// ---- the filter ----------------------------------------------------------------

void GridModel::changeFilter(const std::function<void()> &change)
{
    reshape([&] {
        change();
        // An edited filter is switched on, even if it was off before, so the change can be seen in
        // the rows.
        m_filterActive = true;
    });
}

void GridModel::setFilter(const FilterNode &root)
{
    // The root is kept a group, because the filter row looks for its conditions among the root's
    // children. A lone condition passed in leaves the filter empty.
    changeFilter([&] { m_filter = root.isGroup() ? root : FilterNode{}; });
}

void GridModel::clearFilters()
{
    changeFilter([&] { m_filter = {}; });
}

bool GridModel::hasFilter() const
{
    return m_filter.hasConditions();
}

bool GridModel::filtering() const
{
    return m_filterActive && hasFilter();
}

void GridModel::setFilterActive(bool on)
{
    if (m_filterActive != on)
        reshape([&] { m_filterActive = on; });
}

QString GridModel::filterText() const
{
    return omdata::filterText(m_filter, [this](const QString &name) {
        const int c = findColumn(name);
        return c < 0 ? name : headerData(c, Qt::Horizontal).toString();
    });
}

FilterValueKind GridModel::filterValueKind(int c) const
{
    const GridColumn &col = m_columns.at(c);
    // The way a column is shown goes before its field's type: a check box on a numeric field still
    // compares Y and N.
    if (col.kind == ColumnKind::CheckBox)
        return FilterValueKind::Check;
    if (col.kind == ColumnKind::Image)
        return FilterValueKind::Choice;
    const Field *f = m_dataSet ? m_dataSet->findField(col.fieldName) : nullptr;
    switch (f ? f->dataType() : FieldType::Unknown) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float: return FilterValueKind::Number;
    case FieldType::DateTime: return FilterValueKind::Date;
    default: return FilterValueKind::Text;
    }
}

QList<int> GridModel::topConditions(int c) const
{
    QList<int> at;
    // Under AND a condition directly below the root binds each row, so a filter row cell can stand
    // for it. Under OR, or a negated group, it would not mean the same, and no position is given.
    if (m_filter.groupOperator != FilterGroupOperator::And)
        return at;
    for (int i = 0; i < int(m_filter.children.size()); ++i)
        if (m_filter.children[i].column == m_columns.at(c).name)
            at << i;
    return at;
}

QString GridModel::filterValue(int c) const
{
    const QList<int> at = topConditions(c);
    // A cell can show one value. Two conditions on the column, or one that takes none or several
    // values, give an empty text and are told by filterRowHint().
    if (at.size() != 1)
        return {};
    const FilterNode &n = m_filter.children[at.first()];
    return filterOperatorValueCount(n.op) == 1 ? n.values.value(0) : QString();
}

FilterOperator GridModel::filterRowOperator(int c) const
{
    const QList<int> at = topConditions(c);
    if (at.size() == 1 && filterOperatorValueCount(m_filter.children[at.first()].op) == 1)
        return m_filter.children[at.first()].op;
    return m_columns.at(c).filterOperator;
}

QString GridModel::filterRowHint(int c) const
{
    const QList<int> at = topConditions(c);
    if (at.isEmpty() || !filterValue(c).isEmpty())
        return {};
    QStringList parts;
    for (int i : at)
        parts << conditionPredicate(m_filter.children[i]);
    return parts.join(QStringLiteral(" and "));
}

void GridModel::setFilterValue(int c, const QString &value)
{
    // This also guards conditions the cell cannot show: they read as empty, so an empty value
    // coming back from the cell leaves them in place.
    if (value == filterValue(c))
        return;
    // Read before the change, which erases the condition the operator may come from.
    const FilterOperator op = filterRowOperator(c);
    changeFilter([&] {
        // A filter whose top group does not join by AND goes whole into one
        // that does, beside the cell's condition.
        if (m_filter.groupOperator != FilterGroupOperator::And) {
            FilterNode top;
            if (m_filter.hasConditions())
                top.children.push_back(std::move(m_filter));
            m_filter = std::move(top);
        }
        const QList<int> at = topConditions(c);
        // From the back, so that erasing one child does not shift the positions still to be used.
        for (auto i = at.crbegin(); i != at.crend(); ++i)
            m_filter.children.erase(m_filter.children.begin() + *i);
        if (!value.isEmpty())
            m_filter.children.push_back(FilterNode::condition(m_columns[c].name, op, {value}));
    });
}

void GridModel::setFilterOperator(int c, FilterOperator op)
{
    changeFilter([&] {
        // The column remembers the operator for the next value typed, as filterRowOperator() falls
        // back to it when there is no condition.
        m_columns[c].filterOperator = op;
        const QList<int> at = topConditions(c);
        if (at.size() == 1 && filterOperatorValueCount(m_filter.children[at.first()].op) == 1)
            m_filter.children[at.first()].op = op;
    });
}

// The dataset has left the row kept after its save: it goes where the
// filters put it.
void GridModel::dropKeptRow()
{
    // Asked again because the call was queued: a rebuild may have cleared the row, or the dataset
    // may have come back to it. The empty reshape clears m_keptRow and tests the row like the
    // others.
    if (m_keptRow >= 0 && m_dataSet && m_dataSet->currentRow() != m_keptRow)
        reshape([] {});
}

bool GridModel::ordersRows() const
{
    // False means that the list shows all rows in the dataset's own order, so a changed value
    // cannot move one.
    return filtering() || !m_findText.isEmpty() ||
           std::any_of(m_columns.begin(), m_columns.end(),
                       [](const GridColumn &c) { return c.sortIndex >= 0 || c.groupIndex >= 0; });
}

void GridModel::setFilterCaseInsensitive(bool on)
{
    reshape([&] { m_filterCaseInsensitive = on; });
}

void GridModel::setFindText(const QString &text)
{
    if (m_findText != text)
        reshape([&] { m_findText = text; });
}

QString GridModel::storeLayoutToText() const
{
    return layoutToText(m_columns);
}

bool GridModel::restoreLayoutFromText(const QString &text)
{
    QList<GridColumn> columns = m_columns;
    if (!applyLayoutText(text, columns))
        return false;
    reshape([&] { m_columns = columns; });
    emit layoutApplied();
    return true;
}

// ---- building the rows ------------------------------------------------------

void GridModel::resolveFields()
{
    // Holds one entry per column in the same order, -1 where there is no field. Whatever adds,
    // moves or removes columns must come through here before cells are read.
    m_fieldIndex.clear();
    for (const GridColumn &c : m_columns) {
        Field *f = m_dataSet && m_dataSet->active() ? m_dataSet->findField(c.fieldName) : nullptr;
        m_fieldIndex << (f ? f->index() : -1);
    }
}

QString GridModel::cellText(int row, int c) const
{
    const int field = m_fieldIndex.value(c, -1);
    return field < 0 ? QString() : m_dataSet->rowText(row, field);
}

bool GridModel::passesFilterRow(int row) const
{
    if (!m_findText.isEmpty()) {
        bool found = false;
        // Searches what the user can see: hidden columns are left out. One hit is enough, and the
        // filter must then hold as well.
        for (int c = 0; c < m_columns.size() && !found; ++c)
            found = m_columns[c].visible && cellText(row, c).contains(m_findText, Qt::CaseInsensitive);
        if (!found)
            return false;
    }
    if (!m_matcher)
        return true;
    return m_matcher->matches({[&](int c) {
                                   const int field = m_fieldIndex.value(c, -1);
                                   return field < 0 ? QVariant() : m_dataSet->rowValue(row, field);
                               },
                               [&](int c) { return cellText(row, c); }});
}

void GridModel::rebuild()
{
    // First, because the filter, the sort keys and the group texts below all read m_fieldIndex.
    resolveFields();
    m_root = std::make_unique<Node>();
    m_where.clear();
    m_records = 0;
    if (!m_dataSet || !m_dataSet->active())
        return;
    const int total = m_dataSet->recordCount();
    std::vector<int> rows;
    rows.reserve(total);
    m_matcher.reset();
    if (filtering())
        m_matcher = std::make_unique<FilterMatcher>(
            m_filter,
            FilterMatcher::Columns{[this](const QString &name) { return findColumn(name); },
                                   [this](int c) { return filterValueKind(c); }},
            m_filterCaseInsensitive);
    const bool filtered = filtering() || !m_findText.isEmpty();
    // A new row can fail the filter while its fields are still empty, and would vanish under the
    // user's hands.
    const int inserting = m_dataSet->state() == DataSetState::Insert ? m_dataSet->currentRow() : -1;
    for (int r = 0; r < total; ++r)
        if (!filtered || r == inserting || r == m_keptRow || passesFilterRow(r))
            rows.push_back(r);
    m_records = int(rows.size());

    // group columns first (by level), then sort columns (by index)
    QList<int> groupCols, sortCols;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].groupIndex >= 0)
            groupCols << c;
        if (m_columns[c].sortIndex >= 0)
            sortCols << c;
    }
    std::sort(groupCols.begin(), groupCols.end(),
              [this](int a, int b) { return m_columns[a].groupIndex < m_columns[b].groupIndex; });
    std::sort(sortCols.begin(), sortCols.end(),
              [this](int a, int b) { return m_columns[a].sortIndex < m_columns[b].sortIndex; });
    // Group keys stand first so that key k is also group level k, which fill relies on when it
    // compares by level. A column that both groups and sorts appears once, at its group place.
    QList<int> keys = groupCols;
    for (int c : sortCols)
        if (!keys.contains(c))
            keys << c;
    QList<int> keyFields;
    for (int c : keys)
        keyFields << m_fieldIndex[c];
    const SortKeys sortKeys(*m_dataSet, rows, keyFields);
    if (!keys.isEmpty()) {
        // A column that just groups runs ascending whatever its sortOrder says; the order counts
        // once it has a sortIndex.
        const auto before = [&](int a, int b) {
            for (int k = 0; k < keys.size(); ++k) {
                const int r = sortKeys.compare(k, a, b);
                if (r != 0)
                    return m_columns[keys[k]].sortIndex >= 0 && m_columns[keys[k]].sortOrder == Qt::DescendingOrder
                               ? r > 0
                               : r < 0;
            }
            return false;
        };
        // Rows the query already returned in this order keep it unsorted.
        if (!std::is_sorted(rows.begin(), rows.end(), before))
            std::stable_sort(rows.begin(), rows.end(), before);
    }

    // Rows left out keep the null node, by which indexForDataSetRow() knows them.
    m_where.assign(total, {nullptr, -1});
    // Cuts the sorted rows from begin to end into groups for this level and goes one level down in
    // each. The rows x, x, y make a group x with 2 records and a group y with 1.
    std::function<void(Node *, std::vector<int>::const_iterator, std::vector<int>::const_iterator, int)> fill =
        [&](Node *node, auto begin, auto end, int level) {
            node->records = int(end - begin);
            node->firstRow = begin == end ? -1 : *begin;
            if (level >= groupCols.size()) {
                node->rows.assign(begin, end);
                for (int i = 0; i < int(node->rows.size()); ++i)
                    m_where[node->rows[i]] = {node, i};
                return;
            }
            const int c = groupCols[level];
            auto it = begin;
            while (it != end) {
                auto stop = it;
                // Equal values stand side by side after the sorting, so one scan finds the whole
                // group.
                while (stop != end && sortKeys.compare(level, *stop, *it) == 0)
                    ++stop;
                auto group = std::make_unique<Node>();
                group->parent = node;
                group->rowInParent = int(node->groups.size());
                group->groupColumn = c;
                // kept with the group: the dataset's rows may change before the next rebuild
                group->key = m_columns[c].name + u'\n' +
                             (m_fieldIndex[c] >= 0 ? m_dataSet->rowText(*it, m_fieldIndex[c]).toCaseFolded() : QString());
                // The children store the group's address, which stays the same when the unique_ptr
                // moves into the list.
                fill(group.get(), it, stop, level + 1);
                node->groups.push_back(std::move(group));
                it = stop;
            }
        };
    fill(m_root.get(), rows.cbegin(), rows.cend(), 0);
}

// ---- rows -------------------------------------------------------------------

int GridModel::recordCount() const
{
    return m_records;
}

// The index points to the node holding the row, so the row's own group is looked up in it. An
// invalid index means the root, and a record row gives null because its holder has no groups.
GridModel::Node *GridModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root.get();
    auto *parent = static_cast<const Node *>(index.internalPointer());
    if (!parent || index.row() >= int(parent->groups.size()))
        return nullptr;
    return parent->groups[index.row()].get();
}

bool GridModel::isGroupRow(const QModelIndex &index) const
{
    return index.isValid() && nodeOf(index) != nullptr;
}

QString GridModel::groupKey(const QModelIndex &groupRow) const
{
    // The key names this level alone: the same value under two different parents gives the same
    // key.
    const Node *group = groupRow.isValid() ? nodeOf(groupRow) : nullptr;
    return group ? group->key : QString();
}

int GridModel::dataSetRow(const QModelIndex &index) const
{
    if (!index.isValid())
        return -1;
    auto *parent = static_cast<const Node *>(index.internalPointer());
    if (!parent || !parent->groups.empty() || index.row() >= int(parent->rows.size()))
        return -1;
    return parent->rows[index.row()];
}

int GridModel::recordPosition(const QModelIndex &index) const
{
    const int row = dataSetRow(index);
    if (row < 0)
        return -1;
    // records before this one: earlier siblings plus the records of earlier groups up the tree
    auto *node = static_cast<const Node *>(index.internalPointer());
    // Counted from 0, group rows left out: behind a group of 3 records, the second record of the
    // next group has 1 + 3 = 4.
    int position = index.row();
    for (const Node *n = node; n->parent; n = n->parent)
        for (int i = 0; i < n->rowInParent; ++i)
            position += n->parent->groups[i]->records;
    return position;
}

QModelIndex GridModel::indexForDataSetRow(int row, int column) const
{
    if (row < 0 || row >= int(m_where.size()) || !m_where[row].first || column < 0 || column >= columnCount())
        return {};
    return createIndex(m_where[row].second, column, const_cast<Node *>(m_where[row].first));
}

QModelIndex GridModel::currentIndex() const
{
    return m_dataSet ? indexForDataSetRow(m_dataSet->currentRow()) : QModelIndex();
}

bool GridModel::makeCurrent(const QModelIndex &index)
{
    const int row = dataSetRow(index);
    if (row < 0 || !m_dataSet)
        return false;
    if (row == m_dataSet->currentRow())
        return true;
    try {
        // setRecNo() counts from 1, the rows here from 0.
        m_dataSet->setRecNo(row + 1);
    } catch (const Abort &) {
        qCDebug(lcGridModel) << "A handler of the dataset cancelled the move to row" << row;
    } catch (const std::exception &e) {  // the views call in from the event loop: nothing may escape
        emit editFailed(QString::fromUtf8(e.what()));
    }
    // The dataset has the last word: after a cancelled or failed move the row is compared, not
    // assumed.
    return m_dataSet->currentRow() == row;
}

QModelIndex GridModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    if (!node || row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent))
        return {};
    return createIndex(row, column, const_cast<Node *>(node));
}

QModelIndex GridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    // This is the node that holds the child, hence the parent row itself. Its own index is made
    // from the node one level up; rows directly in the root have no parent.
    auto *node = static_cast<const Node *>(child.internalPointer());
    if (!node || !node->parent)
        return {};
    return createIndex(node->rowInParent, 0, const_cast<Node *>(node->parent));
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    const Node *node = nodeOf(parent);
    if (!node)
        return 0;
    return node->groups.empty() ? int(node->rows.size()) : int(node->groups.size());
}

int GridModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataSet)
        return {};
    if (const Node *group = nodeOf(index)) {
        // A group row has one text, in its first column, such as Status : Drafts (4).
        if (role != Qt::DisplayRole || index.column() != 0)
            return {};
        const QVariant caption = headerData(group->groupColumn, Qt::Horizontal);
        const int f = m_fieldIndex[group->groupColumn];
        const QString value = f >= 0 && group->firstRow >= 0 ? m_dataSet->rowText(group->firstRow, f) : QString();
        return QStringLiteral("%1 : %2 (%3)").arg(caption.toString(), value).arg(group->records);
    }
    const int row = dataSetRow(index);
    const int f = m_fieldIndex.value(index.column(), -1);
    if (row < 0 || f < 0)
        return {};
    const GridColumn &col = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole: return col.kind == ColumnKind::Text ? QVariant(m_dataSet->rowText(row, f)) : QVariant();
    case Qt::EditRole: return m_dataSet->rowValue(row, f);
    case Qt::CheckStateRole:
        if (col.kind != ColumnKind::CheckBox)
            return {};
        return m_dataSet->rowValue(row, f).toString() == u"Y" ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        if (col.kind != ColumnKind::Image)
            return {};
        return col.images.value(m_dataSet->rowValue(row, f).toString());
    case Qt::ToolTipRole: return col.kind == ColumnKind::Image ? QVariant(m_dataSet->rowText(row, f)) : QVariant();
    default: return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int f = m_fieldIndex.value(index.column(), -1);
    // The flags already weigh the read-only settings, so asking them keeps a programmatic call to
    // the same limits as the views.
    if (f < 0 || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    QVariant stored = value;
    if (role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N");
    else if (role != Qt::EditRole)
        return false;
    try {
        // The row must be current before edit(), which acts on the dataset's current row. The
        // value is set but not posted here.
        if (!makeCurrent(index) || !m_dataSet->edit())
            return false;
        return m_dataSet->field(f).setValue(stored);
    } catch (const Abort &) {
        return false;
    } catch (const std::exception &e) {
        emit editFailed(QString::fromUtf8(e.what()));
        return false;
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isGroupRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int field = m_fieldIndex.value(index.column(), -1);
    const GridColumn &col = m_columns[index.column()];
    const bool writable = field >= 0 && !col.readOnly && !m_dataSet->readOnly() && !m_dataSet->field(field).readOnly();
    // A check box gets no editable flag, so clicking toggles it and no text editor opens.
    if (writable)
        f |= col.kind == ColumnKind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    const GridColumn &col = m_columns[section];
    if (role == Qt::DisplayRole) {
        if (!col.caption.isEmpty())
            return col.caption;
        // Without a caption the field's own label serves, and the bare field name while the
        // dataset is closed or lacks the field.
        Field *f = m_dataSet && m_dataSet->active() ? m_dataSet->findField(col.fieldName) : nullptr;
        return f ? f->displayLabel() : col.fieldName;
    }
    if (role == Qt::InitialSortOrderRole)
        return col.sortOrder;
    return {};
}

}  // namespace omdata

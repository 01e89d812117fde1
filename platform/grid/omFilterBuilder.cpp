/*
 * Edits a copy of a grid's filter tree and hands it to the model once every value has passed its
 * check. The tree widget only mirrors m_filter: each item carries the path of its node, and the
 * rows' handlers look the node up by that path rather than hold a pointer to it. A change of shape
 * is written to the node first, then rebuild makes all rows anew and selects a path. Since a path
 * means something only for the rows it was made with, m_generation silences the widgets of earlier
 * rows. apply works on a second copy, so m_filter and the grid change together or not at all.
 */
#include "platform/grid/omFilterBuilder.h"

#include "platform/data/omGridModel.h"
#include "platform/grid/omFilterValueEditors.h"
#include "platform/ui/omMessages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace omgrid {

using omdata::FilterGroupOperator;
using omdata::FilterNode;
using omdata::FilterOperator;
using omdata::FilterValueKind;

namespace {

// The order here is the order in a group's operator box. The box is set by value through findData,
// so reordering changes the look only.
constexpr FilterGroupOperator kGroupOperators[] = {FilterGroupOperator::And, FilterGroupOperator::Or,
                                                   FilterGroupOperator::NotAnd, FilterGroupOperator::NotOr};

// What a group's rows must do, in words beside its operator.
QString groupMeaning(FilterGroupOperator op)
{
    switch (op) {
    case FilterGroupOperator::And: return QStringLiteral("all of the following are true");
    case FilterGroupOperator::Or: return QStringLiteral("any of the following is true");
    case FilterGroupOperator::NotAnd: return QStringLiteral("not all of the following are true");
    case FilterGroupOperator::NotOr: return QStringLiteral("none of the following is true");
    }
    return {};
}

// True for operators that look for a piece of text. Their values need not parse as the column's
// kind: apply takes them as typed, and a date column gets a plain text box for them.
bool comparesText(FilterOperator op)
{
    return op == FilterOperator::Contains || op == FilterOperator::NotContains || op == FilterOperator::BeginsWith ||
           op == FilterOperator::EndsWith;
}

// The values an operator keeps of those it had: as many as it takes, one at
// least for a list, each new one starting as fill.
QStringList valuesFor(FilterOperator op, QStringList values, const QString &fill)
{
    // A negative count stands for a list of any length, which is kept whole. It has to be handled
    // before mid, where a negative length would mean "to the end".
    const int count = omdata::filterOperatorValueCount(op);
    if (count < 0)
        return values.isEmpty() ? QStringList{fill} : values;
    // Cut first, then filled up: "5" and "9" become "5" for an operator of one value, and going
    // back to two gives "5" and fill. A count of 0 drops them all.
    values = values.mid(0, count);
    while (values.size() < count)
        values << fill;
    return values;
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Selects a row's tree item when the user clicks into the row or gives one
// of its controls the focus: the row's widgets cover the item.
class RowSelector final : public QObject {
public:
    // The row owns its selector, so both go together. The row's child widgets are listed once,
    // here, so the selector must be made after the row is complete; a widget added later would not
    // select the row.
    RowSelector(QWidget *row, std::function<void()> select) : QObject(row), m_select(std::move(select))
    {
        row->installEventFilter(this);
        for (QWidget *w : row->findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
            m_select();
        // The event is only watched, never eaten, so the same click still opens the box or places
        // the cursor.
        return false;
    }

private:
    std::function<void()> m_select;
};

// A bad value found in checking: where it is and what is wrong with it.
struct Fault {
    // The path of the condition from the top group, as nodeAt and itemAt take it; an index into
    // its values goes with it.
    QList<int> path;
    int value = 0;
    QString message;
};

}  // namespace

// The model must exist here, as its filter is copied at once. Later it may go before the dialog
// does: m_model then turns null, which add and apply test for.
FilterBuilderDialog::FilterBuilderDialog(omdata::GridModel *model, QWidget *parent)
    : QDialog(parent), m_model(model), m_tree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("FilterBuilder"));
    setWindowTitle(QStringLiteral("Filter Builder"));
    resize(760, 380);

    // The grid's filter, less conditions on columns it no longer has.
    const std::function<void(FilterNode &)> known = [&](FilterNode &group) {
        // Erasing comes before the descent, since it shifts the nodes left in the vector. Only
        // conditions are dropped: a group that loses all of its conditions stays as an empty
        // group.
        std::erase_if(group.children,
                      [&](const FilterNode &n) { return !n.isGroup() && m_model->findColumn(n.column) < 0; });
        for (FilterNode &child : group.children)
            if (child.isGroup())
                known(child);
    };
    m_filter = model->filter();
    known(m_filter);

    m_tree->setObjectName(QStringLiteral("FilterTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setRootIsDecorated(true);
    // The rows hold editors: behind them lies the window's colour, as behind
    // the editors of any form, so that each box stands out in every theme.
    m_tree->viewport()->setBackgroundRole(QPalette::Window);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &FilterBuilderDialog::updateButtons);

    m_add = button("btnAddCondition", QStringLiteral("Add Condition"), this);
    m_addGroup = button("btnAddGroup", QStringLiteral("Add Group"), this);
    m_remove = button("btnRemove", QStringLiteral("Remove"), this);
    m_up = button("btnMoveUp", QStringLiteral("Move Up"), this);
    m_down = button("btnMoveDown", QStringLiteral("Move Down"), this);
    connect(m_add, &QPushButton::clicked, this, [this] { add(false); });
    connect(m_addGroup, &QPushButton::clicked, this, [this] { add(true); });
    connect(m_remove, &QPushButton::clicked, this, &FilterBuilderDialog::removeSelected);
    connect(m_up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    auto *edits = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_addGroup, m_remove, m_up, m_down})
        edits->addWidget(b);
    edits->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    buttons->setObjectName(QStringLiteral("ButtonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FilterBuilderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FilterBuilderDialog::reject);
    // Apply raises neither accepted nor rejected on the button box, so it is connected on its own
    // and leaves the dialog open.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &FilterBuilderDialog::apply);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(edits);
    layout->addWidget(buttons);
    // Comes last because it ends in updateButtons, which needs the buttons made above. The empty
    // path selects the top group.
    rebuild({});
}

void FilterBuilderDialog::setDefaultColumn(int c)
{
    // A column out of range is ignored and the earlier default stays, which is column 0 at first.
    if (m_model && c >= 0 && c < m_model->columnCount())
        m_defaultColumn = c;
}

// ---- the rows ---------------------------------------------------------------------

FilterNode &FilterBuilderDialog::nodeAt(const Path &path)
{
    // Each step goes one level down: {1, 0} is the first child of the top group's second child,
    // and an empty path is the top group itself. The path must exist, as no index is checked. The
    // reference holds only until a vector of children on the way is changed.
    FilterNode *node = &m_filter;
    for (int i : path)
        node = &node->children[i];
    return *node;
}

// No selection gives the empty path, the same as the top group. So adding then goes into the top
// group, while removing and moving do nothing in either case.
FilterBuilderDialog::Path FilterBuilderDialog::selectedPath() const
{
    const QList<QTreeWidgetItem *> selected = m_tree->selectedItems();
    return selected.isEmpty() ? Path{} : selected.first()->data(0, Qt::UserRole).value<Path>();
}

// Follows the same positions through the items that nodeAt follows through the nodes. Unlike
// nodeAt it may be given a path that leads nowhere, and returns null for it.
QTreeWidgetItem *FilterBuilderDialog::itemAt(const Path &path) const
{
    QTreeWidgetItem *item = m_tree->topLevelItem(0);
    for (int i = 0; item && i < path.size(); ++i)
        item = item->child(path[i]);
    return item;
}

// The rows are made again after every change of shape (a node added, removed
// or moved, a column or operator changed); a value typed changes only the
// node. The widgets of the rows made before go once control is back in the
// event loop, so one of them may be the widget whose signal got us here.
void FilterBuilderDialog::rebuild(const Path &select)
{
    // Counted up before the new rows are made: their handlers take the new number, and those of
    // the old rows, which live on for a moment, no longer match it.
    ++m_generation;
    m_tree->clear();
    addItems(new QTreeWidgetItem(m_tree), m_filter, {});
    m_tree->expandAll();
    if (QTreeWidgetItem *item = itemAt(select))
        m_tree->setCurrentItem(item);
    // Called outright as well, since a path without an item selects nothing and so raises no
    // selection signal.
    updateButtons();
}

// Builds the item for one node and then those of its children, so items and nodes have the same
// shape. The third child of the group at {1} gets the path {1, 2}.
void FilterBuilderDialog::addItems(QTreeWidgetItem *item, const FilterNode &node, const Path &path)
{
    item->setData(0, Qt::UserRole, QVariant::fromValue(path));
    QWidget *row = node.isGroup() ? groupRow(path, m_tree->viewport()) : conditionRow(path, m_tree->viewport());
    m_tree->setItemWidget(item, 0, row);
    // The item has no text of its own, so its height must come from the widget laid over it.
    item->setSizeHint(0, row->sizeHint());
    // The item is looked up when the event comes, not captured, and an old row's late focus event
    // is stopped by the generation check. An item already selected is left alone.
    const auto select = onRowChange([this, path](const QString &) {
        if (QTreeWidgetItem *at = itemAt(path); at && !at->isSelected())
            m_tree->setCurrentItem(at);
    });
    new RowSelector(row, [select] { select({}); });
    for (int i = 0; i < int(node.children.size()); ++i)
        addItems(new QTreeWidgetItem(item), node.children[i], path + Path{i});
}

// Remembers the generation the row is made in and compares it at each call. A handler made in
// generation 3 does nothing once a rebuild has made it 4, because its path may by then name
// another node or none.
std::function<void(const QString &)>
FilterBuilderDialog::onRowChange(const std::function<void(const QString &)> &change)
{
    const int generation = m_generation;
    return [this, generation, change](const QString &text) {
        if (generation == m_generation)
            change(text);
    };
}

QWidget *FilterBuilderDialog::groupRow(const Path &path, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("GroupRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 1, 2, 1);
    auto *op = new QComboBox(row);
    op->setObjectName(QStringLiteral("GroupOperator"));
    op->setToolTip(QStringLiteral("How the conditions of this group are joined"));
    for (FilterGroupOperator g : kGroupOperators)
        op->addItem(omdata::filterGroupCaption(g), int(g));
    // Set before the signal is connected below, so that showing the present operator does not
    // count as a change.
    op->setCurrentIndex(op->findData(int(nodeAt(path).groupOperator)));
    auto *caption = new QLabel(groupMeaning(nodeAt(path).groupOperator), row);
    caption->setObjectName(QStringLiteral("GroupMeaning"));
    // Joining the rows differently leaves the shape as it is, so only the node and the words
    // beside the box change, without a rebuild.
    const auto change = onRowChange([this, path, op, caption](const QString &) {
        const auto g = FilterGroupOperator(op->currentData().toInt());
        nodeAt(path).groupOperator = g;
        caption->setText(groupMeaning(g));
    });
    connect(op, &QComboBox::currentIndexChanged, row, [change] { change({}); });
    layout->addWidget(op);
    layout->addWidget(caption);
    layout->addStretch();
    return row;
}

QWidget *FilterBuilderDialog::conditionRow(const Path &path, QWidget *parent)
{
    // This reference serves only while the row is being built. The handlers below capture the path
    // instead, as the node may move in its vector before they run.
    const FilterNode &node = nodeAt(path);
    const int c = m_model->findColumn(node.column);
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("ConditionRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(2, 1, 2, 1);

    auto *column = new QComboBox(row);
    column->setObjectName(QStringLiteral("Column"));
    // Each entry shows the column's header but carries its name, which is what a condition stores
    // and setColumn expects.
    for (int i = 0; i < m_model->columnCount(); ++i)
        column->addItem(m_model->headerData(i, Qt::Horizontal).toString(), m_model->column(i).name);
    column->setCurrentIndex(c);
    const auto columnChange =
        onRowChange([this, path, column](const QString &) { setColumn(path, column->currentData().toString()); });
    connect(column, &QComboBox::currentIndexChanged, row, [columnChange] { columnChange({}); });
    layout->addWidget(column);

    auto *op = new QComboBox(row);
    op->setObjectName(QStringLiteral("Operator"));
    QList<FilterOperator> ops = omdata::filterOperatorsFor(m_model->filterValueKind(c));
    if (!ops.contains(node.op))
        ops << node.op;  // set in the filter row, where a text column's operators are offered
    // The node's own operator is in the list by now; without it findData would return -1 and the
    // box would show blank.
    for (FilterOperator o : ops)
        op->addItem(omdata::filterOperatorCaption(o), int(o));
    op->setCurrentIndex(op->findData(int(node.op)));
    const auto opChange =
        onRowChange([this, path, op](const QString &) { setOperator(path, FilterOperator(op->currentData().toInt())); });
    connect(op, &QComboBox::currentIndexChanged, row, [opChange] { opChange({}); });
    layout->addWidget(op);

    const int count = omdata::filterOperatorValueCount(node.op);
    // One editor for each value the node holds. newCondition and setOperator keep that number in
    // step with the operator through valuesFor.
    for (int i = 0; i < node.values.size(); ++i) {
        if (count == 2 && i == 1)
            layout->addWidget(new QLabel(QStringLiteral("and"), row));
        // A typed value goes straight into the node without a rebuild, which would replace the
        // editor under the user's cursor at each key stroke.
        QWidget *editor = createFilterValueEditor(
            *m_model, c, comparesText(node.op), node.values[i],
            onRowChange([this, path, i](const QString &text) { nodeAt(path).values[i] = text; }), row);
        // add and apply find the editor to focus by this name, so the three places must agree on
        // it.
        editor->setObjectName(QStringLiteral("Value%1").arg(i));
        editor->setMinimumWidth(120);
        layout->addWidget(editor, 1);
    }
    if (count < 0) {
        auto *more = new QToolButton(row);
        more->setObjectName(QStringLiteral("btnAddValue"));
        more->setText(QStringLiteral("+"));
        more->setToolTip(QStringLiteral("Add a value to the list"));
        // A further editor is a change of shape, so the row is made again. The path stays valid,
        // as only the values of the node grew.
        const auto addValue = onRowChange([this, path, c](const QString &) {
            nodeAt(path).values << defaultFilterValue(*m_model, c);
            rebuild(path);
        });
        connect(more, &QToolButton::clicked, row, [addValue] { addValue({}); });
        auto *fewer = new QToolButton(row);
        fewer->setObjectName(QStringLiteral("btnRemoveValue"));
        fewer->setText(QStringLiteral("\u2212"));
        fewer->setToolTip(QStringLiteral("Remove the list's last value"));
        // One value must remain: valuesFor promises a list at least one, and removeLast needs a
        // value to take.
        fewer->setEnabled(node.values.size() > 1);
        const auto removeValue = onRowChange([this, path](const QString &) {
            nodeAt(path).values.removeLast();
            rebuild(path);
        });
        connect(fewer, &QToolButton::clicked, row, [removeValue] { removeValue({}); });
        layout->addWidget(more);
        layout->addWidget(fewer);
    }
    // An operator without values leaves no editor to take up the spare width; the stretch then
    // keeps the two boxes at the left.
    if (count != 1 && count != -1)
        layout->addStretch();
    return row;
}

// ---- editing ----------------------------------------------------------------------

FilterNode FilterBuilderDialog::newCondition(int c) const
{
    // A text column starts with the operator set for the column itself, every other kind with
    // Equals. As valuesFor begins with no values, the condition gets as many defaults as the
    // operator takes: none for a count of 0, one for a list.
    const FilterValueKind kind = m_model->filterValueKind(c);
    const FilterOperator op = kind == FilterValueKind::Text ? m_model->column(c).filterOperator : FilterOperator::Equals;
    return FilterNode::condition(m_model->column(c).name, op, valuesFor(op, {}, defaultFilterValue(*m_model, c)));
}

// A condition moved to another column keeps its operator and values while
// the column's values are of the same kind.
void FilterBuilderDialog::setColumn(const Path &path, const QString &name)
{
    FilterNode &node = nodeAt(path);
    const int from = m_model->findColumn(node.column), to = m_model->findColumn(name);
    // An unknown name or the same column changes nothing, so the rows are not rebuilt either.
    if (to < 0 || from == to)
        return;
    // Kind alone does not decide it: of two columns of one kind, one may pick from a lookup list
    // and the other not, and then the condition starts afresh. The new condition takes the old
    // one's place in the vector, so the path still leads to it.
    if (m_model->filterValueKind(from) == m_model->filterValueKind(to) &&
        m_model->column(from).lookup.isSet() == m_model->column(to).lookup.isSet())
        node.column = name;
    else
        node = newCondition(to);
    rebuild(path);
}

void FilterBuilderDialog::setOperator(const Path &path, FilterOperator op)
{
    FilterNode &node = nodeAt(path);
    // Values already entered survive where the new operator has room for them. A number column's
    // "5" under an operator of two values becomes "5" and an empty value, which apply refuses
    // until it is filled in.
    node.values = valuesFor(op, node.values, defaultFilterValue(*m_model, m_model->findColumn(node.column)));
    node.op = op;
    rebuild(path);
}

void FilterBuilderDialog::add(bool group)
{
    if (!m_model || m_model->columnCount() == 0)
        return;
    // A selected group takes the new node as its last child; a selected condition gets it right
    // below itself. With the condition {1, 2} selected, the parent is {1} and the place is 3.
    const Path selected = selectedPath();
    Path parent = selected;
    int at = int(nodeAt(selected).children.size());
    // The top node is a group, so a selected condition has a path of at least one step, and taking
    // its last one off is possible.
    if (!nodeAt(selected).isGroup()) {
        parent = selected.mid(0, selected.size() - 1);
        at = selected.last() + 1;
    }
    FilterNode added = newCondition(m_defaultColumn);
    // A new group comes with one condition in it, so that there is something to edit at once; that
    // condition, at {at, 0} within the parent, is what gets selected.
    if (group) {
        FilterNode g;
        g.children.push_back(std::move(added));
        added = std::move(g);
    }
    std::vector<FilterNode> &children = nodeAt(parent).children;
    children.insert(children.begin() + at, std::move(added));
    const Path path = group ? parent + Path{at, 0} : parent + Path{at};
    rebuild(path);
    // Only the new row is searched, since the old rows' widgets may still exist under the same
    // names. A condition whose operator takes no value has no such editor, and the focus stays
    // where it is.
    if (QTreeWidgetItem *item = itemAt(path))
        if (QWidget *value = m_tree->itemWidget(item, 0)->findChild<QWidget *>(QStringLiteral("Value0")))
            value->setFocus();
}

// The top group has the empty path and cannot be removed; any other group goes with all it holds.
// Of three siblings, removing the last selects the second, removing the first selects the one that
// moves up, and removing an only child selects its group.
void FilterBuilderDialog::removeSelected()
{
    const Path selected = selectedPath();
    if (selected.isEmpty())
        return;
    const Path parent = selected.mid(0, selected.size() - 1);
    std::vector<FilterNode> &siblings = nodeAt(parent).children;
    siblings.erase(siblings.begin() + selected.last());
    // the row taking its place, the one above it, or the group
    const int next = std::min(selected.last(), int(siblings.size()) - 1);
    rebuild(next >= 0 ? parent + Path{next} : parent);
}

// Swaps the node with its neighbour, a group together with its contents. A node at either end of
// its group stays there: moving never takes it into another group or out of its own.
void FilterBuilderDialog::moveSelected(int step)
{
    const Path selected = selectedPath();
    if (selected.isEmpty())
        return;
    const Path parent = selected.mid(0, selected.size() - 1);
    std::vector<FilterNode> &siblings = nodeAt(parent).children;
    const int from = selected.last(), to = from + step;
    if (to < 0 || to >= int(siblings.size()))
        return;
    std::swap(siblings[from], siblings[to]);
    // The selection follows the node to its new place, so repeated clicks keep moving the same
    // one.
    rebuild(parent + Path{to});
}

void FilterBuilderDialog::updateButtons()
{
    const Path selected = selectedPath();
    // The top group counts as having no siblings, so removing and both moves are off for it. For
    // {1, 2} in a group of three, 2 + 1 is not below 3 and Move Down is off.
    const int siblings = selected.isEmpty() ? 0 : int(nodeAt(selected.mid(0, selected.size() - 1)).children.size());
    m_remove->setEnabled(!selected.isEmpty());
    m_up->setEnabled(!selected.isEmpty() && selected.last() > 0);
    m_down->setEnabled(!selected.isEmpty() && selected.last() + 1 < siblings);
}

// ---- applying ---------------------------------------------------------------------

bool FilterBuilderDialog::apply()
{
    if (!m_model)
        return false;
    // Values are checked, and dates and numbers written as they are kept,
    // in a copy: a bad one leaves the grid's filter and the rows as they were.
    FilterNode checked = m_filter;
    // Holds the first bad value found. Once it is set, the loop over children and each pending
    // call stop, so a later fault never replaces it.
    std::optional<Fault> fault;
    const std::function<void(FilterNode &, const Path &)> check = [&](FilterNode &node, const Path &path) {
        for (int i = 0; !fault && i < int(node.children.size()); ++i)
            check(node.children[i], path + Path{i});
        if (fault || node.isGroup())
            return;
        const int c = m_model->findColumn(node.column);
        const FilterValueKind kind = m_model->filterValueKind(c);
        // Blank entries of a list are left out rather than refused. If all were blank, the list is
        // now empty and the loop below reports it. The condition's text for messages is made after
        // this, without the blanks.
        if (omdata::filterOperatorValueCount(node.op) < 0)
            node.values.removeIf([](const QString &v) { return v.trimmed().isEmpty(); });
        const QString name = omdata::conditionText(node, m_model->headerData(c, Qt::Horizontal).toString());
        // Runs at least once, so a condition that holds no value at all is caught too: value(i)
        // returns an empty string past the end.
        for (int i = 0; i < std::max(int(node.values.size()), 1); ++i) {
            const QString value = node.values.value(i);
            // An operator that takes no value must leave before the test for blanks, which would
            // refuse it.
            if (omdata::filterOperatorValueCount(node.op) == 0)
                break;
            if (value.trimmed().isEmpty()) {
                fault = Fault{path, i, QStringLiteral("the condition %1 has no value.").arg(name)};
                return;
            }
            // A piece of text such as "12/" is no date but may well be searched for, so it is not
            // parsed.
            if (comparesText(node.op))
                continue;
            const std::optional<QVariant> typed = omdata::parseFilterValue(kind, value);
            if (!typed) {
                fault = Fault{path, i,
                              QStringLiteral("in the condition %1, \"%2\" %3.")
                                  .arg(name, value.trimmed(), omdata::filterValueFault(kind))};
                return;
            }
            // Only these two kinds are rewritten, in the one form filterValueText gives; other
            // kinds keep the text as entered. The entry exists, as a missing one was reported as
            // blank above.
            if (kind == FilterValueKind::Date || kind == FilterValueKind::Number)
                node.values[i] = omdata::filterValueText(kind, *typed);
        }
    };
    check(checked, {});
    if (fault) {
        // The rows are made from m_filter, not from the checked copy, so they show what the user
        // typed, with the faulty condition selected behind the message.
        rebuild(fault->path);
        omui::showMessage(windowTitle(), QStringLiteral("The filter is not applied: ") + fault->message,
                          omui::Icon::Error);
        if (QTreeWidgetItem *item = itemAt(fault->path))
            if (QWidget *value = m_tree->itemWidget(item, 0)->findChild<QWidget *>(QStringLiteral("Value%1").arg(fault->value)))
                value->setFocus();
        return false;
    }
    // The checked copy becomes the edited filter, and the rebuild shows its rewritten values and
    // shortened lists. Nodes are neither added nor removed by the check, so the selected path,
    // read before the tree is cleared, still fits.
    m_filter = checked;
    m_model->setFilter(m_filter);
    rebuild(selectedPath());
    return true;
}

void FilterBuilderDialog::accept()
{
    if (apply())
        QDialog::accept();
}

}  // namespace omgrid

/*
 * Builds a tool bar whose buttons carry fixed index numbers and act on the view's dataset. A click
 * goes to the owner's onButtonClick first and, unless that returns false, on to runOwnAction,
 * which moves by positions in the view's order or calls the dataset. Signals from the dataset, its
 * grid model and the view lead back to updateButtons, which enables the buttons to match the new
 * state.
 */
#include "common/forms/NavigatorBar.h"

#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <QAction>

#include <algorithm>

// The dataset is read from the view's model once, here, so both must be in place before the bar is
// built.
NavigatorBar::NavigatorBar(omgrid::GridTableView *view, QWidget *parent)
    : QToolBar(parent), m_view(view), m_dataSet(view->gridModel()->dataSet())
{
    // The order of these calls is the order on the bar. PriorPage, NextPage, Append and Edit get
    // no button, though click still accepts their numbers.
    addButton(First, QStringLiteral("|<"), QStringLiteral("First"));
    addButton(Prior, QStringLiteral("<"), QStringLiteral("Prior"));
    addButton(Next, QStringLiteral(">"), QStringLiteral("Next"));
    addButton(Last, QStringLiteral(">|"), QStringLiteral("Last"));
    addButton(Insert, QStringLiteral("+"), QStringLiteral("Insert"));
    addButton(Delete, QStringLiteral("-"), QStringLiteral("Delete"));
    addButton(Post, QStringLiteral("Save"), QStringLiteral("Post"));
    addButton(Cancel, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    addButton(Refresh, QStringLiteral("Refresh"), QStringLiteral("Refresh"));
    addButton(Filter, QStringLiteral("Filter"), QStringLiteral("Filter"));

    connect(m_dataSet, &omdata::Query::stateChanged, this, &NavigatorBar::updateButtons);
    const omdata::GridModel *model = view->gridModel();
    connect(model, &omdata::GridModel::modelReset, this, &NavigatorBar::updateButtons);
    connect(model, &omdata::GridModel::currentChanged, this, &NavigatorBar::updateButtons);
    connect(view, &omgrid::GridTableView::dataChangedInView, this, &NavigatorBar::updateButtons);
    updateButtons();
}

void NavigatorBar::addButton(int index, const QString &text, const QString &hint)
{
    QAction *action = addAction(text);
    // updateButtons finds a button again by this name, such as "navButton8" for Delete.
    action->setObjectName(QStringLiteral("navButton%1").arg(index));
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, [this, index] { click(index); });
}

void NavigatorBar::addCustomButton(const QString &text, const QString &hint)
{
    // The first custom button gets 16, the next 17. They have no action of their own, so
    // onButtonClick has to do their work.
    addButton(Custom + m_customCount++, text, hint);
}

void NavigatorBar::click(int index)
{
    // Without a handler the button's own action runs straight away.
    if (onButtonClick && !onButtonClick(index))
        return;
    runOwnAction(index);
}

int NavigatorBar::viewPosition() const
{
    const omdata::GridModel *model = m_view->gridModel();
    return model->recordPosition(model->currentIndex());
}

void NavigatorBar::moveTo(int position)
{
    omdata::GridModel *model = m_view->gridModel();
    // Walks the rows depth first and counts records only; a group row is entered but not counted.
    // With groups of 2 and 3 records, position 3 is the second record of the second group. A
    // position that no record has, such as the -1 that Last gives for an empty view, moves
    // nothing.
    int seen = 0;
    QModelIndex target;
    const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int r = 0; r < model->rowCount(parent) && !target.isValid(); ++r) {
            const QModelIndex i = model->index(r, 0, parent);
            if (model->isGroupRow(i))
                walk(i);
            else if (seen++ == position)
                target = i;
        }
    };
    walk({});
    if (target.isValid())
        model->makeCurrent(target);
}

void NavigatorBar::runOwnAction(int index)
{
    omdata::Query &q = *m_dataSet;
    if (!q.active())
        return;
    const int count = m_view->gridModel()->recordCount();
    const int at = viewPosition();
    switch (index) {
    case First: moveTo(0); break;
    // With no position in the view (-1), Prior and Next both go to the first record. At the ends
    // they stay: with 5 records and at 4, Next gives min(5, 4) = 4.
    case Prior: moveTo(at < 0 ? 0 : std::max(at - 1, 0)); break;
    case Next: moveTo(at < 0 ? 0 : std::min(at + 1, count - 1)); break;
    case Last: moveTo(count - 1); break;
    case Insert: q.insert(); break;
    case Append: q.append(); break;
    case Delete:
        // The state is tested here as well as in updateButtons, because click can be called from
        // code while the button is disabled.
        if (!q.isEmpty())
            q.deleteRecord();
        break;
    case Edit: q.edit(); break;
    case Post:
        if (q.isEditing())
            q.post();
        break;
    case Cancel:
        if (q.isEditing())
            q.cancel();
        break;
    case Refresh: q.refresh(); break;
    default: break;
    }
}

void NavigatorBar::updateButtons()
{
    const omdata::Query &q = *m_dataSet;
    const bool active = q.active();
    const bool editing = active && q.isEditing();
    const bool canModify = active && !q.readOnly();
    const int count = active ? m_view->gridModel()->recordCount() : 0;
    const int at = viewPosition();
    const auto enable = [this](int index, bool on) {
        // An index without a button is passed over.
        if (QAction *a = findChild<QAction *>(QStringLiteral("navButton%1").arg(index)))
            a->setEnabled(on);
    };
    // When the current row is not shown, at is -1 and differs from both ends, so all four moves
    // stay enabled as long as the view has records.
    for (const int up : {First, Prior})
        enable(up, count > 0 && at != 0);
    for (const int down : {Next, Last})
        enable(down, count > 0 && at != count - 1);
    enable(Insert, canModify && !editing);
    // A group row stands for several records: deleting waits for one.
    const bool onGroup = m_view->focusedRowIsGroup();
    // A current record that the view does not show cannot be deleted, so the user does not remove
    // a row out of sight.
    enable(Delete, canModify && m_view->currentRecordShown() && !editing && !onGroup);
    // The hint is set on each update, so the plain text returns once a record is focused again.
    if (QAction *del = findChild<QAction *>(QStringLiteral("navButton%1").arg(Delete)))
        del->setToolTip(onGroup ? QStringLiteral("Delete (choose a request: a group row is selected)")
                                : QStringLiteral("Delete"));
    enable(Post, canModify && editing);
    enable(Cancel, canModify && editing);
    // Refresh waits until the edit is posted or cancelled. The filter and custom buttons are not
    // touched here and stay as their owner leaves them.
    enable(Refresh, active && !editing);
}

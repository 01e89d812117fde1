/*
 * Turns toolbar actions into calls on a dataset. The constructor binds each button's index into
 * its action, and a user's press and a call from code both arrive in click(), which asks the
 * owner's hook before the dataset is touched. Filter and the custom buttons have no dataset call,
 * so only the hook gives them an effect.
 */
#include "NavigatorBar.h"

#include "omQuery.h"

#include <QAction>

NavigatorBar::NavigatorBar(omdata::Query *dataSet, QWidget *parent)
    : QToolBar(parent), m_dataSet(dataSet)
{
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
}

void NavigatorBar::addButton(int index, const QString &text, const QString &hint)
{
    QAction *action = addAction(text);
    // The name carries the enum value, not the position in the bar: Filter, the tenth button, is
    // navButton15.
    action->setObjectName(QStringLiteral("navButton%1").arg(index));
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, [this, index] { click(index); });
}

void NavigatorBar::addCustomButton(const QString &text, const QString &hint)
{
    // The first custom button gets index 16, the next 17, which stays clear of the built-in
    // indexes.
    addButton(Custom + m_customCount++, text, hint);
}

void NavigatorBar::click(int index)
{
    // The hook is read at each click, so it may be set after construction; without one the
    // built-in action runs.
    if (onButtonClick && !onButtonClick(index))
        return;
    runOwnAction(index);
}

void NavigatorBar::runOwnAction(int index)
{
    omdata::Query &q = *m_dataSet;
    if (!q.active())
        return;
    switch (index) {
    case First: q.first(); break;
    case Prior: q.prior(); break;
    case Next: q.next(); break;
    case Last: q.last(); break;
    case Insert: q.insert(); break;
    // Append and Edit have no button here, but click() reaches them by index.
    case Append: q.append(); break;
    case Delete: if (!q.isEmpty()) q.deleteRecord(); break;
    case Edit: q.edit(); break;
    case Post: if (q.isEditing()) q.post(); break;
    case Cancel: if (q.isEditing()) q.cancel(); break;
    case Refresh: q.refresh(); break;
    default: break;
    }
}

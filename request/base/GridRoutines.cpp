/*
 * Helpers that carry a grid view's state to its surroundings and back: the focused position
 * becomes a caption, and a navigator button switches the filter row.
 */
#include "request/base/GridRoutines.h"

#include "platform/grid/omGridView.h"

bool UpdateRecordCounter(const omgrid::GridTableView *view, QObject *item)
{
    if (!item)
        return true;
    const int count = view ? view->filteredRecordCount() : 0;
    const int position = view ? view->focusedRecordIndex() : -1;
    // The focused index counts from 0: index 4 of 20 reads "Record 5 of 20", while no focus reads
    // "Records: 20".
    const QString caption = count <= 0 || position < 0
                                ? QStringLiteral("Records: %1").arg(count)
                                : QStringLiteral("Record %1 of %2").arg(position + 1).arg(count);
    item->setProperty("text", caption);
    item->setProperty("toolTip", QString());
    return true;
}

bool ToggleFilterRow(omgrid::GridTableView *view, int buttonIndex)
{
    // False tells the caller that the click was not used here.
    if (buttonIndex != FilterButtonIndex || !view)
        return false;
    const bool show = !view->filterRowVisible();
    view->setFilterRowVisible(show);
    view->setFilterBoxMode(show ? omgrid::FilterBoxMode::Always : omgrid::FilterBoxMode::NonEmpty);
    return true;
}

bool ExpandFocusedGroupRow(omgrid::GridTableView *view)
{
    return view && view->expandFocusedGroupRow();
}

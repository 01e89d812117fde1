#include "common/forms/GridRoutines.h"

#include "platform/data/omGridModel.h"
#include "platform/grid/omGridView.h"

namespace {

// The focused record's position among the view's records; a group row
// counts as its first record. -1 when no row is focused.
int focusedPosition(const omgrid::GridTableView &view)
{
    const omdata::GridModel *model = view.gridModel();
    return model ? model->recordPosition(view.focusedRecord()) : -1;
}

}  // namespace

bool UpdateRecordCounter(const omgrid::GridTableView *view, QObject *item)
{
    if (!item)
        return true;
    const int count = view ? view->filteredRecordCount() : 0;
    // A position only for a focused row: with none there is no record to count from.
    const int position = count > 0 ? focusedPosition(*view) : -1;
    const QString caption = position < 0 ? QStringLiteral("Records: %1").arg(count)
                                         : QStringLiteral("Record %1 of %2").arg(position + 1).arg(count);
    item->setProperty("text", caption);
    item->setProperty("toolTip", QString());
    return true;
}

bool ToggleFilterRow(omgrid::GridTableView *view, int buttonIndex)
{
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

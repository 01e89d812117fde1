#pragma once
// Routines the windows share for their grid views: the record counter, the
// navigator's filter button and opening a focused group row.
class QObject;

namespace omgrid {
class GridTableView;
}

// The grid navigator's filter button.
inline constexpr int FilterButtonIndex = 15;

// Shows the view's position on a counter item (anything with "text" and
// "toolTip" properties: a tool-bar action or a label): "Record 3 of 25" (a
// focused group row counts as its first record), or "Records: 25" when no
// row is focused and "Records: 0" when nothing passes the filter.
// Clears the item's hint. Returns true.
bool UpdateRecordCounter(const omgrid::GridTableView *view, QObject *item);

// The navigator's filter button (index 15) shows the view's filter row, with
// the filter box always shown, or hides it again, with the filter box shown
// only while a filter is set. Returns false, doing nothing, for any other
// button.
bool ToggleFilterRow(omgrid::GridTableView *view, int buttonIndex);

// Expands the focused group row (not its sub-groups) and focuses the row
// below it; nothing when the focused row is a record. False without a view.
bool ExpandFocusedGroupRow(omgrid::GridTableView *view);

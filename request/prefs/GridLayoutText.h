#pragma once
// Grid-view layouts kept as text: a view's layout (column order, widths,
// visibility, sorting, grouping) goes to and comes from a stream of text
// lines, in the grid's own layout format. Filters are neither stored nor
// restored.
#include <QString>

class QIODevice;

namespace omdata {
class GridModel;
}

// Writes the view's layout lines into the stream at its current position.
// False when the stream did not take them all (a full disk, say).
bool StoreLayoutToText(const omdata::GridModel &view, QIODevice &stream);

// Reads the stream from its current position and applies the layout to the
// view. False, the view untouched, when the stream is empty or its text is no
// layout of this grid (a layout another program wrote, say).
bool RestoreLayoutFromText(omdata::GridModel &view, QIODevice &stream);

// Whether a stored definition is a layout of this grid.
bool IsGridLayoutText(const QString &text);

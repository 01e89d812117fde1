#pragma once
// The editors of a filter condition's values, each as its column edits its
// values: a date box for dates, the lookup list for a column with one, a
// check box for a check-box column, the pictures of a picture column, and a
// text box for anything else.
#include <QString>

#include <functional>

class QWidget;

namespace omdata {
class GridModel;
}

namespace omgrid {

// What a new condition on column c starts with: a ticked box for a check-box
// column, the first picture's value for a picture column, else nothing.
QString defaultFilterValue(const omdata::GridModel &model, int c);

// An editor showing value, reporting every change the user makes through
// changed. A condition comparing texts (contains, begins with, ...) edits a
// date or number column's value as text.
QWidget *createFilterValueEditor(const omdata::GridModel &model, int c, bool comparesText, const QString &value,
                                 const std::function<void(const QString &)> &changed, QWidget *parent);

}  // namespace omgrid

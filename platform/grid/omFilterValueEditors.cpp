/*
 * Chooses and fills the editor for one value of a filter condition. The column's kind is asked
 * first, then whether it has a lookup list, and the text or date box is what remains. Whatever the
 * widget, the value is passed in and out as a string, and changed is connected only after the
 * value is shown, so that opening an editor reports nothing.
 */
#include "platform/grid/omFilterValueEditors.h"

#include "platform/data/omGridModel.h"
#include "platform/grid/omFilterDateBox.h"
#include "platform/lookup/omLookupCombo.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>

namespace omgrid {

using omdata::FilterValueKind;

namespace {

// The text a ticked box stands for in a condition; an unticked one is "N".
const QString kTicked = QStringLiteral("Y");

// A picture column's picture of a value, as the grid model keeps it.
QIcon iconOf(const QVariant &picture)
{
    if (picture.typeId() == QMetaType::QIcon)
        return picture.value<QIcon>();
    if (picture.typeId() == QMetaType::QPixmap)
        return QIcon(picture.value<QPixmap>());
    if (picture.typeId() == QMetaType::QColor) {
        QPixmap swatch(16, 16);
        swatch.fill(picture.value<QColor>());
        return QIcon(swatch);
    }
    // Any other type gives an empty icon, and the entry shows its value's text alone.
    return {};
}

// Sorted, so that the list has a fixed order and the default of a new condition is the entry at
// its top.
QStringList pictureValues(const omdata::GridColumn &column)
{
    QStringList values = column.images.keys();
    std::sort(values.begin(), values.end());
    return values;
}

QWidget *lookupList(const omdata::ColumnLookup &lookup, const QString &value,
                    const std::function<void(const QString &)> &changed, QWidget *parent)
{
    if (!lookup.source) {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);  // a part typed stays a part, for "contains" and "begins with"
        box->addItems(lookup.values);
        // The search ignores case and may find nothing. Setting the text afterwards shows the
        // value exactly as the condition holds it, whether or not it is in the list.
        box->setCurrentIndex(box->findText(value, Qt::MatchFixedString));
        box->setEditText(value);
        QObject::connect(box, &QComboBox::editTextChanged, box, changed);
        return box;
    }
    auto *box = new omlookup::LookupCombo(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setListSource(lookup.source);
    box->setKeyFieldNames(lookup.keyField);
    // Finds the position of the key field among the list's columns, as the key is what the
    // condition compares. Of three fields with the key second, the count before adding it is 1. It
    // stays 0 if the key is not listed.
    int shown = 0;
    // Without fields of its own the list shows the key alone, under its field name.
    const QList<std::pair<QString, QString>> fields =
        lookup.listFields.isEmpty() ? QList<std::pair<QString, QString>>{{lookup.keyField, lookup.keyField}}
                                    : lookup.listFields;
    for (const auto &[field, caption] : fields) {
        if (field.compare(lookup.keyField, Qt::CaseInsensitive) == 0)
            shown = int(box->listColumns().size());
        box->addListColumn({field, caption, 100, 20, false});
    }
    box->setListFieldIndex(shown);
    box->setMaxVisibleItems(16);
    // Copied, because the box outlives this call and must not rely on the lookup still being
    // there. It may be empty, and calling an empty function would throw.
    const std::function<void()> ready = lookup.beforeList;
    box->onDropDown = [ready] {
        if (ready)
            ready();
        return true;
    };
    box->setEditText(value);
    QObject::connect(box, &QComboBox::editTextChanged, box, changed);
    return box;
}

}  // namespace

QString defaultFilterValue(const omdata::GridModel &model, int c)
{
    switch (model.filterValueKind(c)) {
    case FilterValueKind::Check: return kTicked;
    // A picture column without pictures gives an empty string here, as value(0) does not fail on
    // an empty list.
    case FilterValueKind::Choice: return pictureValues(model.column(c)).value(0);
    default: return {};
    }
}

QWidget *createFilterValueEditor(const omdata::GridModel &model, int c, bool comparesText, const QString &value,
                                 const std::function<void(const QString &)> &changed, QWidget *parent)
{
    const omdata::GridColumn &column = model.column(c);
    const FilterValueKind kind = model.filterValueKind(c);
    if (kind == FilterValueKind::Check) {
        auto *box = new QCheckBox(QStringLiteral("Checked"), parent);
        // Any text but "Y" in either case shows unticked. The condition keeps that text until the
        // user toggles the box.
        box->setChecked(value.compare(kTicked, Qt::CaseInsensitive) == 0);
        QObject::connect(box, &QCheckBox::toggled, box,
                         [changed](bool on) { changed(on ? kTicked : QStringLiteral("N")); });
        return box;
    }
    if (kind == FilterValueKind::Choice) {
        auto *box = new QComboBox(parent);
        for (const QString &v : pictureValues(column))
            box->addItem(iconOf(column.images.value(v)), v);
        // A value that has no picture leaves the box without a choice, and the condition unchanged
        // until one is picked.
        box->setCurrentIndex(box->findText(value));
        QObject::connect(box, &QComboBox::currentTextChanged, box, changed);
        return box;
    }
    // Stands before the date box: a date column with a lookup list is edited through the list.
    if (column.lookup.isSet())
        return lookupList(column.lookup, value, changed, parent);
    // A date box is for whole dates; a text comparison on a date column gets the plain box, as
    // part of a date is enough there.
    QLineEdit *edit = kind == FilterValueKind::Date && !comparesText ? new FilterDateBox(parent) : new QLineEdit(parent);
    edit->setText(value);
    QObject::connect(edit, &QLineEdit::textChanged, edit, changed);
    return edit;
}

}  // namespace omgrid

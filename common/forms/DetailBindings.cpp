/*
 * Keeps a list of bindings and moves values both ways between the dataset's current row and the
 * controls. Dataset signals lead to refresh, which hands a field's value to the binding's show
 * function when it differs from the one last shown. A change the user makes reaches write, which
 * puts the dataset into edit, sets the field and refreshes again. Both directions share
 * m_updating, so a control being filled does not write back, and signals raised during a write do
 * not redraw halfway.
 */
#include "common/forms/DetailBindings.h"

#include "common/forms/NullableDateEdit.h"

#include "platform/data/omLocalDateTime.h"
#include "platform/data/omQuery.h"
#include "platform/htmledit/omHtmlEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void LimitToFieldSize(QWidget *box, const omdata::Field &field)
{
    // A combo box that is not editable has no line edit, so it leaves here untouched, like a
    // widget of another kind.
    auto *combo = qobject_cast<QComboBox *>(box);
    QLineEdit *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(box);
    if (!edit)
        return;
    constexpr int kNoLimit = 32767;  // a line edit's own maximum
    // A string field of size 40 gives 40; a number, or a string of size 0, gives 32767. Setting
    // the large value matters too: it lifts a limit left from an earlier opening of the dataset.
    const int limit = field.dataType() == omdata::FieldType::String && field.size() > 0 ? field.size() : kNoLimit;
    // Setting the length sets the text again: only a different length is set.
    if (edit->maxLength() != limit)
        edit->setMaxLength(limit);
}

DetailBindings::DetailBindings(omdata::Query *dataSet, QObject *parent) : QObject(parent), m_dataSet(dataSet)
{
    // Qt runs slots in the order they were connected, so the limits are set before refresh fills
    // the boxes. The other way round, a limit left from a shorter field would cut the new text.
    connect(dataSet, &omdata::Query::dataReset, this, &DetailBindings::limitTextBoxes);
    connect(dataSet, &omdata::Query::dataReset, this, &DetailBindings::refresh);
    connect(dataSet, &omdata::Query::currentRowChanged, this, &DetailBindings::refresh);
    connect(dataSet, &omdata::Query::rowValuesChanged, this, &DetailBindings::refresh);
    connect(dataSet, &omdata::Query::stateChanged, this, &DetailBindings::refresh);
}

void DetailBindings::add(const QString &field, std::function<void(const QVariant &)> show, QWidget *textBox)
{
    // The value is not shown yet: a control bound to an open dataset waits for the next signal or
    // a call of refresh. With shownOnce false, that first refresh sets the control even when the
    // value is null.
    m_bindings.append({field, std::move(show), textBox, QVariant(), false});
    limitTextBoxes();
}

void DetailBindings::limitTextBoxes()
{
    if (!m_dataSet->active())
        return;
    for (const Binding &b : m_bindings)
        if (const omdata::Field *f = b.textBox ? m_dataSet->findField(b.field) : nullptr)
            LimitToFieldSize(b.textBox, *f);
}

void DetailBindings::bind(QComboBox *box, const QString &field)
{
    box->setEditable(true);
    add(
        field, [box](const QVariant &v) { box->setEditText(v.toString()); }, box);
    // This signal also comes when the show function sets the text; write turns those calls away
    // because m_updating is set then.
    connect(box, &QComboBox::editTextChanged, this, [this, field](const QString &text) { write(field, text); });
}

void DetailBindings::bindChoice(QComboBox *box, const QString &field)
{
    add(field, [box](const QVariant &v) { box->setCurrentIndex(box->findText(v.toString(), Qt::MatchExactly)); });
}

void DetailBindings::bind(QLineEdit *edit, const QString &field)
{
    add(
        field, [edit](const QVariant &v) { edit->setText(omdata::variantText(v)); }, edit);
    // textEdited comes only from the user's typing, not from setText.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { write(field, text); });
}

void DetailBindings::bind(NullableDateEdit *edit, const QString &field)
{
    add(field, [edit](const QVariant &v) {
        // A null gives an invalid date-time and so an empty date box. The time of day is not
        // shown, and a change of date replaces it: 14:30 on the 5th, moved to the 6th, is written
        // as the start of the 6th.
        const QDateTime t = v.toDateTime();
        edit->setDate(t.isValid() ? t.date() : QDate());
    });
    connect(edit, &NullableDateEdit::dateChanged, this,
            [this, field](QDate d) { write(field, d.isValid() ? QVariant(omdata::localStartOfDay(d)) : QVariant()); });
}

void DetailBindings::bind(QTextEdit *edit, const QString &field)
{
    // The notes editor shows the check boxes of stored notes as ballot boxes
    // and writes them back as check-box inputs; a plain rich-text box would
    // drop them.
    add(field, [edit](const QVariant &v) { omhtml::setNotesHtml(edit, v.toString()); });
    connect(edit, &QTextEdit::textChanged, this, [this, edit, field] { write(field, omhtml::notesHtml(edit)); });
}

void DetailBindings::bind(QCheckBox *box, const QString &field)
{
    add(field, [box](const QVariant &v) { box->setChecked(v.toString() == QLatin1String("Y")); });
    // clicked is not emitted by setChecked, so showing a row whose value is neither "Y" nor "N"
    // does not turn it into "N".
    connect(box, &QCheckBox::clicked, this,
            [this, field](bool on) { write(field, on ? QStringLiteral("Y") : QStringLiteral("N")); });
}

void DetailBindings::bind(QPlainTextEdit *edit, const QString &field)
{
    add(field, [edit](const QVariant &v) { edit->setPlainText(v.toString()); });
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] { write(field, edit->toPlainText()); });
}

void DetailBindings::bindPickList(QComboBox *box, const QString &field)
{
    box->setEditable(false);
    // Both directions use this one rule, so a value written by a pick finds its item again when
    // the row is shown.
    const auto stored = [box](int index) {
        const QVariant data = box->itemData(index);
        return data.isValid() ? data.toString() : box->itemText(index);
    };
    add(field, [box, stored](const QVariant &v) {
        // The first item that holds the value wins; -1 clears the selection.
        int at = -1;
        for (int i = 0; i < box->count() && at < 0; ++i)
            if (stored(i) == v.toString())
                at = i;
        box->setCurrentIndex(at);
    });
    connect(box, &QComboBox::activated, this, [this, field, stored](int index) { write(field, stored(index)); });
}

void DetailBindings::refresh()
{
    if (m_updating)
        return;
    m_updating = true;
    // A row in edit counts even while the dataset reports itself empty. Without a row, each
    // control gets a null and is cleared.
    const bool hasRow = m_dataSet->active() && (m_dataSet->isEditing() || !m_dataSet->isEmpty());
    for (Binding &b : m_bindings) {
        const omdata::Field *f = hasRow ? m_dataSet->findField(b.field) : nullptr;
        const QVariant value = f ? f->value() : QVariant();
        // A control is set only when its value changed, so typing in one box
        // does not redraw the others (the notes above all).
        if (!b.shownOnce || !omdata::sameValue(value, b.shown)) {
            b.show(value);
            b.shown = value;
            b.shownOnce = true;
        }
    }
    m_updating = false;
}

void DetailBindings::write(const QString &field, const QVariant &value)
{
    if (m_updating || !m_dataSet->active())
        return;
    m_updating = true;
    bool written = false;
    try {
        // A row already being edited or inserted is carried on with; otherwise edit() may refuse,
        // and written stays false.
        if (m_dataSet->isEditing() || m_dataSet->edit()) {
            omdata::Field &f = m_dataSet->fieldByName(field);
            // An equal value counts as written without setting the field again.
            written = !f.readOnly() && (omdata::sameValue(f.value(), value) || f.setValue(value));
        }
    } catch (...) {
        // The flag must be down before refresh, which would otherwise return at once and leave the
        // refused text in the control.
        m_updating = false;
        forgetShown(field);
        refresh();
        throw;
    }
    m_updating = false;
    // The control being typed in already shows the new value; a refused
    // change is taken back. Handlers may have filled other fields.
    if (written) {
        // Noting the value as shown keeps refresh from setting the box again under the user's
        // cursor. If a handler has since put something else in the field, refresh sees the
        // difference and shows it.
        for (Binding &b : m_bindings)
            if (b.field == field)
                b.shown = value;
    } else {
        forgetShown(field);
    }
    refresh();
}

void DetailBindings::forgetShown(const QString &field)
{
    // With "A" in the field and "AB" typed but refused, both the field and shown still say "A", so
    // refresh would see no change and leave "AB" standing. Clearing shownOnce forces the control
    // to be set.
    for (Binding &b : m_bindings)
        if (b.field == field)
            b.shownOnce = false;
}

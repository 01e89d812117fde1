/*
 * Rebuilds a combo box's multi-column drop-down from a dataset whenever the list opens. showPopup
 * asks the onDropDown hook first, then fillList copies the source's rows into the item model,
 * sorts them and picks the current row again, and last the popup is widened. Every cell carries
 * its row's key value in Qt::UserRole, which is how the chosen row is found after the rebuild.
 */
#include "platform/lookup/omLookupCombo.h"

#include "platform/data/omField.h"
#include "platform/data/omQuery.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace omlookup {

LookupCombo::LookupCombo(QWidget *parent)
    : QComboBox(parent), m_model(new QStandardItemModel(this)), m_view(new QTreeView(this))
{
    m_view->setRootIsDecorated(false);
    m_view->setAllColumnsShowFocus(true);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setObjectName(QStringLiteral("listView"));
    setModel(m_model);
    setView(m_view);
}

void LookupCombo::clearListColumns()
{
    m_columns.clear();
}

void LookupCombo::addListColumn(const ListColumn &column)
{
    m_columns.append(column);
}

QString LookupCombo::listFieldNames() const
{
    QStringList names;
    for (const ListColumn &c : m_columns)
        names << c.fieldName;
    return names.join(u';');
}

void LookupCombo::setListFieldIndex(int index)
{
    // The index is kept even when the model has no such column yet; fillList applies it once the
    // columns exist.
    m_listFieldIndex = index;
    if (index >= 0 && index < m_model->columnCount())
        setModelColumn(index);
}

int LookupCombo::sortColumn() const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].sortedAscending)
            return i;
    return -1;
}

bool LookupCombo::rowShows(int row, const QString &text) const
{
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (const QStandardItem *item = m_model->item(row, c); item && item->text() == text)
            return true;
    return false;
}

QVariant LookupCombo::keyOfRowShowing(int row, const QString &text) const
{
    // A key counts only while its row still shows the text: after the user types something else
    // over the item, the old key must not pull the selection back.
    const QStandardItem *item = row >= 0 ? m_model->item(row, 0) : nullptr;
    return item && rowShows(row, text) ? item->data(Qt::UserRole) : QVariant();
}

// The row of the item the box stands for: the one with the key the current
// item had, else the first showing the box's text in the list field's
// column, else in any column. An empty box stands for no item.
int LookupCombo::rowFor(const QVariant &key, const QString &text) const
{
    if (text.isEmpty())
        return -1;
    const int rows = m_model->rowCount();
    // With two rows showing "Oak", keys 7 and 9, a remembered 9 picks the second; without a key
    // the first would win.
    if (key.isValid())
        for (int r = 0; r < rows; ++r)
            if (keyOfRowShowing(r, text) == key)
                return r;
    if (const int c = m_listFieldIndex; c >= 0 && c < m_model->columnCount())
        for (int r = 0; r < rows; ++r)
            if (m_model->item(r, c)->text() == text)
                return r;
    for (int r = 0; r < rows; ++r)
        if (rowShows(r, text))
            return r;
    return -1;
}

void LookupCombo::fillList()
{
    // Signals stay blocked through the rebuild, and text and key are read before clear() drops the
    // items they come from.
    const QSignalBlocker block(this);
    const QString text = currentText();
    const QVariant key = keyOfRowShowing(currentIndex(), text);
    m_model->clear();
    m_model->setColumnCount(int(m_columns.size()));
    for (int c = 0; c < m_columns.size(); ++c)
        m_model->setHorizontalHeaderItem(c, new QStandardItem(m_columns[c].caption));
    if (m_source && m_source->active()) {
        QList<omdata::Field *> fields;
        for (const ListColumn &c : m_columns)
            fields << m_source->findField(c.fieldName);
        omdata::Field *keyField = m_keyField.isEmpty() ? nullptr : m_source->findField(m_keyField);
        // The walk moves the dataset's own cursor, so its position is noted here and put back
        // afterwards.
        const int at = m_source->recNo();
        for (m_source->first(); !m_source->eof(); m_source->next()) {
            QList<QStandardItem *> row;
            const QVariant keyValue = keyField ? keyField->value() : QVariant();
            // A field that was not found still gives an empty cell, so every row has an item in
            // each column; rowFor dereferences them without a check.
            for (omdata::Field *f : fields) {
                auto *item = new QStandardItem(f ? f->displayText() : QString());
                item->setData(keyValue, Qt::UserRole);
                item->setEditable(false);
                row << item;
            }
            if (!row.isEmpty())
                m_model->appendRow(row);
        }
        if (at > 0)
            m_source->setRecNo(at);
    }
    // Sorting renumbers the rows, so it must come before rowFor looks up the current one.
    if (const int sorted = sortColumn(); sorted >= 0)
        m_model->sort(sorted, Qt::AscendingOrder);
    if (m_listFieldIndex >= 0 && m_listFieldIndex < m_model->columnCount())
        setModelColumn(m_listFieldIndex);
    int total = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        // A width of 10 with a minimum of 20 counts as 20.
        const int width = std::max(m_columns[c].width, m_columns[c].minWidth);
        m_view->header()->resizeSection(c, width);
        total += width;
    }
    m_view->header()->setMinimumSectionSize(20);
    m_view->setHeaderHidden(m_columns.size() < 2);
    m_listWidth = total + m_view->frameWidth() * 2 + m_view->verticalScrollBar()->sizeHint().width();
    // Choosing a row of an editable box overwrites its edit text, hence the saved text is put back
    // after it.
    setCurrentIndex(rowFor(key, text));
    if (isEditable())
        setEditText(text);
}

void LookupCombo::showPopup()
{
    if (onDropDown && !onDropDown())
        return;
    fillList();
    // The base class sizes the popup itself, so the widening has to follow it.
    QComboBox::showPopup();
    // The open list is as wide as its columns, never narrower than the box.
    if (QWidget *popup = m_view->window(); m_autoSize && popup != window())
        popup->resize(std::max(popup->width(), m_listWidth), popup->height());
}

}  // namespace omlookup

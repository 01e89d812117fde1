/*
 * Lays out one radio button per item and uses the item's position as its button id, so ids and
 * item indexes are the same numbers.
 */
#include "request/mail/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include <algorithm>

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(caption, parent), m_buttons(new QButtonGroup(this))
{
    auto *grid = new QGridLayout(this);
    // Rounds up so that every item fits: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 per column,
    // which puts item 3 at row 0 of column 1. A column count below 1 counts as 1.
    const int perColumn = (int(items.size()) + std::max(columns, 1) - 1) / std::max(columns, 1);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        m_buttons->addButton(button, i);
        grid->addWidget(button, i % perColumn, i / perColumn);
    }
}

int RadioGroup::itemIndex() const
{
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are cleared.
    m_buttons->setExclusive(false);
    for (QAbstractButton *button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

int RadioGroup::count() const
{
    return int(m_buttons->buttons().size());
}

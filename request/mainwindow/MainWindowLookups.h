#pragma once
// The detail page's lookup boxes (unit, service, priority, reference, cost
// center, sub-requester): each lists the rows its lookup of the data module
// holds for the identified requester, read afresh whenever its list opens.
// The unit box lists several columns of the units, chosen per requester.
#include "platform/data/omGridColumn.h"
#include "platform/lookup/omLookupCombo.h"

#include <QComboBox>

#include <functional>

class LookupComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // Runs just before the list opens, to fill it.
    std::function<void()> onDropDown;

    void showPopup() override;
};

// A fixed list takes its value from its list only: its text cannot be typed,
// and a click on it opens the list. Otherwise any text may be typed.
void SetFixedList(QComboBox *box, bool fixed);

// The unit box: a list of several unit columns whose closing is reported.
class UnitLookupCombo : public omlookup::LookupCombo {
    Q_OBJECT
public:
    using omlookup::LookupCombo::LookupCombo;

    // Runs once the list has closed, before a chosen item is taken.
    std::function<void()> onCloseUp;

    void hidePopup() override;
};

// The list the request grid's column of a field takes its filter values from
// (the unit, service, priority, reference, cost center and sub-requester
// lookups of the data module, and the request statuses); none for a field
// without one.
omdata::ColumnLookup RequestGridLookup(const QString &field);

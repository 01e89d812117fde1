#pragma once
// The detail page's lookup boxes (unit, service, priority, reference, cost
// center, sub-requester): each lists the rows its lookup of the data module
// holds for the identified requester, read afresh whenever its list opens.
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

#pragma once
// The date box of the filter builder: a date typed in the MM/dd/yyyy form or
// picked from a calendar. It keeps whatever is typed, so that the builder can
// name a date that is none in its message, as it does for every bad value.
#include <QLineEdit>

class QCalendarWidget;
class QMenu;

namespace omgrid {

class FilterDateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit FilterDateBox(QWidget *parent = nullptr);

    QCalendarWidget *calendar() const { return m_calendar; }
    void showCalendar();  // opens at the box's date, or today when it names none

private:
    QMenu *m_popup;
    QCalendarWidget *m_calendar;
};

}  // namespace omgrid

/*
 * A text box with a calendar button, where a picked date is written into the text and so reaches
 * listeners by the same textChanged signal as typing.
 */
#include "platform/grid/omFilterDateBox.h"

#include "platform/data/omGridFilter.h"
#include "platform/sys/omClock.h"

#include <QAction>
#include <QCalendarWidget>
#include <QMenu>
#include <QStyle>
#include <QWidgetAction>

namespace omgrid {

FilterDateBox::FilterDateBox(QWidget *parent)
    : QLineEdit(parent), m_popup(new QMenu(this)), m_calendar(new QCalendarWidget(m_popup))
{
    setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
    QAction *button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("CalendarButton"));
    button->setToolTip(QStringLiteral("Calendar"));
    connect(button, &QAction::triggered, this, &FilterDateBox::showCalendar);

    m_calendar->setObjectName(QStringLiteral("Calendar"));
    m_calendar->setGridVisible(true);
    auto *holder = new QWidgetAction(m_popup);
    holder->setDefaultWidget(m_calendar);
    m_popup->addAction(holder);
    // Runs for a click and for Enter alike. The date goes in as filterValueText writes it, the
    // form apply also keeps.
    const auto pick = [this](QDate date) {
        m_popup->close();
        setText(omdata::filterValueText(omdata::FilterValueKind::Date, date));
        setFocus();
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, pick);
    connect(m_calendar, &QCalendarWidget::activated, this, pick);
}

void FilterDateBox::showCalendar()
{
    // Text that is no date, or none, opens the calendar at today and leaves the box's text alone.
    const std::optional<QVariant> date = omdata::parseFilterValue(omdata::FilterValueKind::Date, text());
    m_calendar->setSelectedDate(date ? date->toDate() : omsys::today());
    m_popup->popup(mapToGlobal(rect().bottomLeft()));
}

}  // namespace omgrid

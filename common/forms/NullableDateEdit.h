#pragma once
// A date box whose date may be empty, for date fields that can be null. The
// date is typed in the display format (or picked from a calendar that opens
// at the box's date, or at today when the box is empty). A typed date counts
// as soon as it is complete, and when the box is left or Enter is pressed;
// text that is no date is then refused with a message and the box shows its
// date again. Emptying the box empties the date.
#include <QDate>
#include <QLineEdit>

class QAction;
class QCalendarWidget;
class QFrame;
class QKeyEvent;

class NullableDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NullableDateEdit(QWidget *parent = nullptr);

    QDate date() const { return m_date; }  // null when the box is empty
    // A null date empties the box; a change emits dateChanged.
    void setDate(QDate date);

    QString displayFormat() const { return m_format; }
    void setDisplayFormat(const QString &format);

    // The calendar button (and Alt+Down or F4); on at first.
    bool calendarPopup() const;
    void setCalendarPopup(bool on);
    // Opens the calendar at the box's date, or at today when it is empty;
    // nothing when the box is read-only or has no calendar.
    void showCalendar();
    QCalendarWidget *calendarWidget() const { return m_calendar; }
    QFrame *calendarPopupFrame() const { return m_popup; }

signals:
    void dateChanged(QDate date);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The date the text names; null when it names none.
    QDate parse(const QString &text) const;
    QString textOf(QDate date) const;
    void takeTypedText(bool finished);
    void pick(QDate date);

    QDate m_date;
    QString m_format;
    QAction *m_calendarAction;
    QFrame *m_popup;
    QCalendarWidget *m_calendar;
    bool m_refusing = false;
};

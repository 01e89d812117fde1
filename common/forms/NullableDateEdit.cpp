/*
 * Edits a nullable date as text, with a calendar popup as a second way in. m_date holds the
 * accepted date, while the text may run ahead of it during typing. Edits go through takeTypedText
 * and parse, calendar and button choices through pick; setDate then brings m_date and the text
 * together, though a date typed in full is stored directly. The text changes made here use
 * setText, which does not raise textEdited, so they never loop back into takeTypedText.
 */
#include "common/forms/NullableDateEdit.h"

#include "common/omGlobals.h"
#include "common/omSysUtils.h"

#include "platform/sys/omClock.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

NullableDateEdit::NullableDateEdit(QWidget *parent) : QLineEdit(parent)
{
    m_calendarAction = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_calendarAction->setObjectName(QStringLiteral("CalendarButton"));
    m_calendarAction->setToolTip(QStringLiteral("Calendar (Alt+Down)"));
    connect(m_calendarAction, &QAction::triggered, this, &NullableDateEdit::showCalendar);

    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("CalendarPopup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    m_calendar->setGridVisible(true);
    auto *today = new QPushButton(QStringLiteral("Today"), m_popup);
    today->setObjectName(QStringLiteral("btnToday"));
    auto *clear = new QPushButton(QStringLiteral("Clear"), m_popup);
    clear->setObjectName(QStringLiteral("btnClear"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(today);
    buttons->addWidget(clear);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_calendar);
    layout->addLayout(buttons);
    // Mouse clicks and the Enter key reach pick by different signals. If both fire for one choice,
    // the second finds the date unchanged and emits nothing.
    connect(m_calendar, &QCalendarWidget::clicked, this, &NullableDateEdit::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &NullableDateEdit::pick);
    connect(today, &QPushButton::clicked, this, [this] { pick(omsys::today()); });
    connect(clear, &QPushButton::clicked, this, [this] { pick(QDate()); });

    connect(this, &QLineEdit::textEdited, this, [this] { takeTypedText(false); });
    connect(this, &QLineEdit::editingFinished, this, [this] { takeTypedText(true); });
    setDisplayFormat(FormatSettings.ShortDateFormat);
}

void NullableDateEdit::setDisplayFormat(const QString &format)
{
    m_format = format;
    // Digits and the format's separators only.
    QString allowed = QStringLiteral("0-9");
    for (const QChar c : format)
        if (!c.isLetter() && !allowed.contains(c))
            allowed += QRegularExpression::escape(QString(c));
    // The trailing * lets empty text pass, which matters because QLineEdit holds back
    // editingFinished while its validator does not accept the text.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QLatin1Char('[') + allowed + QStringLiteral("]*")), this));
    setMaxLength(int(format.size()));
    setPlaceholderText(format.toLower());
    setText(textOf(m_date));
}

QString NullableDateEdit::textOf(QDate date) const
{
    return date.isValid() ? date.toString(m_format) : QString();
}

QDate NullableDateEdit::parse(const QString &text) const
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, m_format);
    if (!d.isValid()) {
        // A month or day may come without its leading zero: "1/5/2026".
        QString shortForm = m_format;
        shortForm.replace(QStringLiteral("MM"), QStringLiteral("M")).replace(QStringLiteral("dd"), QStringLiteral("d"));
        d = QDate::fromString(t, shortForm);
    }
    return d;
}

void NullableDateEdit::setDate(QDate date)
{
    if (!date.isValid())
        date = QDate();
    const bool changed = date != m_date;
    m_date = date;
    // Equal text is left alone, since setText would move the cursor and drop the undo history.
    if (text() != textOf(date))
        setText(textOf(date));
    if (changed)
        emit dateChanged(m_date);
}

void NullableDateEdit::takeTypedText(bool finished)
{
    if (isReadOnly() || m_refusing)
        return;
    const QString typed = text().trimmed();
    if (typed.isEmpty()) {
        setDate(QDate());
        return;
    }
    const QDate d = parse(typed);
    // While typing, a date counts once it is written out in full.
    if (!finished) {
        // Under MM/dd/yyyy, "1/5/2026" parses but has 8 characters, not 10, so it waits until
        // editing is finished and is then rewritten as "01/05/2026".
        if (d.isValid() && typed.size() == m_format.size()) {
            m_date = d;
            emit dateChanged(m_date);
        }
        return;
    }
    if (d.isValid()) {
        setDate(d);
        setText(textOf(d));
        return;
    }
    // Losing focus to the message can raise editingFinished again with the same bad text; the flag
    // makes that nested call return at once.
    m_refusing = true;
    StopMsg(QStringLiteral("\"%1\" is not a valid date. Please enter the date as %2.").arg(typed, m_format));
    setText(textOf(m_date));
    m_refusing = false;
}

bool NullableDateEdit::calendarPopup() const
{
    // The action's visibility is the only place this setting is stored.
    return m_calendarAction->isVisible();
}

void NullableDateEdit::setCalendarPopup(bool on)
{
    m_calendarAction->setVisible(on);
}

void NullableDateEdit::showCalendar()
{
    if (isReadOnly() || !calendarPopup())
        return;
    const QDate typed = parse(text());
    // A date typed but not yet accepted wins over the stored one; half-typed text falls back to
    // m_date, and then to today.
    const QDate at = typed.isValid() ? typed : m_date.isValid() ? m_date : omsys::today();
    m_calendar->setSelectedDate(at);
    m_calendar->setCurrentPage(at.year(), at.month());
    m_popup->adjustSize();
    // A Qt::Popup frame is a window of its own, so it needs screen coordinates.
    m_popup->move(mapToGlobal(rect().bottomLeft()));
    m_popup->show();
    m_calendar->setFocus();
}

void NullableDateEdit::pick(QDate date)
{
    m_popup->hide();
    setDate(date);
    setFocus();
}

void NullableDateEdit::keyPressEvent(QKeyEvent *event)
{
    // Both key forms are consumed even when showCalendar declines; a plain Down still goes to the
    // line edit.
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

/*
 * Gives typed access to one column by asking the owning query for its value on each read, so a
 * field caches no value of its own. The typed readers convert what value() returns and turn a null
 * into an empty or zero result, while writes go through setValue() to the query. The free
 * functions turn stored values into text, variantText() for display and valueString() for the ISO
 * form. Both share the digit writer and the year check, and leave dates outside that range to Qt.
 */
#include "platform/data/omField.h"

#include "platform/data/omLocalDateTime.h"
#include "platform/data/omQuery.h"

namespace omdata {

// The owner is dereferenced on each read and assignment, so it must not be null and must outlive
// the field.
Field::Field(Query *owner, const QString &name) : m_owner(owner), m_name(name) {}

int Field::displayWidth() const
{
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_type) {
    case FieldType::String: return m_size > 0 ? m_size : 20;
    case FieldType::DateTime: return 18;
    case FieldType::LargeInt: return 15;
    case FieldType::Bit: return 5;
    default: return 10;
    }
}

QVariant Field::value() const
{
    return m_owner->valueOf(m_index);
}
bool Field::isNull() const
{
    return value().isNull();
}

QString Field::asString() const
{
    return variantText(value());
}

int Field::asInteger() const
{
    return int(asLargeInt());
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    // Text that is not a whole number is read as a double and cut toward zero: "3.7" gives 3,
    // "abc" gives 0.
    const double d = v.toDouble(&ok);
    return ok ? qint64(d) : 0;
}

double Field::asFloat() const
{
    const QVariant v = value();
    bool ok = false;
    const double d = v.isNull() ? 0 : v.toDouble(&ok);
    return ok ? d : 0;
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    // QVariant::toBool() would take nearly any non-empty text as true, so text is judged here:
    // "no" gives false, "y" and "2" give true.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
               s.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0 || s.toLongLong() != 0;
    }
    return v.toBool();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString) {
        // The stored form, "yyyy-MM-dd HH:mm:ss.zzz", or ISO 8601, read as the
        // local clock reads it, a time it skipped included.
        const QString text = v.toString();
        const QDateTime stored = readLocalDateTime(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        return stored.isValid() ? stored : readLocalIsoDateTime(text);
    }
    return v.toDateTime();
}

QString Field::displayText() const
{
    QString text = asString();
    // The handler starts from the default text, so one that leaves it alone changes nothing.
    if (onGetText)
        onGetText(*this, text, true);
    return text;
}

bool Field::setValue(const QVariant &v)
{
    return m_owner->assign(*this, v);
}

namespace {

// Dates and times written digit by digit, as Qt's formatter writes them for
// the years 1 to 9999, which is all a database gives; Qt's formatter parses
// its format text and goes through the locale for every value.
bool plainDate(QDate d)
{
    static const QDate first(1, 1, 1), last(9999, 12, 31);  // compared as day numbers, without a calendar computation
    return d.isValid() && d >= first && d <= last;
}

// Fills the places from the last one back, so 7 with a count of 2 becomes "07". Digits beyond
// count are dropped, so the caller must pass a count that holds the value.
char16_t *digits(char16_t *p, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        p[i] = char16_t(u'0' + value % 10);
    return p + count;
}

// "MM/dd/yyyy", then " h:mm:ss AP" unless the time is midnight.
QString shownDateTime(QDate d, QTime t)
{
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    // The longest text, such as "12/31/2024 11:59:59 PM", takes 22 characters.
    char16_t text[24];
    char16_t *p = digits(text, month, 2);
    *p++ = u'/';
    p = digits(p, day, 2);
    *p++ = u'/';
    p = digits(p, year, 4);
    if (t != QTime(0, 0)) {
        // Hour 0 becomes 12 and hour 13 becomes 1, as a 12-hour clock needs.
        const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        *p++ = u' ';
        p = digits(p, hour, hour >= 10 ? 2 : 1);
        *p++ = u':';
        p = digits(p, t.minute(), 2);
        *p++ = u':';
        p = digits(p, t.second(), 2);
        *p++ = u' ';
        *p++ = t.hour() < 12 ? u'A' : u'P';
        *p++ = u'M';
    }
    return QString(reinterpret_cast<const QChar *>(text), p - text);
}

}  // namespace

QString variantText(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        if (plainDate(t.date()) && t.time().isValid())
            return shownDateTime(t.date(), t.time());
        return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("MM/dd/yyyy"))
                                       : t.toString(QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
    }
    case QMetaType::QDate:
        if (plainDate(v.toDate()))
            return shownDateTime(v.toDate(), QTime(0, 0));
        return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case QMetaType::Double:
    // Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 shows as 0.3.
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

int localDateTimeString(const QDateTime &t, char16_t (&text)[23])
{
    const QTime time = t.time();
    if (!time.isValid() || !isLocalDateTime(t))
        return 0;
    return dateTimeString(t.date(), time.msecsSinceStartOfDay(), text);
}

int dateTimeString(QDate d, int msecsOfDay, char16_t (&text)[23])
{
    if (!plainDate(d))
        return 0;
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);  // one calendar computation for all three
    char16_t *p = digits(text, year, 4);
    *p++ = u'-';
    p = digits(p, month, 2);
    *p++ = u'-';
    p = digits(p, day, 2);
    *p++ = u'T';
    // For 3723004 milliseconds the four steps give 01, 02, 03 and 004, so the text ends in
    // "01:02:03.004".
    p = digits(p, msecsOfDay / 3600000, 2);
    *p++ = u':';
    p = digits(p, msecsOfDay / 60000 % 60, 2);
    *p++ = u':';
    p = digits(p, msecsOfDay / 1000 % 60, 2);
    *p++ = u'.';
    p = digits(p, msecsOfDay % 1000, 3);
    return int(p - text);
}

QString valueString(const QVariant &v)
{
    if (v.typeId() != QMetaType::QDateTime || v.isNull())
        return v.toString();
    char16_t text[23];
    const int length = localDateTimeString(v.toDateTime(), text);
    // The buffer has no terminator, so the returned length must bound the text.
    return length ? QString(reinterpret_cast<const QChar *>(text), length) : v.toString();
}

}  // namespace omdata

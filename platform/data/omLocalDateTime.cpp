#include "platform/data/omLocalDateTime.h"

#include "platform/data/omLocalDays.h"

#include <QVariant>

namespace omdata {

QDateTime localDateTime(QDate date, QTime time)
{
    QDateTime t(date, time);
    if (t.isValid() || !date.isValid() || !time.isValid())
        return t;
    // The wall clock read as UTC a day earlier is an instant before the
    // change (offsets lie within 14 hours of UTC and a skipped stretch is
    // shorter than the 10 hours left) and after the one before it, as no
    // zone changes its clock twice within two days: its offset is the one
    // the clock kept up to the change.
    const qint64 wallAsUtc = (date.toJulianDay() - kUnixEpochDay) * kMsPerDay + time.msecsSinceStartOfDay();
    const int before = QDateTime::fromMSecsSinceEpoch(wallAsUtc - kMsPerDay).offsetFromUtc();
    return QDateTime(date, time, Qt::OffsetFromUTC, before);
}

QDateTime localStartOfDay(QDate date)
{
    return localDateTime(date, QTime(0, 0));
}

namespace {

// What Qt read, a local time made again of its date and time: Qt reads a
// time the local clock skipped as an invalid date-time that still holds
// them, and a time it passed twice as either of the two, where the values
// read from the database are always made as localDateTime makes them.
QDateTime readLocal(const QDateTime &read)
{
    if (read.timeSpec() != Qt::LocalTime || !read.date().isValid() || !read.time().isValid())
        return read;
    return localDateTime(read.date(), read.time());
}

}  // namespace

QDateTime readLocalDateTime(const QString &text, const QString &form)
{
    return readLocal(QDateTime::fromString(text, form));
}

QDateTime readLocalIsoDateTime(const QString &text)
{
    // Qt reads a date alone as the first time the clock shows that day.
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? localStartOfDay(date) : QDateTime();
    }
    return readLocal(QDateTime::fromString(text, Qt::ISODateWithMs));
}

bool isLocalDateTime(const QDateTime &t)
{
    if (t.timeSpec() == Qt::LocalTime)
        return true;
    if (t.timeSpec() != Qt::OffsetFromUTC)
        return false;
    const QDateTime local = localDateTime(t.date(), t.time());
    return local.timeSpec() == Qt::OffsetFromUTC && local.offsetFromUtc() == t.offsetFromUtc();
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a != b)
        return false;
    if (a.typeId() != QMetaType::QDateTime || b.typeId() != QMetaType::QDateTime)
        return true;
    const QDateTime x = a.toDateTime(), y = b.toDateTime();
    return x.date() == y.date() && x.time() == y.time();
}

}  // namespace omdata

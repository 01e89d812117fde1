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

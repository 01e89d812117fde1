#include "platform/data/omLocalDays.h"

#include <QDateTime>

namespace omdata {

namespace {

// The day's offset when its first, middle and last moments keep their local
// times and share one offset (no zone changes its clock twice in a day).
std::optional<int> wholeDayOffset(qint64 julianDay)
{
    const QDate day = QDate::fromJulianDay(julianDay);
    if (!day.isValid())
        return std::nullopt;
    std::optional<int> offset;
    for (const QTime time : {QTime(0, 0), QTime(12, 0), QTime(23, 59, 59, 999)}) {
        const QDateTime moment(day, time);
        if (!moment.isValid() || moment.date() != day || moment.time() != time ||
            (offset && *offset != moment.offsetFromUtc()))
            return std::nullopt;
        offset = moment.offsetFromUtc();
    }
    return offset;
}

}  // namespace

std::optional<int> LocalDays::offsetSeconds(qint64 julianDay)
{
    const auto known = m_days.constFind(julianDay);
    if (known != m_days.constEnd())
        return *known;
    return *m_days.insert(julianDay, wholeDayOffset(julianDay));
}

}  // namespace omdata

#pragma once
// The local clock day by day: on a day it neither springs forward nor falls
// back, every time of the day is a valid local time, made into a QDateTime it
// keeps its date and time, and it lies the day's offset from UTC. Readers of
// many stored local date-times take that day's offset once instead of making
// a QDateTime, with its time-zone computation, for each value; a day the
// clock changes on has no offset here and its values are made one by one.
// Days asked for are kept, so one object serves one result.
#include <QHash>

#include <optional>

namespace omdata {

class LocalDays {
public:
    // Seconds east of UTC the whole day, or none on a day the clock changes.
    std::optional<int> offsetSeconds(qint64 julianDay);

private:
    QHash<qint64, std::optional<int>> m_days;
};

}  // namespace omdata

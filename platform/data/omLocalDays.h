#pragma once
// The local clock day by day: on a day it neither springs forward nor falls
// back, every time of the day is a valid local time, made into a QDateTime it
// keeps its date and time, and it lies the day's offset from UTC. Readers of
// many stored local date-times take that day's offset once instead of making
// a QDateTime, with its time-zone computation, for each value; a day on
// which some local time is skipped or repeated has no offset here, whatever
// the hour of the change (a clock going back at 24:00 repeats the day's last
// hour), and its values are made one by one.
// Days asked for are kept, so one object serves one result.
#include <QHash>

#include <optional>

namespace omdata {

// A day's milliseconds and the Julian day of 1970-01-01: a day's local time
// less its offset is an instant.
inline constexpr qint64 kMsPerDay = 86'400'000;
inline constexpr qint64 kUnixEpochDay = 2'440'588;

class LocalDays {
public:
    // Seconds east of UTC the whole day, or none on a day the clock changes.
    std::optional<int> offsetSeconds(qint64 julianDay);

private:
    QHash<qint64, std::optional<int>> m_days;
};

}  // namespace omdata

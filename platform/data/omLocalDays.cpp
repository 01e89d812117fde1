#include "platform/data/omLocalDays.h"

#include <QDateTime>

#include <algorithm>

namespace omdata {

namespace {

constexpr qint64 kMsPerHour = kMsPerDay / 24;

int offsetAt(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).offsetFromUtc();
}

// The first instant after `from` that has the offset of `to`, the two lying
// on either side of one clock change.
qint64 clockChange(qint64 from, qint64 to)
{
    const int later = offsetAt(to);
    while (to - from > 1) {
        const qint64 middle = from + (to - from) / 2;
        (offsetAt(middle) == later ? to : from) = middle;
    }
    return to;
}

// The day's offset when each of its local times is one instant, at that
// offset. The day's midnights read as UTC bound the instants whose local
// times can fall on it, widened by the widest offsets there are (14 hours
// east, 12 west). The offsets are read from instants, as QDateTime reads
// local time, so the day's clock change is found wherever it lies: at 02:00,
// at 24:00, or the hour before the day's end repeated by a change just after
// it. No zone changes its clock twice within these two days.
std::optional<int> wholeDayOffset(qint64 julianDay)
{
    const qint64 start = (julianDay - kUnixEpochDay) * kMsPerDay;
    const qint64 end = start + kMsPerDay;
    const qint64 from = start - 15 * kMsPerHour;
    const qint64 to = end + 13 * kMsPerHour;
    const qint64 before = offsetAt(from);
    const qint64 after = offsetAt(to);
    if (before == after)
        return int(before);
    // Instants before the change read as their time plus `before`, from
    // the change on plus `after`: the day lies wholly on one side or not.
    const qint64 change = clockChange(from, to);
    if (change >= end - std::min(before, after) * 1000)
        return int(before);
    if (change <= start - std::max(before, after) * 1000)
        return int(after);
    return std::nullopt;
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

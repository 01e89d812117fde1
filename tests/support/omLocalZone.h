#pragma once
// The process's local time zone set for a test (the TZ variable, read again
// at once), the one before put back at the end. A POSIX rule such as
// "CET-1CEST,M3.5.0,M10.5.0/3" needs no zone files.
#include <QByteArray>
#include <QDate>
#include <QtGlobal>

#include <ctime>
#include <optional>
#include <vector>

namespace omtest {

class LocalZone {
public:
    explicit LocalZone(const char *zone)
        : m_before(qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt)
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~LocalZone()
    {
        if (m_before)
            qputenv("TZ", *m_before);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    std::optional<QByteArray> m_before;
};

// Central Europe's clock: forward an hour at 02:00 on the last Sunday of
// March (2024-03-31), back at 03:00 on the last Sunday of October (2024-10-27).
constexpr const char *kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Chile's clock, changing at 24:00: back an hour at the end of the first
// Saturday of April (2024-04-06 repeats 23:00 to 24:00), forward at the end
// of the first Saturday of September (2024-09-08 has no 00:00 to 01:00).
constexpr const char *kSantiago = "<-04>4<-03>,M9.1.6/24,M4.1.6/24";

// Beirut's clock: forward and back at 00:00, the day before repeating its
// last hour.
constexpr const char *kBeirut = "EET-2EEST,M3.5.0/0,M10.5.0/0";

// Havana's clock: back at 01:00 to 00:00, the day's first hour repeated.
constexpr const char *kHavana = "CST5CDT,M3.2.0/0,M11.1.0/1";

// Zones whose clocks change at different hours of the day, with the days of
// 2024 they change on.
struct ClockChanges {
    const char *zone;
    std::vector<QDate> changeDays;
};
inline const std::vector<ClockChanges> &clockChangeZones()
{
    static const std::vector<ClockChanges> zones = {
        {kCentralEurope, {QDate(2024, 3, 31), QDate(2024, 10, 27)}},
        {kSantiago, {QDate(2024, 4, 6), QDate(2024, 9, 8)}},
        {kBeirut, {QDate(2024, 3, 31), QDate(2024, 10, 26)}},
        // Cairo: forward at 00:00 on a Friday, back at 24:00 on a Thursday
        {"EET-2EEST,M4.5.5/0,M10.5.4/24", {QDate(2024, 4, 26), QDate(2024, 10, 31)}},
        {kHavana, {QDate(2024, 3, 10), QDate(2024, 11, 3)}},
    };
    return zones;
}

// Every quarter of an hour from the day before each of the days to the day
// after it.
inline std::vector<std::pair<QDate, QTime>> quarterHoursAround(const std::vector<QDate> &days)
{
    std::vector<std::pair<QDate, QTime>> stamps;
    for (const QDate day : days)
        for (int quarter = 0; quarter < 3 * 96; ++quarter)
            stamps.emplace_back(day.addDays(quarter / 96 - 1), QTime::fromMSecsSinceStartOfDay(quarter % 96 * 900'000));
    return stamps;
}

}  // namespace omtest

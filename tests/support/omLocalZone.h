#pragma once
// The process's local time zone set for a test (the TZ variable, read again
// at once), the one before put back at the end. A POSIX rule such as
// "CET-1CEST,M3.5.0,M10.5.0/3" needs no zone files.
#include <QByteArray>
#include <QtGlobal>

#include <ctime>
#include <optional>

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

}  // namespace omtest

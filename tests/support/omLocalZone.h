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

}  // namespace omtest

#pragma once
// The date and time the programs see, behind a replaceable service so tests
// can fix them. Every "now" in the programs is read through here.
#include <QDate>
#include <QDateTime>

namespace omsys {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;  // the current moment, as local time or UTC
};

// The service in use: the system clock unless a test installed another.
const Clock &clock();
// Installs a service (not owned); nullptr restores the system clock.
void setClock(const Clock *clock);

// The current moment as local time, as UTC, and today's local date.
QDateTime now();
QDateTime nowUtc();
QDate today();

}  // namespace omsys

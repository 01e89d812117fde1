/*
 * Derives local time, UTC and today's date from one replaceable clock, so an installed clock moves
 * all of them together.
 */
#include "platform/sys/omClock.h"

#include "platform/sys/omReplaceableService.h"

namespace omsys {
namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

ReplaceableService<const Clock, SystemClock> service;

}  // namespace

const Clock &clock()
{
    return service.get();
}

void setClock(const Clock *c)
{
    service.install(c);
}

QDateTime now()
{
    return clock().now().toLocalTime();
}

QDateTime nowUtc()
{
    return clock().now().toUTC();
}

QDate today()
{
    // Taken after the conversion to local time: 23:30 UTC is already the next day two hours east.
    return now().date();
}

}  // namespace omsys

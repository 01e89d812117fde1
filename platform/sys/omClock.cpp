#include "platform/sys/omClock.h"

namespace omsys {
namespace {

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const Clock *installed = nullptr;

}  // namespace

const Clock &clock()
{
    static const SystemClock system;
    return installed ? *installed : system;
}

void setClock(const Clock *c) { installed = c; }

QDateTime now() { return clock().now().toLocalTime(); }

QDateTime nowUtc() { return clock().now().toUTC(); }

QDate today() { return now().date(); }

}  // namespace omsys

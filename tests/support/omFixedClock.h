#pragma once
// Test double for the clock: the programs see the time the test set, which
// moves only when the test moves it. Installs itself for its lifetime.
#include "platform/sys/omClock.h"

#include <utility>

namespace omtest {

class FixedClock final : public omsys::Clock {
public:
    // A weekday morning, away from midnight and from a change of daylight time.
    explicit FixedClock(QDateTime at = QDateTime(QDate(2027, 3, 9), QTime(9, 30))) : time(std::move(at))
    {
        omsys::setClock(this);
    }
    ~FixedClock() override { omsys::setClock(nullptr); }
    QDateTime now() const override { return time; }

    QDateTime time;
};

}  // namespace omtest

#pragma once
// Test double for the computer and user names the programs see. Installs
// itself for its lifetime; the names can be changed at any time.
#include "platform/sys/omHostIdentity.h"

#include <utility>

namespace omtest {

class FakeHost final : public omsys::HostIdentity {
public:
    explicit FakeHost(QString computerName = QStringLiteral("DESK1"), QString userName = QStringLiteral("ann"))
        : computer(std::move(computerName)), user(std::move(userName))
    {
        omsys::setHostIdentity(this);
    }
    ~FakeHost() override { omsys::setHostIdentity(nullptr); }
    QString computerName() const override { return computer; }
    QString userName() const override { return user; }

    QString computer;
    QString user;
};

}  // namespace omtest

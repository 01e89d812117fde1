#pragma once
// The computer's name and the name of the user running the program, behind a
// replaceable service so tests can pick them.
#include <QString>

namespace omsys {

class HostIdentity {
public:
    virtual ~HostIdentity() = default;
    virtual QString computerName() const = 0;  // the short host name
    virtual QString userName() const = 0;      // the account of the effective user
};

// The service in use: the real machine unless a test installed another.
const HostIdentity &hostIdentity();
// Installs a service (not owned); nullptr restores the real one.
void setHostIdentity(const HostIdentity *identity);

}  // namespace omsys

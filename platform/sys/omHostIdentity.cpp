#include "platform/sys/omHostIdentity.h"

#include "platform/sys/omReplaceableService.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace omsys {
namespace {

class SystemIdentity final : public HostIdentity {
public:
    QString computerName() const override { return QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0); }

    // From the account database, never from the environment, which the user
    // can set to anything.
    QString userName() const override
    {
        const passwd *pw = getpwuid(geteuid());
        return pw && pw->pw_name ? QString::fromLocal8Bit(pw->pw_name).trimmed() : QString();
    }
};

ReplaceableService<const HostIdentity, SystemIdentity> service;

}  // namespace

const HostIdentity &hostIdentity()
{
    return service.get();
}

void setHostIdentity(const HostIdentity *identity)
{
    service.install(identity);
}

}  // namespace omsys

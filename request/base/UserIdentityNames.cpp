/*
 * Reads both names from the host identity at each call.
 */
#include "request/base/UserIdentityNames.h"

#include "platform/sys/omHostIdentity.h"

QString WindowsLoginName()
{
    return omsys::hostIdentity().userName();
}

QString GetLocalComputerName()
{
    return omsys::hostIdentity().computerName();
}

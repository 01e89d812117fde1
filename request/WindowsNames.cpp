/*
 * Passes both name requests on to the host identity object.
 */
#include "WindowsNames.h"

#include "omHostIdentity.h"

QString WindowsLoginName()
{
    return omsys::hostIdentity().userName();
}

QString GetLocalComputerName()
{
    return omsys::hostIdentity().computerName();
}

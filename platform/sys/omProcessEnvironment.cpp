#include "platform/sys/omProcessEnvironment.h"

#include <QByteArray>

namespace omsys {

void prepareProcessEnvironment()
{
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

}  // namespace omsys

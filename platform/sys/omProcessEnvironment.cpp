/*
 * Fixes two process-wide settings, the time zone variable and SQLite's memory statistics.
 */
#include "platform/sys/omProcessEnvironment.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcProcessEnvironment, "om.sys.environment")

namespace omsys {

void prepareProcessEnvironment()
{
    // A TZ that is set but empty counts as set and is kept.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // The static makes the call once; later calls only look at the result it kept.
    static const int engineSet = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    if (engineSet != SQLITE_OK)
        qCDebug(lcProcessEnvironment) << "SQLite had started already; its memory statistics stay on:"
                                      << sqlite3_errstr(engineSet);
}

}  // namespace omsys

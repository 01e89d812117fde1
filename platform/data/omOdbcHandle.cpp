#include "platform/data/omOdbcHandle.h"

#include "platform/data/omDatabaseError.h"

#include <sql.h>

namespace omdata {

void *odbcHandle(const QVariant &handle)
{
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>() || !*static_cast<const SQLHANDLE *>(handle.constData()))
        throw DatabaseError(QStringLiteral("The database driver gives no ODBC handle"));
    return *static_cast<const SQLHANDLE *>(handle.constData());
}

}  // namespace omdata

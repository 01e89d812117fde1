/*
 * Takes the raw ODBC handle out of a variant, and joins a handle's diagnostic records into one
 * text, to be asked for before another call on that handle replaces them.
 */
#include "platform/data/omOdbcHandle.h"

#include "platform/data/omDatabaseError.h"

#include <QStringList>

#include <sqlext.h>

namespace omdata {

void *odbcHandle(const QVariant &handle)
{
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>() || !*static_cast<const SQLHANDLE *>(handle.constData()))
        throw DatabaseError(QStringLiteral("The database driver gives no ODBC handle"));
    return *static_cast<const SQLHANDLE *>(handle.constData());
}

QString odbcDiagnostics(short handleType, void *handle)
{
    QStringList messages;
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1];
    SQLCHAR text[SQL_MAX_MESSAGE_LENGTH];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Records are numbered from 1 and the first number without one ends the loop; length may
    // exceed a cut message's buffer, hence the cap.
    for (SQLSMALLINT i = 1;
         SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, i, state, &native, text, sizeof text, &length)); ++i)
        messages << QString::fromLocal8Bit(reinterpret_cast<const char *>(text),
                                           std::min<qsizetype>(length, qsizetype(sizeof text) - 1));
    return messages.join(u' ');
}

}  // namespace omdata

/*
 * Builds one message from a Qt SQL error, joining driver and database text without repeating the
 * driver's words or returning nothing.
 */
#include "platform/data/omDatabaseError.h"

#include <QSqlError>

namespace omdata {

QString errorText(const QSqlError &e)
{
    QString text = e.databaseText();
    if (!e.driverText().isEmpty() && !text.contains(e.driverText()))
        text = text.isEmpty() ? e.driverText() : e.driverText() + QStringLiteral(": ") + text;
    return text.isEmpty() ? QStringLiteral("The database statement failed") : text;
}

}  // namespace omdata

/*
 * Ties a database transaction to the lifetime of an object: the constructor begins it, commit()
 * ends it, and the destructor rolls back while m_open is still true.
 */
#include "platform/data/omTransaction.h"

#include <QLoggingCategory>
#include <QSqlError>

Q_LOGGING_CATEGORY(lcTransaction, "om.data.transaction")

namespace omdata {

namespace {

QString failure(const QString &step, const QSqlError &error)
{
    const QString detail = error.text().trimmed();
    return detail.isEmpty() ? step : step + QStringLiteral(": ") + detail;
}

}  // namespace

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    // Reconnecting comes before the transaction begins, as a new session would not carry one
    // already started.
    m_connection.reconnectIfLost();
    m_hold.emplace(&m_connection);
    QSqlDatabase db = m_connection.database();
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("The database connection is not open"));
    // When the constructor throws, the destructor does not run, so no rollback is tried for a
    // transaction that never began; m_hold is still released.
    if (!db.transaction())
        throw DatabaseError(failure(QStringLiteral("The database could not start a transaction"), db.lastError()));
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    QSqlDatabase db = m_connection.database();
    if (!db.rollback())
        qCWarning(lcTransaction) << "Rolling back a transaction failed:" << db.lastError().text();
}

void Transaction::commit()
{
    QSqlDatabase db = m_connection.database();
    if (!db.commit())
        throw DatabaseError(failure(QStringLiteral("The database could not commit a transaction"), db.lastError()));
    // Reached only when the commit succeeded.
    m_open = false;
}

}  // namespace omdata

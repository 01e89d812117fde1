#include "platform/data/omReadOnlyScope.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

Q_LOGGING_CATEGORY(lcReadOnlyScope, "om.data.readonly")

namespace omdata {

namespace {

QString beginning(Dialect dialect)
{
    return dialect == Dialect::Sqlite ? QStringLiteral("pragma query_only = on") : QStringLiteral("begin transaction");
}

// On SQL Server only the scope's own transaction is open on the connection, so
// whatever the statements left open is rolled back with it.
QString ending(Dialect dialect)
{
    return dialect == Dialect::Sqlite ? QStringLiteral("pragma query_only = off")
                                      : QStringLiteral("if @@trancount > 0 rollback transaction");
}

ReadOnlyScope::Runner statementsOn(Connection *connection)
{
    if (connection)
        connection->reconnectIfLost();
    if (!connection || !connection->connected())
        throw DatabaseError(QStringLiteral("The database connection is not open"));
    // Run directly and forward-only, each a batch of its own: SQL Server
    // keeps a transaction a batch begins, where one begun in a prepared
    // statement's procedure call is refused for leaving it open; and a
    // scrollable statement would reach the server as a cursor opened on it.
    return [connection](const QString &sql) {
        QSqlQuery q(connection->database());
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw DatabaseError(errorText(q.lastError()));
    };
}

}  // namespace

ReadOnlyScope::ReadOnlyScope(Connection *connection)
    : m_dialect(dialectOf(connection)), m_run(statementsOn(connection))
{
    m_hold.emplace(connection);
    m_run(beginning(m_dialect));
}

ReadOnlyScope::ReadOnlyScope(Dialect dialect, Runner run) : m_dialect(dialect), m_run(std::move(run))
{
    m_run(beginning(m_dialect));
}

ReadOnlyScope::~ReadOnlyScope()
{
    try {
        m_run(ending(m_dialect));
    } catch (const DatabaseError &e) {
        qCWarning(lcReadOnlyScope).noquote()
            << "Allowing writes again after a read-only statement failed:" << e.message();
    }
}

}  // namespace omdata

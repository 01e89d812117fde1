#pragma once
// The database connection the programs open with a connection string in the
// settings' syntax; it runs over Qt SQL and unixODBC.
#include "platform/data/omDatabaseError.h"
#include "platform/data/omOdbcFetch.h"
#include "platform/data/omStatementRelease.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace omdata {

enum class Dialect { SqlServer, Sqlite };

class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    void setDriverName(const QString &driverId);  // "MSSQL" / "ODBC": used when the string has no DriverID
    QString driverName() const;
    void clearParams();
    void setConnectionString(const QString &s);
    QString connectionString() const;
    void setLoginPrompt(bool on);  // accepted; a login is never prompted for
    bool loginPrompt() const;

    void open();  // throws DatabaseError with the driver's message
    void close();
    bool connected() const;
    Dialect dialect() const;        // of the open connection (or the last one opened)
    QString databaseFile() const;   // with the SQLite driver: the file of the open connection (or the last one)
    QSqlDatabase database() const;  // valid while open; for a statement: the one being freed is freed first
    // Frees a statement whose rows have been read while the program goes on;
    // done before the connection's next statement and before it closes.
    void releaseStatement(QSqlQuery &&statement);
    const OdbcDriverTraits &driverTraits();  // of the open connection's driver, asked once; throws DatabaseError

    // The link to the server broke (the server closed the connection, the
    // network failed): the driver knows its connection is dead, or opening it
    // again failed.
    bool linkLost() const;
    // A statement's failure as an error; when the link broke, it says so.
    DatabaseError failure(const QString &message) const;
    // Before a statement: a connection whose link broke connects again,
    // unless a session hold lives (the statements of a transaction or a
    // read-only scope belong to the session that is gone, and fail). The rows
    // queries hold stay. Throws DatabaseError when it cannot connect.
    void reconnectIfLost();

    // While one lives, the connection keeps its session: it is not made
    // again when its link breaks.
    class SessionHold {
    public:
        explicit SessionHold(Connection *connection);
        ~SessionHold();
        SessionHold(const SessionHold &) = delete;
        SessionHold &operator=(const SessionHold &) = delete;

    private:
        QPointer<Connection> m_connection;
    };

signals:
    void aboutToClose();  // queries on this connection drop their statements

private:
    QString m_driverName;
    QString m_connectionString;
    QString m_qtName;  // this connection's name in Qt SQL
    bool m_loginPrompt = false;
    Dialect m_dialect = Dialect::SqlServer;
    QString m_databaseFile;
    std::optional<OdbcDriverTraits> m_driverTraits;
    int m_sessionHolds = 0;
    mutable StatementRelease m_release;
};

// The dialect of a connection; SQL Server without one.
Dialect dialectOf(const Connection *connection);

}  // namespace omdata

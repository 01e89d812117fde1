/*
 * Manages one named Qt ODBC connection: open translates the connection string, registers a
 * QSqlDatabase under the object's own name and records the dialect, and close removes it again.
 * Statements given to releaseStatement are freed through m_release, and close, database and
 * linkLost wait for that before they use the connection. failure and reconnectIfLost both rely on
 * linkLost, one to word the error and the other to repair the link.
 */
#include "platform/data/omConnection.h"

#include "platform/data/omConnectionString.h"
#include "platform/data/omOdbcHandle.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>

#include <sqlext.h>

Q_LOGGING_CATEGORY(lcConnection, "om.data.connection")

namespace omdata {

namespace {
QString nextQtName()
{
    static QAtomicInteger<quint64> counter;
    // The atomic counter gives each object a different name, even when connections are made in
    // several threads; the first is omdata-1.
    return QStringLiteral("omdata-%1").arg(++counter);
}
}  // namespace

Connection::Connection(QObject *parent) : QObject(parent), m_qtName(nextQtName()) {}

Connection::~Connection()
{
    close();
}

void Connection::setDriverName(const QString &driverId)
{
    m_driverName = driverId;
}
QString Connection::driverName() const
{
    return m_driverName;
}
void Connection::clearParams()
{
    m_connectionString.clear();
}
void Connection::setConnectionString(const QString &s)
{
    m_connectionString = s;
}
QString Connection::connectionString() const
{
    return m_connectionString;
}
void Connection::setLoginPrompt(bool on)
{
    m_loginPrompt = on;
}
bool Connection::loginPrompt() const
{
    return m_loginPrompt;
}

void Connection::open()
{
    // The old connection goes first, so a failed open leaves the object closed and not on its
    // previous database.
    close();
    const OdbcTarget target = odbcTargetFor(m_connectionString, m_driverName);
    // the SQLite driver would create a missing file and open it empty
    if (target.sqlite && target.databaseFile != QStringLiteral(":memory:") && !QFileInfo(target.databaseFile).isFile())
        throw DatabaseError(QStringLiteral("The database file \"%1\" does not exist").arg(target.databaseFile));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_qtName);
        if (!db.isValid()) {
            // removeDatabase expects no QSqlDatabase copy to be alive, so db is emptied before the
            // name is removed. The success path reaches the same state by ending the block.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_qtName);
            throw DatabaseError(QStringLiteral("The ODBC database driver of Qt is not installed"));
        }
        db.setDatabaseName(target.attributes);
        // ODBC 3: Qt's driver asks for ODBC 2 unless told, and in ODBC 2 a
        // driver fetches one row a call whatever the block size (FreeTDS
        // then leaves the rows-fetched count alone).
        QStringList options{QStringLiteral("SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3")};
        // A timeout of 0 is passed on; a negative one adds no option and leaves the driver's own
        // default.
        if (target.loginTimeout >= 0)
            options << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(target.loginTimeout);
        db.setConnectOptions(options.join(u';'));
        if (!db.open()) {
            // The error is copied out before db is emptied, since the message is built from it
            // afterwards.
            const QSqlError err = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_qtName);
            QString message = err.driverText();
            if (!err.databaseText().isEmpty())
                message += (message.isEmpty() ? QString() : QStringLiteral(": ")) + err.databaseText();
            throw DatabaseError(message.isEmpty() ? QStringLiteral("The database connection failed") : message);
        }
    }
    // Recorded only once the connection is open; after a failed open both still describe the last
    // successful one.
    m_dialect = target.sqlite ? Dialect::Sqlite : Dialect::SqlServer;
    m_databaseFile = target.databaseFile;
}

void Connection::close()
{
    // A statement still being freed needs the ODBC connection, so closing waits for it.
    m_release.wait();
    m_driverTraits.reset();
    // With nothing registered no signal is sent, which lets open, the destructor and callers close
    // repeatedly.
    if (!QSqlDatabase::contains(m_qtName))
        return;
    // Sent while the connection is still registered, so directly connected listeners can let go of
    // their statements in time.
    emit aboutToClose();
    {
        // Passing false keeps the lookup from opening a closed connection as a side effect.
        QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_qtName);
}

bool Connection::connected() const
{
    return QSqlDatabase::contains(m_qtName) && QSqlDatabase::database(m_qtName, false).isOpen();
}

Dialect Connection::dialect() const
{
    return m_dialect;
}

QString Connection::databaseFile() const
{
    return m_databaseFile;
}

Dialect dialectOf(const Connection *connection)
{
    return connection ? connection->dialect() : Dialect::SqlServer;
}

QSqlDatabase Connection::database() const
{
    m_release.wait();
    return QSqlDatabase::database(m_qtName, false);
}

void Connection::releaseStatement(QSqlQuery &&statement)
{
    m_release.start(std::move(statement));
}

const OdbcDriverTraits &Connection::driverTraits()
{
    if (!connected())
        throw DatabaseError(QStringLiteral("The database connection is not open"));
    // The driver is asked once per link; close and reconnectIfLost drop the answer so that a new
    // link is asked afresh.
    if (!m_driverTraits) {
        m_driverTraits = askOdbcDriver(database().driver()->handle());
        m_driverTraits->dateTimesAsText = m_dialect == Dialect::Sqlite;
    }
    return *m_driverTraits;
}

bool Connection::linkLost() const
{
    m_release.wait();  // the statement being freed is done with the connection first
    if (!QSqlDatabase::contains(m_qtName))
        return false;  // closed, or never opened
    const QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
    // A reconnect that failed leaves the connection registered but not open. Counting that as lost
    // makes the next reconnectIfLost try again.
    if (!db.isOpen())
        return true;
    SQLUINTEGER dead = SQL_CD_FALSE;
    const SQLRETURN r =
        SQLGetConnectAttr(odbcHandle(db.driver()->handle()), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
    // A driver that cannot answer the question counts as still connected, so an unsupported
    // attribute never triggers a reconnect.
    return SQL_SUCCEEDED(r) && dead == SQL_CD_TRUE;
}

DatabaseError Connection::failure(const QString &message) const
{
    if (!linkLost())
        return DatabaseError(message);
    return DatabaseError(QStringLiteral("The connection to the database server was lost; the next action connects "
                                        "again.\r\n%1")
                             .arg(message));
}

void Connection::reconnectIfLost()
{
    // A new link starts a new server session without the old one's state, such as temporary
    // tables, so a broken link is left alone while a SessionHold exists.
    if (m_sessionHolds > 0 || !linkLost())
        return;
    qCWarning(lcConnection) << "The link to the database server broke; connecting again";
    m_driverTraits.reset();
    QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
    // Closing the QSqlDatabase directly keeps its name and options for the reopening and does not
    // emit aboutToClose, unlike Connection::close.
    db.close();
    if (!db.open()) {
        const QSqlError err = db.lastError();
        throw DatabaseError(QStringLiteral("The connection to the database server was lost, and connecting again "
                                           "failed.\r\n%1")
                                .arg(errorText(err)));
    }
}

Connection::SessionHold::SessionHold(Connection *connection) : m_connection(connection)
{
    if (m_connection)
        ++m_connection->m_sessionHolds;
}

Connection::SessionHold::~SessionHold()
{
    if (m_connection)
        --m_connection->m_sessionHolds;
}

}  // namespace omdata

#pragma once
// While one lives, the database itself refuses to write on a connection, so
// that a statement read as a SELECT but run as something else writes nothing:
// on SQLite "PRAGMA query_only" is on (the SQLite driver runs one statement a
// call, so a statement cannot both switch it off and write); on SQL Server the
// statements run in a transaction that is always rolled back. Nothing the
// program writes itself may run on the connection meanwhile.
#include "platform/data/omConnection.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace omdata {

class ReadOnlyScope {
public:
    using Runner = std::function<void(const QString &sql)>;

    // Throws DatabaseError when the connection is not open or the database
    // refuses the statements that begin the scope.
    explicit ReadOnlyScope(Connection *connection);
    // The same with each statement handed to run, which throws DatabaseError
    // when it fails: a seam for a database the tests cannot reach.
    ReadOnlyScope(Dialect dialect, Runner run);
    ~ReadOnlyScope();  // writing allowed again (or the transaction rolled back); a failure is logged
    ReadOnlyScope(const ReadOnlyScope &) = delete;
    ReadOnlyScope &operator=(const ReadOnlyScope &) = delete;

private:
    std::optional<Connection::SessionHold> m_hold;  // the scope's transaction lives in the session it began in
    Dialect m_dialect;
    Runner m_run;
};

}  // namespace omdata

#pragma once
// One transaction on a connection: what the statements between its start and
// commit() write is kept all together or not at all. A transaction left
// without commit(), by an error or a return, is rolled back.
#include "platform/data/omConnection.h"

#include <optional>

namespace omdata {

class Transaction {
public:
    explicit Transaction(Connection &connection);  // starts it; throws DatabaseError
    ~Transaction();                                // rolls back unless committed; a failure is logged
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();  // throws DatabaseError, and the transaction is then rolled back when it goes

private:
    Connection &m_connection;
    std::optional<Connection::SessionHold> m_hold;  // the transaction lives in the session it began in
    bool m_open = true;
};

}  // namespace omdata

#pragma once
// A bound on the time one statement runs: when it has run longer, the
// statement is cancelled from a thread of its own (SQLCancel, which both
// drivers honour while the statement executes or fetches; the SQLite driver
// ignores a query timeout), and the call running it fails.
#include <QVariant>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace omdata {

class StatementDeadline {
public:
    explicit StatementDeadline(std::chrono::milliseconds limit);
    ~StatementDeadline();  // stops watching, before the statement is freed
    StatementDeadline(const StatementDeadline &) = delete;
    StatementDeadline &operator=(const StatementDeadline &) = delete;

    // Starts the clock for the prepared statement whose ODBC handle Qt's
    // result gives (QSqlResult::handle()); throws DatabaseError when it is none.
    void watch(const QVariant &statementHandle);
    void stop();  // the statement has ended; waits for the watch to end
    bool expired() const;
    std::chrono::milliseconds limit() const { return m_limit; }

private:
    std::chrono::milliseconds m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stop = false;
    bool m_expired = false;
    std::thread m_watch;
};

}  // namespace omdata

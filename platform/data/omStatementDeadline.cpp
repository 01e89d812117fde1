/*
 * Gives each watched statement a thread that sleeps until the limit passes or stop() wakes it, and
 * cancels the statement in the first case. The mutex guards the two flags that this thread shares
 * with the caller.
 */
#include "platform/data/omStatementDeadline.h"

#include "platform/data/omOdbcHandle.h"

#include <QLoggingCategory>

#include <sql.h>

Q_LOGGING_CATEGORY(lcStatementDeadline, "om.data.deadline")

namespace omdata {

StatementDeadline::StatementDeadline(std::chrono::milliseconds limit) : m_limit(limit) {}

StatementDeadline::~StatementDeadline()
{
    stop();
}

void StatementDeadline::watch(const QVariant &statementHandle)
{
    // The earlier thread must be joined first: assigning to a std::thread that is still joinable
    // ends the program.
    stop();
    const SQLHSTMT statement = odbcHandle(statementHandle);
    m_stop = false;
    m_expired = false;
    m_watch = std::thread([this, statement] {
        std::unique_lock lock(m_mutex);
        // Returns the value of m_stop, so a spurious wake-up goes on waiting, and a stop() that
        // came before the wait began is still seen.
        if (m_stopped.wait_for(lock, m_limit, [this] { return m_stop; }))
            return;
        m_expired = true;
        // Under the lock: the statement is freed only after stop() took it.
        const SQLRETURN r = SQLCancel(statement);
        if (!SQL_SUCCEEDED(r))
            qCWarning(lcStatementDeadline) << "Cancelling a statement that ran out of time failed, code" << r;
    });
}

void StatementDeadline::stop()
{
    if (!m_watch.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_stopped.notify_all();
    m_watch.join();
}

bool StatementDeadline::expired() const
{
    const std::lock_guard lock(m_mutex);
    return m_expired;
}

}  // namespace omdata

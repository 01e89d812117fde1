/*
 * Moves a finished statement to a thread that destroys it, one at a time. start() and the
 * destructor both go through wait(), so at most one such thread exists.
 */
#include "platform/data/omStatementRelease.h"

#include <QLoggingCategory>
#include <QSqlQuery>

#include <memory>
#include <system_error>

Q_LOGGING_CATEGORY(lcStatementRelease, "om.data.release")

namespace omdata {

StatementRelease::~StatementRelease()
{
    wait();
}

void StatementRelease::start(QSqlQuery &&statement)
{
    wait();
    auto freed = std::make_unique<QSqlQuery>(std::move(statement));
    try {
        // The reset runs the statement's destructor inside the new thread, which is where the time
        // is spent.
        m_thread = std::thread([freed = std::move(freed)]() mutable { freed.reset(); });
    } catch (const std::system_error &e) {
        // the statement went with the thread that could not start: freed here
        qCWarning(lcStatementRelease) << "Freeing a statement without a thread of its own:" << e.what();
    }
}

void StatementRelease::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace omdata

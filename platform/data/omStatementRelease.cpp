#include "platform/data/omStatementRelease.h"

#include <memory>

#include <QSqlQuery>

namespace omdata {

StatementRelease::~StatementRelease()
{
    wait();
}

void StatementRelease::start(QSqlQuery &&statement)
{
    wait();
    auto freed = std::make_unique<QSqlQuery>(std::move(statement));
    m_thread = std::thread([freed = std::move(freed)]() mutable { freed.reset(); });
}

void StatementRelease::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace omdata

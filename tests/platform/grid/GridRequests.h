#pragma once
// The grid tests' rows: a Requests table filled on a fresh database and the
// dataset opened over it.
#include "tests/support/db/omTestDatabase.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"

#include <QString>

namespace omtest {

inline void openRequests(const TestDatabase &db, omdata::Connection &conn, omdata::Query &requests,
                         const QString &insert, const QString &select)
{
    conn.setConnectionString(db.connectionString());
    conn.open();
    omdata::Query ins(&conn);
    ins.setSql(insert);
    ins.execSql();
    requests.setConnection(&conn);
    requests.setSql(select);
    requests.setAutoIncField(QStringLiteral("RecordNumber"));
    requests.open();
}

}  // namespace omtest

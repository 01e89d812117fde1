#pragma once
// The database behind the TDS responder: an SQLite file (the test's
// database) on which each statement a client sends runs after the SQLite
// dialect of the data layer has made it SQLite's, with "@@IDENTITY" and
// "SCOPE_IDENTITY()" read as the last row inserted on the connection. Result
// columns take the SQL Server type their column was declared with
// ("varchar(35)", "datetime", "numeric(18,0)", "text"); a column of an
// expression takes the type of its values. A failure throws TdsServerError
// with SQLite's message.
#include "tests/support/tds/omTdsValues.h"

#include <QList>
#include <QString>

#include <optional>

struct sqlite3;

namespace omtest {

class TdsSqliteDatabase {
public:
    explicit TdsSqliteDatabase(const QString &path);
    ~TdsSqliteDatabase();
    TdsSqliteDatabase(const TdsSqliteDatabase &) = delete;
    TdsSqliteDatabase &operator=(const TdsSqliteDatabase &) = delete;

    // One statement's outcome: its rows, or how many rows it changed.
    struct Outcome {
        std::optional<TdsResult> result;
        qint64 rowsAffected = 0;
    };
    // Runs each statement of sql in turn. A value binds to the parameter of
    // its name ("@P1"), or an unnamed one to the parameter named at its
    // place in parameterNames.
    QList<Outcome> run(const QString &sql, const QList<TdsParam> &values, const QStringList &parameterNames);

    void begin();
    void commit();
    void rollback();

private:
    void exec(const char *sql);

    sqlite3 *m_db = nullptr;
};

}  // namespace omtest

#pragma once
// A TDS responder on 127.0.0.1 for the tests: it stands in for SQL Server
// before the real FreeTDS ODBC driver, so that the data layer and the
// programs run over the wire as they do at a customer's.
//
// It accepts a TDS 7.1 to 7.4 login (PRELOGIN answered "no encryption", so a
// client asking for encryption only where offered, or with encryption off,
// logs in; one that requires it is refused by its driver) with the user,
// password and database it is given, and answers each connection on a thread
// of its own:
//   - SQL batches, and the RPC calls sp_executesql, sp_prepexec, sp_prepare,
//     sp_execute and sp_unprepare, first by the rules a
//     test adds (scripted result sets of int, bigint, bit, float, money,
//     decimal, varchar and nvarchar, their (max) forms, text, ntext,
//     datetime, datetime2, date and varbinary columns, NULLs, row counts,
//     server errors, a slow answer, a connection closed mid-result), then by
//     running the statement on an SQLite file (see TdsSqliteDatabase);
//   - "begin transaction", "commit", "rollback", "if @@trancount > 0
//     rollback transaction" and the transaction manager requests, as a
//     transaction of the SQLite file; SET statements as accepted options;
//   - attention: a wait or a long result is cut short and acknowledged;
//   - the SQL Server Browser's question (UDP, on a port of its own) with
//     this server and its TCP port.
// Every login, batch, RPC call (with its parameters), transaction request
// and attention is logged in order.
//
// What it does not cover: a real server's locking, isolation and deadlocks
// (the SQLite file locks as SQLite does), its plans and their timing, its
// own errors and messages (SQLite's are sent under number 50000), T-SQL
// beyond what the SQLite dialect of the data layer rewrites (no procedures,
// variables, temporary tables or control flow), server cursors (an
// sp_cursor* call is logged and refused: Qt's ODBC driver sends its "SET
// QUOTED_IDENTIFIER ON" at connect as one, and goes on without it, the
// option being on for every ODBC login anyway), the catalogue procedures such as
// sp_datatype_info (FreeTDS's SQLGetTypeInfo fails in unixODBC before it
// sends anything, its own calls being bound to the driver manager's), MARS,
// TLS, Windows
// (SSPI/Kerberos) logins, collations other than SQL_Latin1_General_CP1_CI_AS
// (varchar and text travel in code page 1252: the SQLite file keeps every
// character written, which the column gives back converted), and type
// conversions a column's declared type does not ask for.
#include "tests/support/tds/omTdsValues.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace omtest {

// A statement of the code's (":name" markers, SQL Server's dialect) as
// FreeTDS sends it for a prepared statement: each marker as @P1, @P2, ...
QString tdsStatementText(const QString &codeSql);

struct TdsResponderOptions {
    QString user = "tester";
    QString password = "Tds-Secret1";
    QString database = "Orvane";
    QString databaseFile;  // the SQLite file behind it; empty: the rules alone answer
};

class TdsResponder {
public:
    explicit TdsResponder(TdsResponderOptions options = {});
    ~TdsResponder();
    TdsResponder(const TdsResponder &) = delete;
    TdsResponder &operator=(const TdsResponder &) = delete;

    const TdsResponderOptions &options() const { return m_options; }
    quint16 port() const { return m_port; }
    QString server() const;  // "127.0.0.1,<port>", as the settings write a server and its port
    // The connection string of the settings for FreeTDS (DriverID=MSSQL) to
    // this responder with its login, and the same with other login texts.
    QString connectionString() const;
    QString connectionString(const QString &user, const QString &password, const QString &database) const;
    quint16 browserPort() const { return m_browserPort; }

    // A rule answers the statements it returns a reply for, before the
    // database; the rule added last is asked first.
    void answer(TdsRule rule);
    // Answers each statement that holds `sqlPart` (letter case ignored).
    void answer(const QString &sqlPart, const TdsReply &reply);
    void clearRules();

    QList<TdsRequest> requests() const;
    // The SQL of the batches and RPC calls, in order.
    QStringList statements() const;
    void clearRequests();
    int connections() const;  // accepted so far

    struct Shared;

private:
    void serve();

    TdsResponderOptions m_options;
    int m_listener = -1;
    int m_browser = -1;
    quint16 m_port = 0;
    quint16 m_browserPort = 0;
    std::unique_ptr<Shared> m_shared;
    std::thread m_thread;
};

}  // namespace omtest

// The connection: settings-syntax strings mapped onto ODBC attributes, and a
// real SQLite file opened through the SQLite3 ODBC driver.
#include "tests/support/db/omTestDatabase.h"

#include "platform/data/omConnection.h"
#include "platform/data/omConnectionString.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlResult>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sql.h>
#include <sqlext.h>

using namespace omdata;

namespace {
QString sqliteString(const QString &file, const QString &server = QStringLiteral("srv"))
{
    return QStringLiteral("ODBCDriver=SQLite3;LoginTimeout=5;ODBCVersion=3.8;User_Name=demo;Password=pw;"
                          "Database=%1;ODBCAdvanced={SERVER=%2;Trusted_Connection=No;APP=;WSID=host;"
                          "MARS_Connection=yes;TrustServerCertificate=yes};MetaDefCatalog=x;MetaCurCatalog=x;"
                          "MetaDefSchema=dbo;MetaCurSchema=dbo;DriverID=ODBC")
        .arg(quoteConnectionValue(file), server);
}
}  // namespace

TEST(ConnectionString, MapsBothFormsOntoOdbcAttributes)
{
    struct Case {
        QString in;
        QString attributes;
        int timeout;
        bool sqlite;
    };
    const Case cases[] = {
        {QStringLiteral("SERVER={db1,1433};User_Name=sa;Password=p;ApplicationName=;Workstation=PC1;DATABASE=Maint;"
                        "MARS=yes;LoginTimeout=0;OSAuthent=No;MetaDefCatalog=Maint;DriverID=MSSQL"),
         QStringLiteral("DRIVER=FreeTDS;SERVER=db1;Port=1433;DATABASE=Maint;UID=sa;PWD=p;WSID=PC1;ClientCharset=UTF-8;"
                        "DMStmtAttr=SQL_ATTR_NOSCAN=SQL_NOSCAN_ON"),
         0, false},
        {QStringLiteral("SERVER={db1};User_Name=WINDOWS;Password=NA;OSAuthent=Yes;DriverID=MSSQL"),
         QStringLiteral(
             "DRIVER=FreeTDS;SERVER=db1;DATABASE=;UID=WINDOWS;PWD=NA;Trusted_Connection=Yes;ClientCharset=UTF-8;"
             "DMStmtAttr=SQL_ATTR_NOSCAN=SQL_NOSCAN_ON"),
         -1, false},
        // the driver manager's statement setting comes last, after one of the same name
        {QStringLiteral("ODBCDriver=ODBC Driver 18 for SQL Server;LoginTimeout=15;User_Name=u;Password=p;Database=M;"
                        "ODBCAdvanced={SERVER=s\\inst;Trusted_Connection=No;APP=;WSID=w;"
                        "DMStmtAttr=SQL_ATTR_NOSCAN=SQL_NOSCAN_OFF};DriverID=ODBC"),
         QStringLiteral("DRIVER=ODBC Driver 18 for SQL Server;DATABASE=M;UID=u;PWD=p;SERVER=s\\inst;"
                        "Trusted_Connection=No;APP=;WSID=w;DMStmtAttr=SQL_ATTR_NOSCAN=SQL_NOSCAN_OFF;"
                        "DMStmtAttr=SQL_ATTR_NOSCAN=SQL_NOSCAN_ON"),
         15, false},
        // a password holding ";" and "}" stays one value and adds no attribute
        {QStringLiteral("ODBCDriver=ODBC Driver 17 for SQL Server;Password={a;DRIVER=x}};b};Database=M;DriverID=ODBC"),
         QStringLiteral(
             "DRIVER=ODBC Driver 17 for SQL Server;DATABASE=M;PWD={a;DRIVER=x}};b};DMStmtAttr=SQL_ATTR_NOSCAN=SQL_NOSCAN_ON"),
         -1, false},
        // the SQLite driver gets no login and nothing it would have to unquote
        {QStringLiteral("ODBCDriver=SQLite3;User_Name=u;Password={a;Database=/x};Database=f.db;"
                        "ODBCAdvanced={SERVER={s;Database=/y}};WSID=pc};DriverID=ODBC"),
         QStringLiteral("DRIVER=SQLite3;DATABASE=f.db;WSID=pc"), -1, true},
        // without DriverID the driver name decides
        {QStringLiteral("ODBCDriver=SQLite3;Database=f.db;LoginTimeout=2"),
         QStringLiteral("DRIVER=SQLite3;DATABASE=f.db;Timeout=2000"), 2, true},
        // ".dsn" would make the string a file data source: the SQLite file goes
        // as a URI without a literal dot, an advanced attribute holding it is left out
        {QStringLiteral("ODBCDriver=SQLite3;Database=/data/My.DSN.files/f.db;"
                        "ODBCAdvanced={SERVER=db.dsn.local;WSID=pc};DriverID=ODBC"),
         QStringLiteral("DRIVER=SQLite3;DATABASE=file:/data/My%2EDSN%2Efiles/f%2Edb;WSID=pc"), -1, true},
    };
    for (const Case &c : cases) {
        const OdbcTarget t = odbcTargetFor(c.in, QStringLiteral("ODBC"));
        EXPECT_EQ(t.attributes, c.attributes) << c.in.toStdString();
        EXPECT_EQ(t.loginTimeout, c.timeout) << c.in.toStdString();
        EXPECT_EQ(t.sqlite, c.sqlite) << c.in.toStdString();
    }
}

TEST(ConnectionString, RejectsBrokenStrings)
{
    for (const QString &s :
         {QStringLiteral("ODBCDriver={SQLite3;Database=x;DriverID=ODBC"),
          QStringLiteral("ODBCDriver=;LoginTimeout=5;DriverID=ODBC"), QStringLiteral("Database=x;DriverID=Oracle"),
          // the SQLite driver reads no quoted values: such a path is refused, not misread
          QStringLiteral("ODBCDriver=SQLite3;Database={/tmp/a;b.db};DriverID=ODBC")})
        EXPECT_THROW(odbcTargetFor(s, QStringLiteral("ODBC")), DatabaseError) << s.toStdString();
}

TEST(ConnectionString, RefusesAValueThatWouldBeReadAsAFileDataSource)
{
    struct Case {
        QString in;
        QString named;
        QString hidden;
    };
    const Case cases[] = {
        {QStringLiteral("SERVER={db.dsn.example};User_Name=u;Password=p;DATABASE=M;DriverID=MSSQL"),
         QStringLiteral("SERVER (\"db.dsn.example\")"), QString()},
        {QStringLiteral("ODBCDriver=ODBC Driver 18 for SQL Server;Database=Sales.dsn;DriverID=ODBC"),
         QStringLiteral("DATABASE (\"Sales.dsn\")"), QString()},
        {QStringLiteral(
             "ODBCDriver=ODBC Driver 18 for SQL Server;User_Name=u;Password=sec.dsn.ret;Database=M;DriverID=ODBC"),
         QStringLiteral("PWD"), QStringLiteral("sec.dsn.ret")},
    };
    for (const Case &c : cases) {
        try {
            odbcTargetFor(c.in, QStringLiteral("ODBC"));
            ADD_FAILURE() << "accepted: " << c.in.toStdString();
        } catch (const DatabaseError &e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.contains(QStringLiteral("setting ") + c.named + QStringLiteral(" holds \".dsn\"")))
                << message.toStdString();
            if (!c.hidden.isEmpty()) {
                EXPECT_FALSE(message.contains(c.hidden)) << message.toStdString();
            }
        }
    }
}

TEST(ConnectionString, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(quoteConnectionValue(QStringLiteral("plain value")), QStringLiteral("plain value"));
    EXPECT_EQ(quoteConnectionValue(QStringLiteral("a;b")), QStringLiteral("{a;b}"));
    EXPECT_EQ(quoteConnectionValue(QStringLiteral("x}")), QStringLiteral("{x}}}"));
    const QString tricky = QStringLiteral(" {a}};b=c ");
    const auto pieces =
        parseConnectionString(QStringLiteral("K=") + quoteConnectionValue(tricky) + QStringLiteral(";L=1"));
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(pieces[0].second, tricky);
    EXPECT_EQ(pieces[1].second, QStringLiteral("1"));
}

TEST(Connection, OpensSqliteFileThroughOdbcAndReconnects)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("with blank.db"));
    {
        QFile empty(file);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));  // an empty file is a new SQLite database
    }
    Connection conn;
    conn.setDriverName(QStringLiteral("ODBC"));
    conn.setConnectionString(sqliteString(file));
    conn.setLoginPrompt(false);
    conn.open();
    ASSERT_TRUE(conn.connected());
    EXPECT_EQ(conn.dialect(), Dialect::Sqlite);
    {
        QSqlQuery q(conn.database());
        ASSERT_TRUE(q.exec(QStringLiteral("create table t (n integer)")));
        ASSERT_TRUE(q.exec(QStringLiteral("insert into t values (42)")));
    }
    // opening again closes first and connects anew
    conn.open();
    ASSERT_TRUE(conn.connected());
    {
        QSqlQuery q(conn.database());
        ASSERT_TRUE(q.exec(QStringLiteral("select n from t")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 42);
    }
    conn.close();
    EXPECT_FALSE(conn.connected());
}

// The driver manager sets the statement settings that the connection's
// attributes name (DMStmtAttr, the last of them counting) on every statement,
// those Qt makes too: the way connections to SQL Server turn the driver's
// escape scanning off. Shown with a setting the SQLite driver takes, its row
// limit, as it takes no SQL_ATTR_NOSCAN.
TEST(Connection, TheDriverManagersStatementSettingsReachTheStatementsQtMakes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rows.db"));
    {
        QFile empty(file);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    Connection conn;
    conn.setConnectionString(QStringLiteral("ODBCDriver=SQLite3;Database=%1;ODBCAdvanced={DMStmtAttr=SQL_ATTR_MAX_ROWS=3;"
                                            "DMStmtAttr=SQL_ATTR_MAX_ROWS=2};DriverID=ODBC")
                                 .arg(file));
    conn.open();
    QSqlQuery q(conn.database());
    ASSERT_TRUE(q.exec(QStringLiteral("create table t (n integer)")));
    ASSERT_TRUE(q.exec(QStringLiteral("insert into t values (1), (2), (3), (4)")));
    ASSERT_TRUE(q.exec(QStringLiteral("select n from t")));
    int rows = 0;
    while (q.next())
        ++rows;
    EXPECT_EQ(rows, 2);
}

// A statement handed over to be freed is freed on a thread of its own, and
// always before the connection gives the next statement its database and
// before it closes. (The driver manager answers a freed handle as invalid.)
TEST(Connection, AStatementBeingFreedIsFreedBeforeTheNextStatementAndTheClose)
{
    omtest::TestDatabase db;
    Connection conn;
    conn.setConnectionString(db.connectionString());
    conn.open();
    {
        QSqlQuery q(conn.database());
        ASSERT_TRUE(q.exec(QStringLiteral("create table t (n integer, s varchar(20))")));
        ASSERT_TRUE(
            q.exec(QStringLiteral("insert into t with recursive c(i) as (select 1 union all select i + 1 from c "
                                  "where i < 20000) select i, 'row ' || i from c")));
    }
    const auto handedOver = [&conn] {
        QSqlQuery q(conn.database());
        q.setForwardOnly(true);
        EXPECT_TRUE(q.exec(QStringLiteral("select * from t")));
        while (q.next()) {
        }
        const SQLHANDLE stmt = *static_cast<const SQLHANDLE *>(q.result()->handle().constData());
        conn.releaseStatement(std::move(q));
        return stmt;
    };
    const auto freed = [](SQLHANDLE stmt) {
        SQLULEN rows = 0;
        return SQLGetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, &rows, 0, nullptr) == SQL_INVALID_HANDLE;
    };
    for (int i = 0; i < 3; ++i) {
        SQLHANDLE stmt = handedOver();
        const QSqlDatabase next = conn.database();
        EXPECT_TRUE(freed(stmt)) << "before the next statement, round " << i;
        stmt = handedOver();
        conn.close();
        EXPECT_TRUE(freed(stmt)) << "before the close, round " << i;
        conn.open();
    }
}

TEST(Connection, OpensSqliteFileInAFolderNamedLikeAFileDataSource)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("my.dsn.files")));
    const QString file = dir.filePath(QStringLiteral("my.dsn.files/demo.db"));
    {
        QFile empty(file);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    Connection conn;
    conn.setConnectionString(sqliteString(file));
    conn.open();
    ASSERT_TRUE(conn.connected());
    QSqlQuery q(conn.database());
    ASSERT_TRUE(q.exec(QStringLiteral("create table t (n integer)")));
    ASSERT_TRUE(q.exec(QStringLiteral("insert into t values (7)")));
    q.finish();
    conn.close();
    // the rows went into that very file
    conn.open();
    QSqlQuery again(conn.database());
    ASSERT_TRUE(again.exec(QStringLiteral("select n from t")));
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.value(0).toInt(), 7);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("my.dsn.files"))).entryList(QDir::Files),
              QStringList{QStringLiteral("demo.db")});
}

TEST(Connection, FailureThrowsWithTheDriversMessage)
{
    // a missing database file is an error, not a new empty database
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    Connection sqlite;
    sqlite.setConnectionString(sqliteString(missing));
    EXPECT_THROW(sqlite.open(), DatabaseError);
    EXPECT_FALSE(QFile::exists(missing));

    Connection conn;
    conn.setConnectionString(QStringLiteral("ODBCDriver=No Such Driver;Database=x;DriverID=ODBC"));
    try {
        conn.open();
        FAIL() << "open succeeded";
    } catch (const DatabaseError &e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
    }
    EXPECT_FALSE(conn.connected());
}

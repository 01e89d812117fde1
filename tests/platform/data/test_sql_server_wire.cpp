// The data layer on SQL Server's wire: the real FreeTDS driver against the
// TDS responder. Every row sent is read, no more, for each column type, with
// NULLs, around the fetch's blocks of rows and for notes longer than 64 KB;
// a count of fetched rows the driver did not write is not trusted; the
// read-only scope's statements arrive as batches of their own; a login of
// each TDS version logs in; a refused login, a connection closed in the
// middle of a result and an answer slower than the time limit each fail
// with a clear message and leave the connection or the next one usable.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omQtPrinters.h"
#include "tests/support/tds/omTdsResponder.h"

#include "platform/data/omConnection.h"
#include "platform/data/omConnectionString.h"
#include "platform/data/omOdbcFetch.h"
#include "platform/data/omQuery.h"
#include "platform/data/omReadOnlyScope.h"
#include "platform/data/omRowCache.h"
#include "platform/data/omTransaction.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>

#include <gtest/gtest.h>

using namespace omtest;
using omdata::Connection;
using omdata::DatabaseError;
using omdata::Query;

namespace {

const QDateTime kBase(QDate(2024, 1, 15), QTime(9, 30, 15, 250));

// A statement "select * from Rows<count>" gets that many rows of columns of
// every type the programs read; in every fifth row all but the key are NULL.
// "from Narrow<count>" gets only columns that are bound whole, so that the
// rows come in blocks.
TdsResult rowsOf(int count, bool narrow)
{
    TdsResult r;
    r.columns = {{"Id", TdsType::Int},
                 {"Code", TdsType::VarChar, 20},
                 {"Stamp", TdsType::DateTime},
                 {"Amount", TdsType::Decimal, 0, 18, 2}};
    if (!narrow)
        r.columns += QList<TdsColumn>{{"Big", TdsType::BigInt},
                                      {"Flag", TdsType::Bit},
                                      {"Ratio", TdsType::Float},
                                      {"Cost", TdsType::Money},
                                      {"Name", TdsType::NVarChar, 20},
                                      {"Memo", TdsType::Text},
                                      {"Notes", TdsType::NText},
                                      {"Precise", TdsType::DateTime2},
                                      {"Day", TdsType::Date}};
    for (int i = 0; i < count; ++i) {
        QVariantList row{i, QString("r%1é").arg(i), kBase.addSecs(i * 61), QString::number(i - 7 + 0.25, 'f', 2)};
        if (!narrow)
            row += QVariantList{qlonglong(i) * 10'000'000'000LL,
                                i % 2 == 1,
                                i / 4.0,
                                i + 0.125,
                                QString("Ω%1€").arg(i),
                                QString("memo %1").arg(i),
                                QString("notes € %1").arg(i),
                                kBase.addMSecs(qint64(i) * 1001),
                                QDate(2024, 2, 27).addDays(i)};
        if (i % 5 == 3)
            for (qsizetype c = 1; c < row.size(); ++c)
                row[c] = QVariant();
        r.rows << row;
    }
    return r;
}

void answerRows(TdsResponder &server)
{
    server.answer([](const TdsStatement &s) -> std::optional<TdsReply> {
        static const QRegularExpression from("from (Rows|Narrow)(\\d+)");
        const QRegularExpressionMatch m = from.match(s.sql);
        if (!m.hasMatch())
            return std::nullopt;
        return tdsRows(rowsOf(m.captured(2).toInt(), m.captured(1) == "Narrow"));
    });
}

// Row i as rowsOf made it, as the data layer gives it.
void expectRow(const Query &q, int i)
{
    SCOPED_TRACE(i);
    ASSERT_EQ(q.rowValue(i, 0).toInt(), i);
    const bool null = i % 5 == 3;
    for (int c = 1; c < q.fieldCount(); ++c)
        EXPECT_EQ(q.rowValue(i, c).isNull(), null) << "column " << c;
    if (null)
        return;
    EXPECT_EQ(q.rowValue(i, 1).toString(), QString("r%1é").arg(i));
    EXPECT_EQ(q.rowValue(i, 2).toDateTime(), QDateTime(kBase.date(), kBase.time()).addSecs(i * 61));
    EXPECT_DOUBLE_EQ(q.rowValue(i, 3).toDouble(), i - 7 + 0.25);
    if (q.fieldCount() == 4)
        return;
    EXPECT_EQ(q.rowValue(i, 4).toLongLong(), qlonglong(i) * 10'000'000'000LL);
    EXPECT_EQ(q.rowValue(i, 5).toInt(), i % 2);
    EXPECT_DOUBLE_EQ(q.rowValue(i, 6).toDouble(), i / 4.0);
    EXPECT_DOUBLE_EQ(q.rowValue(i, 7).toDouble(), i + 0.125);
    EXPECT_EQ(q.rowValue(i, 8).toString(), QString("Ω%1€").arg(i));
    EXPECT_EQ(q.rowValue(i, 9).toString(), QString("memo %1").arg(i));
    EXPECT_EQ(q.rowValue(i, 10).toString(), QString("notes € %1").arg(i));
    EXPECT_EQ(q.rowValue(i, 11).toDateTime(), QDateTime(kBase.date(), kBase.time()).addMSecs(qint64(i) * 1001));
    EXPECT_EQ(q.rowValue(i, 12).toDate(), QDate(2024, 2, 27).addDays(i));
}

class SqlServerWire : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection.setConnectionString(server.connectionString());
        connection.open();
    }

    TdsResponder server;
    Connection connection;
};

// The settings' ODBC form through FreeTDS, with attributes of its own.
QString odbcForm(const TdsResponder &server, const QString &attributes)
{
    return QString("ODBCDriver=FreeTDS;LoginTimeout=5;User_Name=%1;Password=%2;Database=%3;"
                   "ODBCAdvanced={SERVER=%4;%5};DriverID=ODBC")
        .arg(server.options().user, server.options().password, server.options().database, server.server(),
             attributes);
}

}  // namespace

TEST_F(SqlServerWire, ReadsExactlyTheRowsSentAroundTheBlocks)
{
    answerRows(server);
    for (const char *shape : {"Narrow", "Rows"}) {
        for (const int count : {0, 1, 255, 256, 257, 10'000}) {
            SCOPED_TRACE(QString("%1%2").arg(shape).arg(count).toStdString());
            Query q(&connection);
            q.setSql(QString("select * from %1%2").arg(shape).arg(count));
            q.open();
            ASSERT_EQ(q.recordCount(), count);
            for (int i = 0; i < count; i += (i < 300 ? 1 : 997))
                expectRow(q, i);
            if (count > 0)
                expectRow(q, count - 1);
        }
    }
}

TEST_F(SqlServerWire, NotesLongerThan64KbAreReadWhole)
{
    QString note;
    for (int i = 0; note.size() < 100'000; ++i)
        note += QString("<p>Line %1 of the note, ü €</p>").arg(i);
    const QString latin = QString(note).replace("€", "EUR");
    TdsResult r;
    r.columns = {{"Id", TdsType::Int},
                 {"Text", TdsType::Text},
                 {"NText", TdsType::NText},
                 {"VarCharMax", TdsType::VarCharMax},
                 {"NVarCharMax", TdsType::NVarCharMax}};
    r.rows = {{1, latin, note, latin, note}, {2, QVariant(), QVariant(), QVariant(), QVariant()}, {3, "", "", "", ""}};
    server.answer("from Notes", tdsRows(r));
    // TDS 7.1 has no (max) types: they come as text and ntext.
    for (const char *version : {"7.4", "7.1"}) {
        SCOPED_TRACE(version);
        Connection c;
        c.setConnectionString(odbcForm(server, QString("TDS_Version=") + version));
        c.open();
        Query q(&c);
        q.setSql("select * from Notes");
        q.open();
        ASSERT_EQ(q.recordCount(), 3);
        EXPECT_EQ(q.rowValue(0, 1).toString(), latin);
        EXPECT_EQ(q.rowValue(0, 2).toString(), note);
        EXPECT_EQ(q.rowValue(0, 3).toString(), latin);
        EXPECT_EQ(q.rowValue(0, 4).toString(), note);
        for (int column = 1; column < 5; ++column) {
            EXPECT_TRUE(q.rowValue(1, column).isNull()) << column;
            EXPECT_FALSE(q.rowValue(2, column).isNull()) << column;
            EXPECT_EQ(q.rowValue(2, column).toString(), "") << column;
        }
    }
}

// A driver that fetches a row a call and leaves the count of fetched rows
// alone (FreeTDS on a connection in ODBC 2, Qt's default) gives each row once.
TEST_F(SqlServerWire, AFetchThatWritesNoCountIsOneRow)
{
    answerRows(server);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", "odbc2");
        db.setDatabaseName(omdata::odbcTargetFor(server.connectionString(), "MSSQL").attributes);
        ASSERT_TRUE(db.open());
        const omdata::OdbcDriverTraits traits = omdata::askOdbcDriver(db.driver()->handle());
        for (const int count : {3, 257}) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            ASSERT_TRUE(q.exec(QString("select * from Narrow%1").arg(count)));
            omdata::RowCache cache;
            omdata::fetchOdbcRows(q.result()->handle(), traits, cache);
            EXPECT_EQ(cache.rowCount(), count);
            EXPECT_EQ(cache.value(cache.rowCount() - 1, 0).toInt(), count - 1);
        }
    }
    QSqlDatabase::removeDatabase("odbc2");
}

TEST(SqlServerLogin, EveryTdsVersionLogsInWithAndWithoutEncryptionOff)
{
    TdsResponder server;
    answerRows(server);
    for (const char *version : {"7.1", "7.2", "7.3", "7.4"}) {
        for (const char *encryption : {"", ";Encryption=off"}) {
            SCOPED_TRACE(std::string(version) + encryption);
            Connection c;
            c.setConnectionString(odbcForm(server, QString("TDS_Version=%1%2").arg(version, encryption)));
            ASSERT_NO_THROW(c.open());
            Query q(&c);
            q.setSql("select * from Rows4");
            q.open();
            ASSERT_EQ(q.recordCount(), 4);
            expectRow(q, 2);  // datetime2 and date come as their texts before 7.3
        }
    }
}

TEST(SqlServerLogin, ARefusedLoginSaysWhyAndTheNextLoginWorks)
{
    TdsResponder server;
    const struct {
        const char *name;
        QString user, password, database, message;
    } cases[] = {
        {"wrong password", "tester", "wrong", "Orvane", "Login failed for user 'tester'."},
        {"unknown user", "nobody", "Tds-Secret1", "Orvane", "Login failed for user 'nobody'."},
        {"unknown database", "tester", "Tds-Secret1", "Other",
         "Cannot open database \"Other\" requested by the login. The login failed."},
    };
    Connection c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        c.setConnectionString(server.connectionString(k.user, k.password, k.database));
        try {
            c.open();
            ADD_FAILURE() << "the login was taken";
        } catch (const DatabaseError &e) {
            EXPECT_TRUE(e.message().contains(k.message)) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(k.password)) << "the password is shown";
        }
        EXPECT_FALSE(c.connected());
    }
    c.setConnectionString(server.connectionString());
    EXPECT_NO_THROW(c.open());
    EXPECT_TRUE(c.connected());
}

TEST_F(SqlServerWire, AConnectionClosedInTheMiddleOfAResultFailsTheOpenAndTheNextStatementConnectsAgain)
{
    TdsReply reply = tdsRows(rowsOf(2000, true));
    reply.closeAfterRows = 700;
    server.answer("from Broken", reply);
    answerRows(server);
    Query q(&connection);
    q.setSql("select * from Broken");
    try {
        q.open();
        ADD_FAILURE() << "a cut result was taken as whole";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().startsWith("The connection to the database server was lost; the next action "
                                           "connects again.\r\n"))
            << e.message().toStdString();
    }
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.recordCount(), 0);

    Query next(&connection);
    next.setSql("select * from Narrow3");
    next.open();
    EXPECT_EQ(next.recordCount(), 3);
    EXPECT_EQ(server.connections(), 2);
}

// A transaction or read-only scope lives in its session: when the link
// breaks inside one, its statements fail rather than run on a new session
// outside it; the first statement after it connects again.
TEST_F(SqlServerWire, ALinkThatBreaksInsideAReadOnlyScopeIsNotReplacedUntilTheScopeEnds)
{
    TdsReply reply = tdsRows(rowsOf(2000, true));
    reply.closeAfterRows = 10;
    server.answer("from Broken", reply);
    answerRows(server);
    {
        const omdata::ReadOnlyScope scope(&connection);
        Query broken(&connection);
        broken.setSql("select * from Broken");
        EXPECT_THROW(broken.open(), DatabaseError);
        Query inside(&connection);
        inside.setSql("select * from Narrow3");
        EXPECT_THROW(inside.open(), DatabaseError);
        EXPECT_EQ(server.connections(), 1);
    }
    Query after(&connection);
    after.setSql("select * from Narrow3");
    after.open();
    EXPECT_EQ(after.recordCount(), 3);
    QStringList second;
    for (const TdsRequest &r : server.requests())
        if (r.connection == 2 && r.kind != TdsRequest::Kind::Login && !r.text.startsWith("SET "))
            second << r.procedure + ": " + r.text;
    EXPECT_EQ(second, QStringList({"sp_prepexec: select * from Narrow3", "sp_unprepare: "}));
}

TEST_F(SqlServerWire, AnAnswerSlowerThanTheTimeLimitIsCancelledAndTheConnectionGoesOn)
{
    TdsReply slow = tdsRows(rowsOf(5, true));
    slow.delay = std::chrono::seconds(20);
    server.answer("from Slow", slow);
    answerRows(server);
    Query q(&connection);
    q.setSql("select * from Slow");
    q.setTimeLimit(std::chrono::milliseconds(300));
    QElapsedTimer timer;
    timer.start();
    try {
        q.open();
        ADD_FAILURE() << "the slow answer was waited for";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.message(), "The statement ran for more than 0.3 seconds and was stopped.");
    }
    EXPECT_LT(timer.elapsed(), 10'000);
    const QList<TdsRequest> log = server.requests();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const TdsRequest &r) { return r.kind == TdsRequest::Kind::Attention; }));

    Query next(&connection);
    next.setSql("select * from Narrow3");
    next.open();
    EXPECT_EQ(next.recordCount(), 3);
}

// The scope's statements reach the server as batches of their own, not as
// server cursors, around whatever runs inside, also when that fails.
TEST_F(SqlServerWire, TheReadOnlyScopeBeginsAndRollsBackInBatchesOfTheirOwn)
{
    answerRows(server);
    server.answer("from Failing", tdsFailure(208, "Invalid object name 'Failing'."));
    for (const char *inside : {"select * from Narrow3", "select * from Failing"}) {
        SCOPED_TRACE(inside);
        server.clearRequests();
        {
            const omdata::ReadOnlyScope scope(&connection);
            Query q(&connection);
            q.setSql(inside);
            try {
                q.open();
            } catch (const DatabaseError &) {
            }
        }
        QStringList seen;
        for (const TdsRequest &r : server.requests())
            seen << (r.kind == TdsRequest::Kind::Batch ? "batch: " : r.procedure + ": ") + r.text;
        EXPECT_EQ(seen, QStringList({"batch: begin transaction", "sp_prepexec: " + QString(inside),
                                     "sp_unprepare: ", "batch: if @@trancount > 0 rollback transaction"}));
    }
}

// Each value of a statement reaches the server in its type, texts as
// Unicode with every character (FreeTDS given UTF-8 would have to fit them
// into the server's code page, and fail the statement on one beyond it).
TEST_F(SqlServerWire, ValuesArriveInTheirTypesAndTextsWithEveryCharacter)
{
    server.answer("update Probe", TdsReply{});
    const QString text = QString::fromUtf8("Ωmega € ü 😀");
    const QString longText = QString(5000, u'ж');
    const QDateTime stamp(QDate(2024, 5, 6), QTime(7, 8, 9, 123));
    const struct {
        QVariant value;
        const char *type;
        QVariant arrives;  // null: as sent
    } values[] = {
        {text, "nvarchar(12)", {}},  // UTF-16 units: the last character takes two
        {longText, "nvarchar(max)", {}},
        {QVariant(QMetaType::fromType<QString>()), "nvarchar(1)", {}},
        {42, "int", qlonglong(42)},
        {qlonglong(1) << 40, "bigint", {}},
        {QVariant(QMetaType::fromType<qlonglong>()), "bigint", {}},
        {2.5, "float", {}},
        {true, "bit", {}},
        {stamp, "datetime2(7)", QDateTime(stamp.date(), stamp.time(), Qt::UTC)},
        {QDate(2024, 2, 29), "date", {}},
        {QByteArray("\x00\x01\xFF", 3), "varbinary(3)", {}},
    };
    Query q(&connection);
    QString sql = "update Probe set";
    for (size_t i = 0; i < std::size(values); ++i)
        sql += QString(i ? ", c%1 = :p%1" : " c%1 = :p%1").arg(i);
    q.setSql(sql);
    for (size_t i = 0; i < std::size(values); ++i)
        q.paramByName(QString("p%1").arg(i)).setValue(values[i].value);
    q.execSql();
    const QList<TdsRequest> sent = server.requests();
    const auto update = std::find_if(sent.begin(), sent.end(), [](const TdsRequest &r) { return r.text.startsWith("update"); });
    ASSERT_NE(update, sent.end());
    ASSERT_EQ(update->params.size(), qsizetype(std::size(values)));
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(i);
        const TdsParam &p = update->params[qsizetype(i)];
        EXPECT_EQ(p.typeName, values[i].type);
        EXPECT_EQ(p.value.isNull(), values[i].value.isNull());
        if (!p.value.isNull()) {
            EXPECT_EQ(p.value, values[i].arrives.isNull() ? values[i].value : values[i].arrives);
        }
    }
}

// A transaction on the wire keeps what it wrote when committed and nothing
// when it goes without; FreeTDS begins and ends it by transaction manager
// requests.
TEST(SqlServerTransactions, ACommittedTransactionKeepsItsRowsAndOneLeftWithoutKeepsNone)
{
    TestDatabase db;
    TdsResponderOptions options;
    options.databaseFile = db.path();
    TdsResponder server(options);
    Connection connection;
    connection.setConnectionString(server.connectionString());
    connection.open();
    const auto insert = [&](const QString &type) {
        Query q(&connection);
        q.setSql("insert into CodeTypes (CodeType, Description) values (:t, 'x')");
        q.paramByName("t").setValue(type);
        q.execSql();
    };
    {
        omdata::Transaction kept(connection);
        insert("kept");
        kept.commit();
    }
    {
        const omdata::Transaction dropped(connection);
        insert("dropped");
    }
    Query q(&connection);
    q.setSql("select CodeType from CodeTypes order by CodeType");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.rowValue(0, 0).toString(), "kept");
    QStringList requests;
    for (const TdsRequest &r : server.requests())
        if (r.kind == TdsRequest::Kind::Transaction)
            requests << r.procedure;
    EXPECT_EQ(requests.first(), "begin");
    EXPECT_TRUE(requests.contains("commit"));
    EXPECT_TRUE(requests.contains("rollback"));
}

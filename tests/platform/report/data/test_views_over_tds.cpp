// Data views on SQL Server's wire, through the FreeTDS driver to the TDS
// responder running what arrives on the demo database: each statement of a
// view is one SELECT with the criteria as bound values, between the
// read-only scope's "begin transaction" and its rollback, each a batch of
// its own; so it stays when the server refuses the view and when the view
// runs past its time limit. No COMMIT, no EXEC and no second statement ever
// reaches the server from a view, whatever its text.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omQtPrinters.h"
#include "tests/support/tds/omTdsResponder.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"
#include "platform/report/data/omDataViewError.h"
#include "platform/report/data/omDataViewQuery.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace omreport;
using namespace omtest;

namespace {

class ViewsOverTds : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection.setConnectionString(server.connectionString());
        connection.open();
        server.clearRequests();
    }
    void TearDown() override { DataViewQuery::setTimeLimit(std::chrono::seconds(120)); }

    static TdsResponderOptions onTheDemoDatabase(const TestDatabase &db)
    {
        TdsResponderOptions o;
        o.databaseFile = db.path();
        return o;
    }

    // What reached the server, a line each: "batch: <sql>", "<procedure>:
    // <sql>", "attention".
    QStringList wire() const
    {
        QStringList lines;
        for (const TdsRequest &r : server.requests()) {
            if (r.kind == TdsRequest::Kind::Attention)
                lines << "attention";
            else if (r.kind == TdsRequest::Kind::Batch)
                lines << "batch: " + r.text;
            else if (r.kind == TdsRequest::Kind::Rpc)
                lines << r.procedure + ": " + r.text;
        }
        return lines;
    }

    // Every line the scope of one statement sends: its beginning, the
    // statement, its release and the rollback.
    static QStringList scoped(const QString &statement)
    {
        return {"batch: begin transaction", "sp_prepexec: " + statement, "sp_unprepare: ",
                "batch: if @@trancount > 0 rollback transaction"};
    }

    static DataView requesterView()
    {
        DataView v;
        v.name = "Requests";
        v.sql = "select RecordNumber, Requester, Status from dbo.Requests order by RecordNumber";
        v.criteria.push_back({CriteriaKind::Field, "Requester", CriteriaOperator::Equal, "Jordan Doe", true, false, {}});
        v.criteria.push_back({CriteriaKind::Field, "Status", CriteriaOperator::Equal, "Submitted", true, false, {}});
        return v;
    }

    TestDatabase db{true};
    TdsResponder server{onTheDemoDatabase(db)};
    omdata::Connection connection;
};

// The statement that reads the view's fields, for no rows.
const QString kProbe = "select * from (\nselect RecordNumber, Requester, Status from dbo.Requests\n) om_view\nwhere 1=0";

}  // namespace

TEST_F(ViewsOverTds, EachStatementIsOneSelectWithBoundCriteriaInAScopeOfItsOwn)
{
    const DataViewQuery rows(requesterView(), &connection);
    ASSERT_GT(rows.rowCount(), 0);
    for (int r = 0; r < rows.rowCount(); ++r) {
        EXPECT_EQ(rows.value(r, rows.fieldIndex("Requester")).toString(), "Jordan Doe");
        EXPECT_EQ(rows.value(r, rows.fieldIndex("Status")).toString(), "Submitted");
    }
    const QString statement = tdsStatementText(DataViewQuery::statementText(requesterView(), &connection));
    server.clearRequests();
    const DataViewQuery again(requesterView(), &connection);
    const QStringList expected = scoped(kProbe) + scoped(statement);
    EXPECT_EQ(wire(), expected) << wire().join("\n").toStdString();
    const QList<TdsRequest> log = server.requests();
    const auto read = *std::find_if(log.begin(), log.end(), [&](const TdsRequest &r) { return r.text == statement; });
    ASSERT_EQ(read.params.size(), 2);
    EXPECT_EQ(read.params[0].value, "Jordan Doe");
    EXPECT_EQ(read.params[1].value, "Submitted");
}

TEST_F(ViewsOverTds, AViewTheServerRefusesIsRolledBackAndNamed)
{
    const QString statement = tdsStatementText(DataViewQuery::statementText(requesterView(), &connection));
    server.clearRequests();
    server.answer("where [Requester]", tdsFailure(8114, "Error converting data type nvarchar to int."));
    try {
        const DataViewQuery rows(requesterView(), &connection);
        ADD_FAILURE() << "the refused view gave rows";
    } catch (const DataViewError &e) {
        EXPECT_TRUE(e.message().startsWith("The data view \"Requests\" could not be read:\r\n"));
        EXPECT_TRUE(e.message().contains("Error converting data type nvarchar to int.")) << e.message().toStdString();
    }
    EXPECT_EQ(wire(), scoped(kProbe) + scoped(statement)) << wire().join("\n").toStdString();
}

TEST_F(ViewsOverTds, AViewPastItsTimeLimitIsCancelledAndRolledBack)
{
    DataViewQuery::setTimeLimit(std::chrono::milliseconds(300));
    TdsReply slow;
    slow.delay = std::chrono::seconds(30);
    server.answer([&](const TdsStatement &s) -> std::optional<TdsReply> {
        if (s.sql.contains("where [Requester]"))
            return slow;
        return std::nullopt;
    });
    try {
        const DataViewQuery rows(requesterView(), &connection);
        ADD_FAILURE() << "the slow view was waited for";
    } catch (const DataViewError &e) {
        EXPECT_EQ(e.message(), "The data view \"Requests\" could not be read:\r\n"
                               "The statement ran for more than 0.3 seconds and was stopped.");
    }
    const QString statement = tdsStatementText(DataViewQuery::statementText(requesterView(), &connection));
    QStringList expected = scoped(kProbe);
    expected << "batch: begin transaction" << "sp_prepexec: " + statement << "attention";
    QStringList lines = wire().mid(0, 7);
    EXPECT_EQ(lines, expected) << lines.join("\n").toStdString();
    EXPECT_TRUE(wire().contains("batch: if @@trancount > 0 rollback transaction"));
    EXPECT_EQ(wire().last(), "batch: if @@trancount > 0 rollback transaction");

    // The connection goes on.
    DataViewQuery::setTimeLimit(std::chrono::seconds(120));
    server.clearRules();
    EXPECT_GT(DataViewQuery(requesterView(), &connection).rowCount(), 0);
}

// Views as one who would write through them writes them: the guard refuses
// each before the server sees it, or the server is sent one SELECT in its
// scope and nothing else.
TEST_F(ViewsOverTds, NoCommitExecOrSecondStatementReachesTheServer)
{
    const char *const attacks[] = {
        "select RecordNumber from Requests; delete from Requests",
        "select RecordNumber from Requests commit delete from Requests",
        "select RecordNumber from Requests exec('delete from Requests')",
        "select RecordNumber from Requests\r\ngo\r\ndelete from Requests",
        "select RecordNumber from Requests where 1 = 1 /* */ ; update Requests set Status = 'x'",
        "select RecordNumber from Requests -- \n; drop table Requests",
        "select RecordNumber into Copied from Requests",
        "with r as (select * from Requests) delete from r",
        "select RecordNumber from Requests {fn left(Status, 1)}",
    };
    const auto requests = [this] {
        omdata::Connection direct;
        direct.setConnectionString(db.connectionString());
        direct.open();
        omdata::Query q(&direct);
        q.setSql("select count(*) as n, sum(Status = 'x') as x, (select count(*) from sqlite_master where name = "
                 "'Copied') as copied from Requests");
        q.open();
        return QString("%1 %2 %3").arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString());
    };
    const QString before = requests();
    for (const char *sql : attacks) {
        SCOPED_TRACE(sql);
        server.clearRequests();
        DataView view;
        view.name = "Attack";
        view.sql = sql;
        try {
            const DataViewQuery rows(view, &connection);
        } catch (const DataViewError &) {
        }
        static const QRegularExpression otherWork("\\b(commit|exec|execute|delete|update|insert|drop|into|go)\\b",
                                                  QRegularExpression::CaseInsensitiveOption);
        for (const TdsRequest &r : server.requests()) {
            if (r.kind == TdsRequest::Kind::Batch) {
                EXPECT_TRUE(r.text == "begin transaction" || r.text == "if @@trancount > 0 rollback transaction")
                    << r.text.toStdString();
            } else if (r.kind == TdsRequest::Kind::Rpc && r.procedure != "sp_unprepare") {
                EXPECT_EQ(r.procedure, "sp_prepexec");
                EXPECT_TRUE(r.text.startsWith("select * from (")) << r.text.toStdString();
                EXPECT_FALSE(r.text.contains(';')) << r.text.toStdString();
                EXPECT_FALSE(otherWork.match(r.text).hasMatch()) << r.text.toStdString();
            }
        }
    }
    EXPECT_EQ(requests(), before);
}

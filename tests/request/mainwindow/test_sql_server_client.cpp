// The request client on SQL Server's wire: the FreeTDS driver against the
// TDS responder, which runs what arrives on the fixture's database. The
// start-up search, the lookups, a request's save and Print List send the
// statements and values the code holds and show the rows sent back; a
// refused login, a connection closed in the middle of a search and a report
// slower than its time limit each end in a message, and the program goes on
// where it can.
#include "tests/request/mainwindow/CommandsFixture.h"
#include "tests/support/omQtPrinters.h"
#include "tests/support/tds/omTdsResponder.h"

#include "reports/manager/RBuilderWindow.h"
#include "request/data/RequestDataModule.h"

#include "common/forms/NavigatorBar.h"
#include "common/omGlobals.h"

#include "platform/data/omParams.h"
#include "platform/data/omQuery.h"
#include "platform/report/data/omDataViewQuery.h"
#include "platform/ui/omProgramEnd.h"

#include <QComboBox>
#include <QListWidget>
#include <QRegularExpression>
#include <QTextEdit>

namespace omtest {
namespace {

class SqlServerClientTest : public CommandsTest {
public:
    void SetUp() override
    {
        CommandsTest::SetUp();
        addRequest();
        exec("insert into Requests (Requester, DateRequested, UnitName, Status, Site) values ('Bob Jones', :p0, "
             "'Crane 5', 'Submitted', 'North')",
             {clock.time.toString("yyyy-MM-dd HH:mm:ss.zzz")});
        TdsResponderOptions options;
        options.databaseFile = db->path();
        server = std::make_unique<TdsResponder>(options);
        GlobalRecord.DBDriverName = "MSSQL";
        GlobalRecord.DBConnStr = server->connectionString();
    }
    void TearDown() override
    {
        omreport::DataViewQuery::setTimeLimit(std::chrono::seconds(120));
        CommandsTest::TearDown();
        server.reset();
    }

    // The requests that sent exactly this statement.
    QList<TdsRequest> sent(const QString &sql) const
    {
        QList<TdsRequest> found;
        for (const TdsRequest &r : server->requests())
            if (r.text == sql)
                found << r;
        return found;
    }

    // A value as the responder received it, or as the code held it: texts
    // alike, date-times with the same date and time.
    static QString comparable(const QVariant &v)
    {
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz");
        return v.toString();
    }

    // The query's statement arrived once, with the query's values in order.
    void expectSent(omdata::Query &q) const
    {
        const QString sql = tdsStatementText(q.sqlText());
        const QList<TdsRequest> found = sent(sql);
        ASSERT_EQ(found.size(), 1) << sql.toStdString();
        QStringList arrived, held;
        for (const TdsParam &param : found[0].params)
            arrived << comparable(param.value);
        for (const QString &name : omdata::toPositional(q.sqlText(), omdata::Dialect::SqlServer).names)
            held << comparable(q.paramByName(name).value());
        EXPECT_EQ(arrived, held) << sql.toStdString();
    }

    static QList<QStringList> rowsOf(const omdata::Query &q)
    {
        QList<QStringList> rows;
        for (int r = 0; r < q.recordCount(); ++r) {
            QStringList row;
            for (int c = 0; c < q.fieldCount(); ++c)
                row << comparable(q.rowValue(r, c));
            rows << row;
        }
        return rows;
    }

    std::unique_ptr<TdsResponder> server;
};

TEST_F(SqlServerClientTest, StartUpSearchSendsTheCodesStatementAndListsTheRowsSent)
{
    start();
    omdata::Query &requests = *DataModule1->sqlRequests;
    expectSent(requests);
    ASSERT_EQ(requests.recordCount(), 1);
    EXPECT_EQ(requests.fieldByName("UnitName").asString(), "Boiler 1");
    EXPECT_EQ(requests.fieldByName("Requester").asString(), "Ann Smith");
}

// Each lookup holds what the same statement reads from the database
// through the SQLite driver.
TEST_F(SqlServerClientTest, LookupsReadWhatTheDatabaseHolds)
{
    exec("insert into CostCenters (Code, Description, SiteLimitCostCenter) values ('CC1', 'Usine é', '<All>')");
    start();
    for (omdata::Query *lookup : {DataModule1->sqlUnits, DataModule1->sqlServices, DataModule1->sqlCodes,
                                  DataModule1->sqlCostCenters, DataModule1->sqlRequesters}) {
        SCOPED_TRACE(lookup->objectName().toStdString());
        expectSent(*lookup);
        lookup->setFiltered(false);  // the rows as read, not as the site filters show them
        omdata::Query same(seed.get());
        same.setSql(lookup->sqlText());
        for (const QString &name : lookup->paramNames())
            same.paramByName(name).setValue(lookup->paramByName(name).value());
        same.open();
        EXPECT_FALSE(same.isEmpty());
        EXPECT_EQ(rowsOf(*lookup), rowsOf(same));
    }
}

// A new request whose unit is typed with characters beyond any single code
// page: the insert carries each field's value, the unit's as typed (its
// varchar column keeps what the server's code page holds of it, and the
// row read back shows that), and the key the database gave is read back.
TEST_F(SqlServerClientTest, SavingARequestSendsItsStatementAndValues)
{
    start();
    window->RunSearch("All");
    server->clearRequests();
    named<NavigatorBar>("navData")->click(NavigatorBar::Insert);
    const QString unit = QString::fromUtf8("Kessel Ω 3 – 😀");
    window->editUnit->setEditText(unit);
    named<NavigatorBar>("navData")->click(NavigatorBar::Post);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(" | ").toStdString();

    omdata::Query &requests = *DataModule1->sqlRequests;
    const QList<TdsRequest> log = server->requests();
    const auto insert = std::find_if(log.begin(), log.end(), [](const TdsRequest &r) {
        return r.text.startsWith("insert into [Requests] (");
    });
    ASSERT_NE(insert, log.end());
    QStringList columns;
    for (auto it = QRegularExpression("\\[(\\w+)\\]").globalMatch(insert->text.section(" values ", 0, 0)); it.hasNext();)
        columns << it.next().captured(1);
    columns.removeFirst();  // the table
    ASSERT_EQ(insert->params.size(), columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QVariant held = columns[i] == "UnitName" ? QVariant(unit) : requests.fieldByName(columns[i]).value();
        EXPECT_EQ(comparable(insert->params[i].value), comparable(held)) << columns[i].toStdString();
    }
    EXPECT_EQ(requests.fieldByName("UnitName").asString(), QString::fromUtf8("Kessel ? 3 – ??"));
    EXPECT_TRUE(std::any_of(insert, log.end(), [](const TdsRequest &r) { return r.text == "select @@IDENTITY"; }));

    EXPECT_EQ(requests.fieldByName("RecordNumber").asInteger(), scalar("select max(RecordNumber) from Requests").toInt());
}

// Print List reads its data view with the criteria as bound values, inside
// the read-only scope's own batches.
TEST_F(SqlServerClientTest, PrintListReadsTheViewWithItsCriteria)
{
    start();
    server->clearRequests();
    window->btnPrintList->trigger();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(" | ").toStdString();
    omreport::DataViewQuery *rows = frmRBuilder->ppReport1->mainRows();
    ASSERT_TRUE(rows);
    const QString view = tdsStatementText(rows->query().sqlText());
    const QList<TdsRequest> read = sent(view);
    ASSERT_EQ(read.size(), 1);
    QStringList values;
    for (const TdsParam &p : read[0].params)
        values << p.value.toString();
    EXPECT_EQ(values, QStringList({"Ann Smith", "Submitted"}));

    // On the views' connection: each statement a view's, in its own scope.
    QStringList seen;
    for (const TdsRequest &r : server->requests())
        if (r.connection == read[0].connection)
            seen << (r.kind == TdsRequest::Kind::Batch ? "batch: " : r.procedure + ": ") + r.text;
    const qsizetype at = seen.indexOf("sp_prepexec: " + view);
    ASSERT_GT(at, 0);
    EXPECT_EQ(seen.mid(at - 1, 4), QStringList({"batch: begin transaction", "sp_prepexec: " + view, "sp_unprepare: ",
                                                "batch: if @@trancount > 0 rollback transaction"}));
    for (const QString &s : seen)
        EXPECT_TRUE(s == "batch: begin transaction" || s == "batch: if @@trancount > 0 rollback transaction" ||
                    s == "sp_unprepare: " || s.startsWith("sp_prepexec: select * from (\nselect RecordNumber"))
            << s.toStdString();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->value(0, rows->fieldIndex("UnitName")).toString(), "Boiler 1");
}

TEST_F(SqlServerClientTest, ARefusedLoginEndsTheStartAfterSayingWhy)
{
    GlobalRecord.DBConnStr = server->connectionString("tester", "wrong", "Orvane");
    window = new TfrmOpen;
    EXPECT_THROW(window->StartWithSettings(), omui::ProgramEnd);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        "OrvaneRequest will terminate since the database connection failed.\r\n"));
    EXPECT_TRUE(messages.shown[0].text.contains("Login failed for user 'tester'.")) << messages.shown[0].text.toStdString();
    EXPECT_FALSE(messages.shown[0].text.contains("wrong")) << "the password is shown";
}

// A search whose connection the server closes in the middle of the rows
// says so; the next search connects again and lists the rows.
TEST_F(SqlServerClientTest, ASearchCutShortByTheServerSaysSoAndTheNextSearchWorks)
{
    start();
    TdsResult cut;
    cut.columns = {{"RecordNumber", TdsType::Int}};
    cut.rows = {{1}, {2}};
    TdsReply reply = tdsRows(cut);
    reply.closeAfterRows = 1;
    server->answer("select * from Requests", reply);
    messages.shown.clear();
    window->RunSearch("All");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("The connection to the database server was lost; the next action "
                                                  "connects again."))
        << messages.shown[0].text.toStdString();
    EXPECT_FALSE(DataModule1->sqlRequests->active());

    server->clearRules();
    messages.shown.clear();
    window->RunSearch("All");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(DataModule1->sqlRequests->recordCount(), 1);
}

// A report whose data view answers later than its time limit is stopped
// with a message; the next print reads it.
TEST_F(SqlServerClientTest, AReportSlowerThanItsTimeLimitIsStoppedAndTheNextPrintWorks)
{
    start();
    omreport::DataViewQuery::setTimeLimit(std::chrono::milliseconds(400));
    TdsReply slow;
    slow.delay = std::chrono::seconds(30);
    server->answer("from dbo.Requests", slow);
    messages.shown.clear();
    window->btnPrintList->trigger();
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_TRUE(messages.shown.last().text.contains("The statement ran for more than 0.4 seconds and was stopped."))
        << messages.texts().join(" | ").toStdString();

    server->clearRules();
    messages.shown.clear();
    window->btnPrintList->trigger();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(" | ").toStdString();
    ASSERT_TRUE(frmRBuilder->ppReport1->mainRows());
    EXPECT_EQ(frmRBuilder->ppReport1->mainRows()->rowCount(), 1);
}

}  // namespace
}  // namespace omtest

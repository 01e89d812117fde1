// The dataset against real SQLite files reached through the ODBC driver.
#include "tests/support/db/omTestDatabase.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"

#include <gtest/gtest.h>

using namespace omdata;

namespace {

// Gives each test its own database, whose tables come with TestDatabase, and four known rows in
// Codes. Tests change rows through one Query and check them through another, so that they see what
// was written and not what the first one holds.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.setConnectionString(db.connectionString());
        conn.open();
        // Rows are numbered 1 to 4 in this order, and the tests count on it. "Normal" and "normal"
        // differ only in case, row 2 has the only null Description, and row 4 has an empty but not
        // null SiteLimitCodes.
        exec("insert into Codes (CodeType, Code, Description, SiteLimitCodes) values "
             "('Priority - Requests', 'Normal', 'Normal work', '<All>'),"
             "('Priority - Requests', 'Urgent', null, 'North~'),"
             "('Reference - Work Orders', 'normal', 'lower case', 'South~'),"
             "('Reference - Work Orders', 'PM', 'Preventive', '')");
    }
    // Runs a statement through a Query of its own, on the same connection as the test's dataset,
    // and so stands in for a change made behind that dataset's back. For an update the result is
    // the number of rows changed.
    int exec(const QString &sql)
    {
        Query q(&conn);
        q.setSql(sql);
        return q.execSql();
    }
    // The order by makes the positions predictable: recNo equals RecordNumber until a test inserts
    // or deletes. Table and counting column are set before the open, and no key fields are named.
    void openCodes(Query &q)
    {
        q.setSql(QStringLiteral("select * from Codes order by RecordNumber"));
        q.setUpdateTable(QStringLiteral("Codes"));
        q.setAutoIncField(QStringLiteral("RecordNumber"));
        q.open();
    }
    // Walks from the first row until eof, so it moves the cursor: afterwards q stands on its last
    // row with eof true. Filtered-out rows do not appear, since navigation skips them.
    QStringList codes(Query &q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("Code")).asString();
        return out;
    }
    // Asks the database with a separate Query, so rows that q holds but has not posted are not
    // counted. The condition is put into the statement as it is, so quotes inside its values must
    // already be doubled.
    int count(const QString &where)
    {
        Query q(&conn);
        q.setSql(QStringLiteral("select count(*) as n from Codes where ") + where);
        q.open();
        return q.fieldByName(QStringLiteral("n")).asInteger();
    }

    // Must stay before conn, so that the connection is destroyed before the database it uses.
    omtest::TestDatabase db;
    Connection conn;
};

// Records the order in which the dataset fires its events.
struct EventLog {
    QStringList events;
    // Takes the place of any handlers set on these events before. They hold the address of this
    // log, so it must stay in place as long as q fires events.
    void attach(Query &q)
    {
        // The outer function makes one handler for each name. It keeps only the pointer, which is
        // enough because the names are string literals.
        auto rec = [this](const char *name) { return [this, name](Query &) { events << QString::fromLatin1(name); }; };
        q.afterOpen = rec("AfterOpen");
        q.beforeInsert = rec("BeforeInsert");
        q.afterInsert = rec("AfterInsert");
        q.beforeEdit = rec("BeforeEdit");
        q.afterEdit = rec("AfterEdit");
        q.beforePost = rec("BeforePost");
        q.afterPost = rec("AfterPost");
        q.beforeDelete = rec("BeforeDelete");
        q.afterDelete = rec("AfterDelete");
        q.afterScroll = rec("AfterScroll");
        q.afterCancel = rec("AfterCancel");
    }
    // Empties the log as it returns it, so each check covers just the events since the previous
    // call.
    QString take()
    {
        const QString s = events.join(u',');
        events.clear();
        return s;
    }
};

}  // namespace

// Covers both ends of the result: running past an end sets eof or bof but leaves the cursor on a
// real row.
TEST_F(QueryTest, OpensAllRowsAndNavigates)
{
    Query q(&conn);
    openCodes(q);
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(codes(q), QStringList({"Normal", "Urgent", "normal", "PM"}));
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("Code")).asString(), QStringLiteral("PM"));  // stays on the last row
    q.last();
    q.prior();
    // recNo counts from 1: last() goes to row 4 and prior() to row 3.
    EXPECT_EQ(q.recNo(), 3);
    q.first();
    q.prior();
    EXPECT_TRUE(q.bof());
    EXPECT_EQ(q.recNo(), 1);

    // a null reads as empty text and 0; field names ignore case
    q.next();
    // The next() above moved from row 1 to row 2, the row whose Description is null.
    Field &desc = q.fieldByName(QStringLiteral("description"));
    EXPECT_TRUE(desc.isNull());
    EXPECT_EQ(desc.asString(), QString());
    EXPECT_EQ(desc.asInteger(), 0);
    EXPECT_THROW(q.fieldByName(QStringLiteral("NoSuchColumn")), DatabaseError);
    // Closing drops the rows as well, so the count is 0 and not that of the last result.
    q.close();
    EXPECT_FALSE(q.active());
    EXPECT_EQ(q.recordCount(), 0);
}

// The fixture puts no rows into Requests, so types and sizes have to come from the table's
// description and not from values.
TEST_F(QueryTest, FieldMetadataFollowsTheSchema)
{
    Query q(&conn);
    q.setSql(QStringLiteral("select * from Requests"));
    q.setAutoIncField(QStringLiteral("RecordNumber"));
    q.open();
    struct Case {
        const char *field;
        FieldType type;
        int size;
    };
    // Only the String fields report a size; a Memo gives 0, as the numbers and dates do.
    // RecordNumber is expected as AutoInc, the column named with setAutoIncField before the open.
    const Case cases[] = {
        {"RecordNumber", FieldType::AutoInc, 0},     {"Requester", FieldType::String, 35},
        {"UnitName", FieldType::String, 80},         {"Status", FieldType::String, 15},
        {"ServiceNotes", FieldType::Memo, 0},        {"DateRequested", FieldType::DateTime, 0},
        {"RequesterChanged", FieldType::Integer, 0}, {"InsertUserID", FieldType::LargeInt, 0},
    };
    for (const Case &c : cases) {
        Field &f = q.fieldByName(QString::fromLatin1(c.field));
        EXPECT_EQ(f.dataType(), c.type) << c.field;
        EXPECT_EQ(f.size(), c.size) << c.field;
    }
    // A text field is as wide as its size, here 80, while a date-time has the fixed width 18.
    EXPECT_EQ(q.fieldByName(QStringLiteral("UnitName")).displayWidth(), 80);
    EXPECT_EQ(q.fieldByName(QStringLiteral("DateRequested")).displayWidth(), 18);
    Query d(&conn);
    d.setSql(QStringLiteral("select RequireSubRequester from Defaults"));
    d.open();
    EXPECT_EQ(d.fieldByName(QStringLiteral("RequireSubRequester")).dataType(), FieldType::Bit);

    // labels and switches survive reopening
    Field &unit = q.fieldByName(QStringLiteral("UnitName"));
    // These settings belong to the field and not to one result, so they must outlast close and
    // open. Site, which was given no label, falls back to its column name.
    unit.setDisplayLabel(QStringLiteral("Eqp Name"));
    unit.setReadOnly(true);
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("UnitName")).displayLabel(), QStringLiteral("Eqp Name"));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("UnitName")).readOnly());
    EXPECT_EQ(q.fieldByName(QStringLiteral("Site")).displayLabel(), QStringLiteral("Site"));
}

// The statement is built line by line, and its parameters are known before the open, so they can
// be set between the two.
TEST_F(QueryTest, ParametersAreBoundNeverSpliced)
{
    Query q(&conn);
    q.addSql(QStringLiteral("select Code from Codes"));
    q.addSql(QStringLiteral("where CodeType=:pType and (Code=:pCode or Description=:pCode)"));
    q.addSql(QStringLiteral("and Code<>':notAParam'"));
    // Names are listed once each, in order of first appearance, although :pCode is used twice. The
    // colon inside the quoted ':notAParam' is part of a text and makes no parameter.
    EXPECT_EQ(q.paramNames(), QStringList({"pType", "pCode"}));
    q.paramByName(QStringLiteral("pType")).setAsString(QStringLiteral("Priority - Requests"));
    q.paramByName(QStringLiteral("pCode")).setAsString(QStringLiteral("Urgent"));
    q.open();
    EXPECT_EQ(codes(q), QStringList({"Urgent"}));

    q.close();
    // Put into the statement as text, this value would close the quote and add a condition that is
    // true for each row. As a bound value it is merely a code that no row has.
    q.paramByName(QStringLiteral("pCode")).setAsString(QStringLiteral("x' or '1'='1"));
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_THROW(q.paramByName(QStringLiteral("pOther")), DatabaseError);

    // text compares without regard to case, as on the server
    q.close();
    q.paramByName(QStringLiteral("pType")).setAsString(QStringLiteral("PRIORITY - REQUESTS"));
    q.paramByName(QStringLiteral("pCode")).setAsString(QStringLiteral("urgent"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);

    // names are found without regard to case, and a line added keeps the values set
    q.addSql(QStringLiteral("and CodeType=:PTYPE"));
    // :PTYPE is a further use of pType and not a third parameter, and the spelling met first is
    // the one listed.
    EXPECT_EQ(q.paramNames(), QStringList({"pType", "pCode"}));
    EXPECT_EQ(q.findParam(QStringLiteral("PCODE"))->value(), QVariant(QStringLiteral("urgent")));
    // Opened without a close in between: the new line takes effect and the values set earlier
    // still apply, so the one Urgent row is found again.
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

// Checks for each operation the state it leads to together with the events fired on the way. The
// steps build on each other, so their order matters: the row appended first is the one edited,
// posted by moving and deleted later.
TEST_F(QueryTest, StatesAndEventsInOrder)
{
    Query q(&conn);
    EventLog log;
    log.attach(q);
    openCodes(q);
    EXPECT_EQ(log.take(), QStringLiteral("AfterOpen,AfterScroll"));
    EXPECT_EQ(q.state(), DataSetState::Browse);

    ASSERT_TRUE(q.append());
    EXPECT_EQ(q.state(), DataSetState::Insert);
    EXPECT_EQ(log.take(), QStringLiteral("BeforeInsert,AfterInsert,AfterScroll"));
    // The new row counts before it is posted: 4 stored rows and 1 pending.
    EXPECT_EQ(q.recordCount(), 5);
    q.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("Low"));
    ASSERT_TRUE(q.post());
    // A post leaves the cursor where it is, so there is no AfterScroll.
    EXPECT_EQ(log.take(), QStringLiteral("BeforePost,AfterPost"));
    EXPECT_EQ(q.state(), DataSetState::Browse);

    ASSERT_TRUE(q.edit());
    EXPECT_EQ(log.take(), QStringLiteral("BeforeEdit,AfterEdit"));
    EXPECT_EQ(q.state(), DataSetState::Edit);
    q.fieldByName(QStringLiteral("Description")).setAsString(QStringLiteral("changed"));
    // The row was posted without a Description, so cancelling brings back its null, which reads as
    // empty text.
    q.cancel();
    EXPECT_EQ(log.take(), QStringLiteral("AfterCancel"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Description")).asString(), QString());

    // moving off a changed row posts it first
    q.edit();
    q.fieldByName(QStringLiteral("Description")).setAsString(QStringLiteral("posted by moving"));
    // Drops the two events of the edit, so that the next check sees only what the move causes.
    log.take();
    q.first();
    // The post comes before the scroll, because BeforePost and AfterPost must still find the
    // changed row as the current one.
    EXPECT_EQ(log.take(), QStringLiteral("BeforePost,AfterPost,AfterScroll"));
    EXPECT_EQ(count(QStringLiteral("Description='posted by moving'")), 1);

    // The appended "Low" row is the last one, so the delete removes it and leaves the fixture's
    // four.
    q.last();
    log.take();
    ASSERT_TRUE(q.deleteRecord());
    EXPECT_EQ(log.take(), QStringLiteral("BeforeDelete,AfterDelete,AfterScroll"));
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(count(QStringLiteral("Code='Low'")), 0);

    // a cancelled insert leaves no row behind
    q.insert();
    q.cancel();
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(codes(q), QStringList({"Normal", "Urgent", "normal", "PM"}));

    // a field can only be assigned while editing
    EXPECT_THROW(q.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("x")), DatabaseError);
}

// A refusal by a handler shows up as a false return and not as an exception, and the dataset stays
// as it was before the call.
TEST_F(QueryTest, BeforeHandlersAbortSilentlyAndKeepTheState)
{
    Query q(&conn);
    openCodes(q);
    q.last();
    bool refuse = true;
    // One handler serves three events and holds refuse by reference, so the test can switch the
    // refusal on and off without setting it again.
    q.beforeEdit = q.beforeInsert = q.beforeDelete = [&](Query &) {
        if (refuse)
            abortAction();
    };
    EXPECT_FALSE(q.edit());
    EXPECT_FALSE(q.insert());
    EXPECT_FALSE(q.deleteRecord());
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(q.recordCount(), 4);
    EXPECT_EQ(q.recNo(), 4);

    // an aborted post keeps the insert and its values; nothing is written
    refuse = false;
    // Set while refuse is false, then switched on only for the post, so that the insert itself
    // succeeds and just the writing is stopped.
    q.beforePost = [&](Query &) {
        if (refuse)
            abortAction();
    };
    ASSERT_TRUE(q.insert());
    q.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("Held"));
    refuse = true;
    EXPECT_FALSE(q.post());
    EXPECT_EQ(q.state(), DataSetState::Insert);
    EXPECT_EQ(q.fieldByName(QStringLiteral("Code")).asString(), QStringLiteral("Held"));
    EXPECT_EQ(count(QStringLiteral("Code='Held'")), 0);
    q.next();  // moving must post, which is refused: the row stays
    EXPECT_EQ(q.state(), DataSetState::Insert);
    refuse = false;
    EXPECT_TRUE(q.post());
    EXPECT_EQ(count(QStringLiteral("Code='Held'")), 1);

    // a handler that cancels and aborts discards the changes
    q.beforePost = [](Query &ds) {
        // The cancel comes first and takes the pending row away. The abort then stops the post,
        // which would otherwise go on with a row that no longer exists.
        if (ds.fieldByName(QStringLiteral("Code")).asString().isEmpty()) {
            ds.cancel();
            abortAction();
        }
    };
    q.append();
    EXPECT_FALSE(q.post());
    EXPECT_EQ(q.state(), DataSetState::Browse);
    // The four rows of the fixture and "Held". The row appended last was discarded by the handler.
    EXPECT_EQ(q.recordCount(), 5);
}

// The views hear of a new row once its handlers have given it its first
// values, so that a sorted list places it by them; a handler that fails does
// not keep the row from them.
TEST_F(QueryTest, ANewRowReachesTheViewsWithTheValuesItsHandlersGaveIt)
{
    Query q(&conn);
    openCodes(q);
    // Taken before the handlers are set, because rowValue asks for the column by number.
    const int code = q.fieldByName(QStringLiteral("Code")).index();
    QStringList heard;
    // Reads the row at the moment the signal arrives, so the list shows which values a view would
    // see then, not those the row has later.
    QObject::connect(&q, &Query::rowInserted, [&](int row) { heard << q.rowValue(row, code).toString(); });
    q.afterInsert = [](Query &d) { d.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("New")); };
    ASSERT_TRUE(q.append());
    EXPECT_EQ(heard, QStringList{"New"});
    q.cancel();

    q.afterInsert = [](Query &) { throw DatabaseError(QStringLiteral("lookup failed")); };
    // The handler's exception reaches the caller of append(), unlike an abort.
    EXPECT_THROW(q.append(), DatabaseError);
    // The second entry is empty because the handler failed before it set a Code, yet the signal
    // came. Without it the views would miss a row that the dataset counts.
    EXPECT_EQ(heard, (QStringList{"New", ""}));
    // The row stays pending after the failure, and the caller has to cancel or post it.
    EXPECT_EQ(q.state(), DataSetState::Insert);
    q.cancel();
}

// With no row to change, edit() acts as an insert, so callers need not ask first whether the
// dataset is empty.
TEST_F(QueryTest, EditOnAnEmptyDatasetStartsAnInsert)
{
    Query q(&conn);
    EventLog log;
    q.setSql(QStringLiteral("select * from Codes where Code='none'"));
    q.open();
    // Attached after the open, so the log starts with the events of edit().
    log.attach(q);
    ASSERT_TRUE(q.isEmpty());
    ASSERT_TRUE(q.edit());
    EXPECT_EQ(q.state(), DataSetState::Insert);
    // The same events as for an insert, and no BeforeEdit or AfterEdit, so handlers for new rows
    // run here too.
    EXPECT_EQ(log.take(), QStringLiteral("BeforeInsert,AfterInsert,AfterScroll"));
    q.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("FromEdit"));
    // No update table was set on this query, and the new row still goes to Codes.
    ASSERT_TRUE(q.post());
    EXPECT_EQ(count(QStringLiteral("Code='FromEdit'")), 1);
}

// A read-only dataset throws, while a refusing handler makes the same calls return false. On a
// read-only field, edit() is allowed and only the assignment throws.
TEST_F(QueryTest, ReadOnlyDatasetAndFieldsRefuseChanges)
{
    Query q(&conn);
    openCodes(q);
    q.setReadOnly(true);
    EXPECT_THROW(q.edit(), DatabaseError);
    EXPECT_THROW(q.append(), DatabaseError);
    EXPECT_THROW(q.deleteRecord(), DatabaseError);
    q.setReadOnly(false);
    q.fieldByName(QStringLiteral("Code")).setReadOnly(true);
    q.edit();
    EXPECT_THROW(q.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("x")), DatabaseError);
}

// Covers both kinds of filter, the handler and the text, one after the other on the same rows.
TEST_F(QueryTest, FiltersDecideWhatNavigationLocateAndCountSee)
{
    Query q(&conn);
    openCodes(q);
    q.onFilterRecord = [](Query &ds, bool &accept) {
        accept = ds.fieldByName(QStringLiteral("CodeType")).asString() == QStringLiteral("Reference - Work Orders");
    };
    q.setFiltered(true);
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_EQ(codes(q), QStringList({"normal", "PM"}));
    // The row exists but the filter hides it, so locate must miss it as navigation does.
    EXPECT_FALSE(q.locate(QStringLiteral("Code"), QStringLiteral("Urgent")));

    // Removed so that the cases below are decided by their text alone; filtering itself stays
    // switched on.
    q.onFilterRecord = nullptr;
    struct Case {
        QString filter;
        bool caseInsensitive;
        QStringList expected;
    };
    // Codes are compared with regard to case unless told otherwise: the same text gives one row in
    // the first case and two in the second. RecordNumber>=3 compares as a number, and the
    // conditions on Description skip the null in row 2.
    const Case cases[] = {
        {QStringLiteral("Code='Normal'"), false, {"Normal"}},
        {QStringLiteral("Code='Normal'"), true, {"Normal", "normal"}},
        {QStringLiteral("CodeType='Priority - Requests' and Code<>'Normal'"), false, {"Urgent"}},
        {QStringLiteral("RecordNumber>=3"), false, {"normal", "PM"}},
        {QStringLiteral("Description='Preventive'"), false, {"PM"}},
    };
    for (const Case &c : cases) {
        q.setFilterCaseInsensitive(c.caseInsensitive);
        q.setFilterText(c.filter);
        EXPECT_EQ(codes(q), c.expected) << c.filter.toStdString();
        EXPECT_EQ(q.recordCount(), c.expected.size()) << c.filter.toStdString();
    }
    // The filter knows comparisons joined by "and", but not "like". A text it cannot read is an
    // error and does not quietly let all rows through.
    EXPECT_THROW(q.setFilterText(QStringLiteral("Code like 'N%'")), DatabaseError);

    // changing the filter while a row is being edited posts the row first
    q.edit();
    q.fieldByName(QStringLiteral("Description")).setAsString(QStringLiteral("kept"));
    // Posted first because the edited row might not pass the new filter, and the user's change
    // would then be lost with it.
    q.setFiltered(false);
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(count(QStringLiteral("Description='kept'")), 1);
    EXPECT_EQ(q.recordCount(), 4);
}

// A hit moves the cursor, a miss leaves it, so each check of recNo depends on the call before it.
TEST_F(QueryTest, LocateIsExactAndKeepsThePositionOnAMiss)
{
    Query q(&conn);
    openCodes(q);
    q.last();
    EXPECT_FALSE(q.locate(QStringLiteral("Code"), QStringLiteral("NORMAL")));
    EXPECT_EQ(q.recNo(), 4);
    EXPECT_TRUE(q.locate(QStringLiteral("Code"), QStringLiteral("normal")));
    EXPECT_EQ(q.recNo(), 3);
    // The cursor stands on row 3, which would match too, yet row 1 is found: the search begins at
    // the first row and not at the current one.
    EXPECT_TRUE(q.locate(QStringLiteral("Code"), QStringLiteral("NORMAL"), LocateCaseInsensitive));
    EXPECT_EQ(q.recNo(), 1);
    // Several fields are named with semicolons, and the values follow in the same order.
    EXPECT_TRUE(
        q.locate(QStringLiteral("CodeType;Code"), {QStringLiteral("Reference - Work Orders"), QStringLiteral("PM")}));
    EXPECT_EQ(q.recNo(), 4);
    // Both values occur in the table, but not in one row. All fields must match together, so this
    // is a miss.
    EXPECT_FALSE(
        q.locate(QStringLiteral("CodeType;Code"), {QStringLiteral("Priority - Requests"), QStringLiteral("PM")}));
    EXPECT_EQ(q.recNo(), 4);
    EXPECT_TRUE(q.locate(QStringLiteral("RecordNumber"), 2));  // numbers match across types
    EXPECT_EQ(q.fieldByName(QStringLiteral("Code")).asString(), QStringLiteral("Urgent"));
    EXPECT_TRUE(q.locate(QStringLiteral("Description"), QVariant()));  // a null finds a null
    EXPECT_EQ(q.recNo(), 2);
}

// The dataset keeps its own copy of the rows, so it learns that a row is gone only when an update
// or delete touches none.
TEST_F(QueryTest, ChangesThatReachNoRowAreErrors)
{
    Query q(&conn);
    openCodes(q);
    q.locate(QStringLiteral("Code"), QStringLiteral("PM"));
    exec("delete from Codes where Code='PM'");  // another user removes the row
    q.edit();
    q.fieldByName(QStringLiteral("Description")).setAsString(QStringLiteral("lost"));
    EXPECT_THROW(q.post(), DatabaseError);
    EXPECT_EQ(q.state(), DataSetState::Edit);  // the user's values stay for another try
    EXPECT_EQ(q.fieldByName(QStringLiteral("Description")).asString(), QStringLiteral("lost"));
    q.cancel();
    // Deleting the vanished row fails too, and the row stays in the dataset, so the count below is
    // still 4.
    EXPECT_THROW(q.deleteRecord(), DatabaseError);
    EXPECT_EQ(q.recordCount(), 4);

    // an edit that changes nothing writes nothing and succeeds
    q.first();
    q.edit();
    // With no field changed there is no statement to run, so the check for rows reached does not
    // apply and the post returns true.
    EXPECT_TRUE(q.post());
}

// Values that the database fills in, such as the key and the defaults, have to appear in the
// dataset after the post without a refresh.
TEST_F(QueryTest, InsertReadsBackTheKeyAndTheStoredRow)
{
    Query q(&conn);
    q.setSql(QStringLiteral("select * from Requests"));
    q.setUpdateTable(QStringLiteral("Requests"));
    q.setKeyFields(QStringLiteral("RecordNumber"));
    q.setAutoIncField(QStringLiteral("RecordNumber"));
    q.open();
    // Requests starts empty, so the keys given out are 1 and 2, the same as i.
    for (int i = 1; i <= 2; ++i) {
        q.append();
        q.fieldByName(QStringLiteral("UnitName")).setAsString(QStringLiteral("Boiler %1").arg(i));
        ASSERT_TRUE(q.post());
        EXPECT_EQ(q.fieldByName(QStringLiteral("RecordNumber")).asInteger(), i);
        EXPECT_EQ(q.fieldByName(QStringLiteral("Checked")).asString(), QStringLiteral("N"));  // default from the table
        EXPECT_TRUE(q.fieldByName(QStringLiteral("InsertUTCTimeStamp")).asDateTime().isValid());
    }
    // the new row can be edited at once: its key is known
    q.edit();
    // The cursor is still on the second new row, so this update must reach RecordNumber 2, which
    // the separate query below confirms.
    q.fieldByName(QStringLiteral("Status")).setAsString(QStringLiteral("Drafts"));
    ASSERT_TRUE(q.post());
    Query check(&conn);
    check.setSql(QStringLiteral("select Status from Requests where RecordNumber=2"));
    check.open();
    EXPECT_EQ(check.fieldByName(QStringLiteral("Status")).asString(), QStringLiteral("Drafts"));
}

TEST_F(QueryTest, UnicodeMemoAndDatesRoundTrip)
{
    Query q(&conn);
    q.setSql(QStringLiteral("select * from Requests"));
    q.setAutoIncField(QStringLiteral("RecordNumber"));
    q.open();
    // Mixes one-byte letters, an umlaut, Chinese characters and a rocket that takes two UTF-16
    // units, so a conversion through an 8-bit code page or a split pair would show.
    const QString name = QStringLiteral("Kältemaschine – 冷却器 ✓ 🚀");
    QString memo = QStringLiteral("<p>Zeile ü 😀</p>\r\n");
    // One line has 19 UTF-16 units, so the memo is 95,000 units long, far more than a single small
    // buffer holds.
    memo = memo.repeated(5000);
    // 89 milliseconds must be stored as ".089"; without the leading zero the text would mean 890.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    q.append();
    q.fieldByName(QStringLiteral("UnitName")).setAsString(name);
    q.fieldByName(QStringLiteral("ServiceNotes")).setAsString(memo);
    q.fieldByName(QStringLiteral("DateRequested")).setAsDateTime(when);
    ASSERT_TRUE(q.post());

    Query back(&conn);
    // The cast returns the stored characters themselves, so the written form is checked apart from
    // the conversion back to a date-time.
    back.setSql(QStringLiteral("select UnitName, ServiceNotes, DateRequested, typeof(DateRequested) as t,"
                               " cast(DateRequested as text) as raw from Requests where UnitName=:p"));
    back.paramByName(QStringLiteral("p")).setAsString(name);
    back.open();
    ASSERT_EQ(back.recordCount(), 1);
    EXPECT_EQ(back.fieldByName(QStringLiteral("UnitName")).asString(), name);
    EXPECT_EQ(back.fieldByName(QStringLiteral("ServiceNotes")).asString(), memo);
    EXPECT_EQ(back.fieldByName(QStringLiteral("DateRequested")).asDateTime(), when);
    EXPECT_EQ(back.fieldByName(QStringLiteral("raw")).asString(), QStringLiteral("2026-03-04 05:06:07.089"));

    // a date range finds the stored date
    Query range(&conn);
    range.setSql(QStringLiteral("select count(*) as n from Requests where DateRequested between :d1 and :d2"));
    range.paramByName(QStringLiteral("d1")).setAsDateTime(QDateTime(QDate(2026, 3, 3), QTime(0, 0)));
    range.paramByName(QStringLiteral("d2")).setAsDateTime(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    range.open();
    EXPECT_EQ(range.fieldByName(QStringLiteral("n")).asInteger(), 1);
}

// A date-time another program stored in its own form (without milliseconds,
// without seconds, without a time, with a "T") is found by its value, as the
// programs' own form is: by a range, a bound and an equal date-time.
TEST_F(QueryTest, DatesStoredInEachFormCompareByTheirValue)
{
    struct Stored {
        const char *text;
        bool inRange;  // of 2026-03-04 00:00 to 2026-03-06 00:00, both included
    };
    // Compared as plain texts, "2026-03-04" sorts before "2026-03-04 00:00:00.000", and a "T"
    // sorts after a space. The range would then lose the first form, and an equal test would miss
    // most of them.
    const Stored stored[] = {
        {"2026-03-04 00:00:00.000", true}, {"2026-03-04 00:00:00", true}, {"2026-03-04 00:00", true},
        {"2026-03-04", true},              {"2026-03-04T00:00:00", true}, {"2026-03-05T13:45:10.250", true},
        {"2026-03-06 00:00:00", true},     {"2026-03-06", true},          {"2026-03-03 23:59:59", false},
        {"2026-03-03 23:59:59.999", false}, {"2026-03-06 00:00:00.001", false}, {"2026-03-06 00:01", false},
    };
    // One arg() fills both places marked %1, so UnitName repeats the stored date text and the
    // results below show which forms were found.
    for (const Stored &row : stored)
        exec(QStringLiteral("insert into Requests (UnitName, DateRequested) values ('%1', '%1')")
                 .arg(QLatin1String(row.text)));
    const QDateTime from(QDate(2026, 3, 4), QTime(0, 0)), thru(QDate(2026, 3, 6), QTime(0, 0));
    // Binds the values by position to :d1, :d2 and so on, and joins the names found into one text,
    // so a failure shows the whole list at once.
    const auto units = [this](const QString &where, const QVariantList &values) {
        Query q(&conn);
        q.setSql(QStringLiteral("select UnitName from Requests where ") + where + QStringLiteral(" order by RecordNumber"));
        for (int i = 0; i < values.size(); ++i)
            q.paramByName(QStringLiteral("d%1").arg(i + 1)).setValue(values.at(i));
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("UnitName")).asString();
        return out.join(QStringLiteral(" | ")).toStdString();
    };
    QStringList inRange;
    for (const Stored &row : stored)
        if (row.inRange)
            inRange << QLatin1String(row.text);
    // The three ways to write the condition, with "Between" in brackets, with a table name before
    // the column and with a plain bound, must all be recognized as comparing dates.
    EXPECT_EQ(units(QStringLiteral("(DateRequested Between :d1 and :d2)"), {from, thru}),
              inRange.join(" | ").toStdString());
    EXPECT_EQ(units(QStringLiteral("Requests.DateRequested >= :d1 and DateRequested <= :d2"), {from, thru}),
              inRange.join(" | ").toStdString());
    EXPECT_EQ(units(QStringLiteral("DateRequested = :d1"), {from}),
              "2026-03-04 00:00:00.000 | 2026-03-04 00:00:00 | 2026-03-04 00:00 | 2026-03-04 | 2026-03-04T00:00:00");
    // A QDate without a time stands for the start of its day, so rows at midnight of March 4 are
    // not below it.
    EXPECT_EQ(units(QStringLiteral("DateRequested < :d1"), {QDate(2026, 3, 4)}),
              "2026-03-03 23:59:59 | 2026-03-03 23:59:59.999");
}

TEST_F(QueryTest, FieldEventsValidateAndFormat)
{
    Query q(&conn);
    openCodes(q);
    Field &code = q.fieldByName(QStringLiteral("Code"));
    QString seen;
    // The handler already sees the new value in the field. If it aborts, the assignment returns
    // false and the field has its earlier value again.
    code.onValidate = [&](Field &f) {
        seen = f.asString();
        if (f.asString() == QStringLiteral("bad"))
            abortAction();
    };
    // Changes only the text that is shown; the stored value keeps its "~". Row 2 holds "North~"
    // and shows "North, ".
    q.fieldByName(QStringLiteral("SiteLimitCodes")).onGetText = [](const Field &, QString &text, bool) {
        text.replace(u'~', QStringLiteral(", "));
    };
    q.edit();
    EXPECT_TRUE(code.setAsString(QStringLiteral("good")));
    EXPECT_EQ(seen, QStringLiteral("good"));
    EXPECT_FALSE(code.setAsString(QStringLiteral("bad")));
    EXPECT_EQ(code.asString(), QStringLiteral("good"));
    q.cancel();
    q.setRecNo(2);
    EXPECT_EQ(q.fieldByName(QStringLiteral("SiteLimitCodes")).displayText(), QStringLiteral("North, "));
    // rowText counts rows from 0, so row 1 here is the row that setRecNo(2) chose.
    EXPECT_EQ(q.rowText(1, q.fieldByName(QStringLiteral("SiteLimitCodes")).index()), QStringLiteral("North, "));
}

// disableControls silences the signals to the views, not the dataset's own events: afterScroll
// still runs during the loop.
TEST_F(QueryTest, DisabledControlsHearNothingUntilEnabled)
{
    Query q(&conn);
    openCodes(q);
    int moved = 0, reset = 0;
    QObject::connect(&q, &Query::currentRowChanged, [&] { ++moved; });
    QObject::connect(&q, &Query::dataReset, [&] { ++reset; });
    int scrolls = 0;
    q.afterScroll = [&](Query &) { ++scrolls; };
    q.disableControls();
    EXPECT_TRUE(q.controlsDisabled());
    for (q.first(); !q.eof(); q.next()) {
    }
    EXPECT_EQ(moved, 0);
    EXPECT_GT(scrolls, 0);
    q.enableControls();
    // The whole walk is made up for by one reset and one move, however many rows were passed.
    EXPECT_EQ(reset, 1);
    EXPECT_EQ(moved, 1);
}

// Statements written for SQL Server, with top, dbo, + between texts, N'' and the system tables,
// run unchanged against SQLite.
TEST_F(QueryTest, DialectRunsServerStatementsOnSqlite)
{
    exec("insert into Defaults (CompanyName, Address, City, State, Zip) values ('Orvane', '1 Main St', 'Springfield', "
         "'IL', '62701')");
    Query q(&conn);
    // The + must join texts here. SQLite's own + adds numbers, which would give a number instead
    // of an address.
    q.setSql(QStringLiteral(
        "select top 1 CompanyName, Address, City, State, Zip, Phone, Fax, Country,\n"
        "(City+', '+State+'  '+Zip) As CityStateZip, (Address+', '+City+', '+State+' '+Zip) As FullAddress\n"
        "from dbo.Defaults"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("CityStateZip")).asString(), QStringLiteral("Springfield, IL  62701"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("FullAddress")).asString(),
              QStringLiteral("1 Main St, Springfield, IL 62701"));

    struct Case {
        QString sql;
        int rows;
    };
    // The quoted 'dbo.x' must not be touched when the schema name is removed. The 18 counts the
    // tables and views of the test database, and the 5 the columns of Codes, so both change with
    // the schema.
    const Case cases[] = {
        {QStringLiteral("select top 2 Code from dbo.Codes where Code<>'dbo.x' order by Code"), 2},
        {QStringLiteral("select * from Codes where CodeType=N'Priority - Requests'"), 2},
        {QStringLiteral("select Name as TableName, Name as TableAlias from sysobjects where Name<>'dtproperties' "
                        "and (xtype='U' or xtype='V') order by TableName"),
         18},
        {QStringLiteral(
             "select sysobjects.name as TableName, syscolumns.Name as FieldName, systypes.name as SQLDataType "
             "from sysobjects, syscolumns, systypes where (sysobjects.xtype='U' or sysobjects.xtype='V') "
             "and sysobjects.id = syscolumns.id and syscolumns.xtype=systypes.xtype and sysobjects.name='Codes' "
             "order by sysobjects.Name, syscolumns.Name"),
         5},
        {QStringLiteral("select groupid, size, name, filename from sysfiles order by groupid asc"), 1},
    };
    for (const Case &c : cases) {
        q.close();
        q.setSql(c.sql);
        q.open();
        EXPECT_EQ(q.recordCount(), c.rows) << c.sql.toStdString();
    }
    q.close();
    q.setSql(QStringLiteral("select groupid, size, name, filename from sysfiles"));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("filename")).asString(), db.path());
    const QString name = q.fieldByName(QStringLiteral("name")).asString();
    q.close();
    // The name comes from the sysfiles query above, so the procedure is asked about a file that is
    // known to exist.
    q.setSql(QStringLiteral("exec sp_helpfile @filename = :pName"));
    q.paramByName(QStringLiteral("pName")).setAsString(name);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_TRUE(q.fieldByName(QStringLiteral("Size")).asString().endsWith(QStringLiteral(" KB")));
    EXPECT_FALSE(q.fieldByName(QStringLiteral("MaxSize")).asString().isEmpty());
    EXPECT_FALSE(q.fieldByName(QStringLiteral("Growth")).asString().isEmpty());
}

// The schema name has to be dealt with in the update that the dataset builds itself, not only in
// the select.
TEST_F(QueryTest, UpdatesThroughASchemaQualifiedTable)
{
    Query q(&conn);
    q.setSql(QStringLiteral("select RecordNumber, Description from dbo.Codes where Code=N'PM'"));
    q.setUpdateTable(QStringLiteral("dbo.Codes"));
    q.setKeyFields(QStringLiteral("RecordNumber"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    q.edit();
    // The quote in the value must survive the update. The check doubles it because count() puts
    // its condition straight into the statement.
    q.fieldByName(QStringLiteral("Description")).setAsString(QStringLiteral("it's done"));
    ASSERT_TRUE(q.post());
    EXPECT_EQ(count(QStringLiteral("Description='it''s done'")), 1);
}

TEST_F(QueryTest, LookupFieldsShowTheLookedUpValueAndAreNeverWritten)
{
    exec("insert into Units (Name, Unit, Site) values ('Boiler 1', 'B-001', 'North'), ('Pump 2', 'P-002', 'South')");
    // The units above are numbered 1 and 2 in the order inserted, so the requests point to Pump 2,
    // Boiler 1 and, with 7, to no unit.
    exec("insert into Requests (UnitNumber, UnitName) values (2, 'Pump 2'), (1, 'Boiler 1'), (7, 'Gone')");
    Query units(&conn);
    units.setSql(QStringLiteral("select RecordNumber, Name, Unit, Site from Units"));
    units.open();
    Query q(&conn);
    q.setSql(QStringLiteral("select RecordNumber, UnitNumber, UnitName from Requests order by RecordNumber"));
    q.setAutoIncField(QStringLiteral("RecordNumber"));
    // Added before the open, and names in turn the new field, the field here that holds the key,
    // the dataset searched, the key field there and the field to show. The units dataset is
    // declared first, so it outlives q.
    q.addLookupField(QStringLiteral("Unit"), QStringLiteral("UnitNumber"), &units, QStringLiteral("RecordNumber"),
                     QStringLiteral("Unit"));
    q.open();
    Field &unit = q.fieldByName(QStringLiteral("Unit"));
    EXPECT_TRUE(unit.readOnly());
    EXPECT_EQ(unit.asString(), QStringLiteral("P-002"));
    EXPECT_EQ(q.rowText(1, unit.index()), QStringLiteral("B-001"));
    EXPECT_TRUE(q.rowValue(2, unit.index()).isNull());  // no such unit
    EXPECT_TRUE(q.locate(QStringLiteral("Unit"), QStringLiteral("B-001")));
    EXPECT_EQ(q.recNo(), 2);

    // it follows the row being edited and the lookup's filter
    q.edit();
    q.fieldByName(QStringLiteral("UnitNumber")).setAsInteger(2);
    // The current row is the second, whose unit was 1. The lookup follows the value in the edit
    // buffer before anything is posted.
    EXPECT_EQ(unit.asString(), QStringLiteral("P-002"));
    EXPECT_THROW(unit.setAsString(QStringLiteral("x")), DatabaseError);
    ASSERT_TRUE(q.post());  // the update names no lookup column
    units.setFilterText(QStringLiteral("Site='North'"));
    units.setFiltered(true);
    // The row still points to unit 2, the pump in South. The filter hides it, so the lookup finds
    // nothing and the field is null.
    EXPECT_TRUE(unit.isNull());
    q.append();
    q.fieldByName(QStringLiteral("UnitNumber")).setAsInteger(1);
    EXPECT_EQ(unit.asString(), QStringLiteral("B-001"));
    ASSERT_TRUE(q.post());
    Query stored(&conn);
    stored.setSql(QStringLiteral("select UnitNumber from Requests order by RecordNumber"));
    stored.open();
    QList<int> numbers;
    for (; !stored.eof(); stored.next())
        numbers << stored.field(0).asInteger();
    // The second 2 is the edited row, which had 1, and the last 1 is the appended row. The 7 that
    // matches no unit is left as it was.
    EXPECT_EQ(numbers, QList<int>({2, 2, 7, 1}));
}

TEST_F(QueryTest, FailuresCarryTheDatabaseMessage)
{
    Query q(&conn);
    q.setSql(QStringLiteral("select * from NoSuchTable"));
    // EXPECT_THROW would check only the type, and here the message must name the table the
    // database could not find.
    try {
        q.open();
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("NoSuchTable"))) << e.what();
    }
    EXPECT_FALSE(q.active());
    // A Query without a connection can be given a statement; the error comes when it is opened.
    Query closed;
    closed.setSql(QStringLiteral("select 1"));
    EXPECT_THROW(closed.open(), DatabaseError);
}

TEST_F(QueryTest, InsertGoesBeforeTheCurrentRowAndRefreshKeepsThePosition)
{
    Query q(&conn);
    openCodes(q);
    q.setRecNo(2);
    ASSERT_TRUE(q.insert());
    // The new row takes position 2 and moves "Urgent" to 3, so the cursor's number does not
    // change.
    EXPECT_EQ(q.recNo(), 2);
    q.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("Inserted"));
    q.fieldByName(QStringLiteral("CodeType")).setAsString(QStringLiteral("Priority - Requests"));
    ASSERT_TRUE(q.post());
    EXPECT_EQ(codes(q), QStringList({"Normal", "Inserted", "Urgent", "normal", "PM"}));

    // refresh reads the table again (in the statement's order) and returns to the same row
    q.locate(QStringLiteral("Code"), QStringLiteral("Inserted"));
    exec("update Codes set Description='seen by refresh' where Code='Inserted'");
    q.refresh();
    EXPECT_EQ(q.fieldByName(QStringLiteral("Code")).asString(), QStringLiteral("Inserted"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Description")).asString(), QStringLiteral("seen by refresh"));
    // The inserted row was given RecordNumber 5, so the statement's order puts it last. The cursor
    // follows the row and not its old position 2.
    EXPECT_EQ(q.recNo(), 5);

    // set-key state takes values without writing and leaves on cancel
    q.setKey();
    EXPECT_EQ(q.state(), DataSetState::SetKey);
    // The set-key state counts as editing, so code that asks isEditing() cannot conclude from it
    // that a post is pending.
    EXPECT_TRUE(q.isEditing());
    q.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("key"));
    q.cancel();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(count(QStringLiteral("Code='key'")), 0);
}

// Readers of many cells take a text cell's text in place; everywhere else
// (the row being edited, nulls, other kinds, lookups, no such cell) they are
// sent to rowValue, so both ways read the same.
TEST_F(QueryTest, StoredTextsAreReadInPlaceOnlyWhereTheyAreTheRowsValue)
{
    exec("insert into Units (Name, Unit, Site) values ('Boiler 1', 'B-001', 'North')");
    Query units(&conn);
    units.setSql(QStringLiteral("select RecordNumber, Unit from Units"));
    units.open();
    Query q(&conn);
    openCodes(q);
    q.addLookupField(QStringLiteral("Unit"), QStringLiteral("RecordNumber"), &units, QStringLiteral("RecordNumber"),
                     QStringLiteral("Unit"));
    // The lookup field was added to an open dataset, so it is closed and opened again before the
    // column numbers are taken.
    q.close();
    q.open();
    const int code = q.fieldByName(QStringLiteral("Code")).index();
    const int description = q.fieldByName(QStringLiteral("Description")).index();
    const int number = q.fieldByName(QStringLiteral("RecordNumber")).index();
    const int unit = q.fieldByName(QStringLiteral("Unit")).index();
    for (int row = 0; row < q.recordCount(); ++row)
        for (int column : {code, description}) {
            // A null view means that the text cannot be had in place and rowValue has to be asked.
            // It must be tested with isNull, because a stored empty text is also empty but is a
            // valid answer.
            if (const QStringView text = q.rowStoredText(row, column); !text.isNull()) {
                EXPECT_EQ(QVariant(text.toString()), q.rowValue(row, column)) << row << " " << column;
            }
        }
    EXPECT_EQ(q.rowStoredText(0, code), u"Normal");
    EXPECT_TRUE(q.rowStoredText(1, description).isNull());  // null
    EXPECT_TRUE(q.rowStoredText(0, number).isNull());       // a number
    // Row 0 does find unit 1 and shows "B-001", but that text comes from the other dataset, so the
    // row has no stored text of its own to hand out.
    EXPECT_TRUE(q.rowStoredText(0, unit).isNull());         // a lookup
    EXPECT_TRUE(q.rowStoredText(-1, code).isNull());
    EXPECT_TRUE(q.rowStoredText(q.recordCount(), code).isNull());

    q.first();
    q.edit();
    q.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("Changed"));
    EXPECT_TRUE(q.rowStoredText(0, code).isNull());  // the edit buffer is the row's value
    EXPECT_EQ(q.rowValue(0, code).toString(), QStringLiteral("Changed"));
    // Only the row being edited is sent to rowValue; the others can still be read in place.
    EXPECT_FALSE(q.rowStoredText(1, code).isNull());
    q.cancel();
    EXPECT_EQ(q.rowStoredText(0, code), u"Normal");
}

// The statement of a large result is freed while the program goes on with
// its rows; refreshing, dropping the table read and closing the connection
// right after the open find the connection free, and the rows stay.
TEST_F(QueryTest, ALargeResultLeavesTheConnectionFreeForWhatFollows)
{
    // Called twice, the second time after the table was dropped, so it creates the table as well
    // as the 5000 rows.
    const auto fill = [this] {
        exec("create table Many (Id integer primary key, Name varchar(20))");
        exec("insert into Many (Id, Name) with recursive n(i) as (select 1 union all select i + 1 from n where i < "
             "5000) "
             "select i, 'Name ' || i from n");
    };
    const auto openMany = [](Query &q) {
        q.setSql(QStringLiteral("select * from Many order by Id"));
        q.open();
        EXPECT_EQ(q.recordCount(), 5000);
    };
    fill();
    Query q(&conn);
    openMany(q);
    // Runs directly after the open, when the statement that read the rows may still be on its way
    // to being freed, and must reach its one row.
    EXPECT_EQ(exec("update Many set Name = 'Changed' where Id = 1"), 1);
    q.refresh();
    EXPECT_EQ(q.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Changed"));
    // SQLite refuses to drop a table while a statement on the connection is still reading it, so
    // this fails if the select has not been let go.
    exec("drop table Many");
    q.last();
    // The table is gone by now, so the last row can only come from what the dataset keeps itself.
    EXPECT_EQ(q.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Name 5000"));

    q.close();
    fill();
    openMany(q);
    conn.close();
    // Closing the connection closes the datasets open on it. The same Query can be opened again
    // once the connection is back.
    EXPECT_FALSE(q.active());
    conn.open();
    openMany(q);
}

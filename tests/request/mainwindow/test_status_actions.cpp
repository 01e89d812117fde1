// The requester's status actions, stored through the request dataset so
// that the data module's guard and checks run.
#include "tests/request/mainwindow/WindowFixture.h"
#include "tests/support/omExceptionHook.h"
#include "tests/support/request/omRequestFixture.h"

#include "request/data/RequestEditTag.h"
#include "request/mainwindow/MainWindow.h"
#include "request/mainwindow/RequestStatusActions.h"

#include "common/forms/NavigatorBar.h"
#include "common/omGlobals.h"

#include "platform/data/omQuery.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace omtest {
namespace {

using omui::Button;

// Runs the requester's status actions against a real request table and checks what ends up stored.
// Tests in this fixture seed rows, place the dataset on one, queue answers for the message boxes,
// call an action and then read the table back through separate SQL, so an edit that was made but
// never posted does not count. StatusActionWindowTest repeats part of this through the main
// window's own menus and buttons. The order matters: rows are inserted before the dataset is
// opened, and answers are queued before the action that asks.
class StatusActionTest : public DataModuleTest {
public:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        // The requester name of rows 1, 2, 3 and 5, and not of row 4, which makes row 4 another
        // user's request for the guard.
        GlobalRecord.UserFullName = QStringLiteral("Ann Smith");
        // The rows differ in what the actions look at. Rows 1, 3 and 4 carry a reply
        // (ReviewerChanged 1), rows 2 and 5 carry none, and the statuses cover Submitted, Drafts,
        // Assigned and Canceled.
        exec(QStringLiteral("insert into Requests (RecordNumber, Requester, DateRequested, UnitName, Service, Status, "
                            "ReviewerChanged, RequesterChanged) values "
                            "(1, 'Ann Smith', '2026-01-01 08:00:00.000', 'Boiler', 'Repair', 'Submitted', 1, 0), "
                            "(2, 'Ann Smith', '2026-01-02 08:00:00.000', 'Pump', '', 'Drafts', 0, 0), "
                            "(3, 'Ann Smith', '2026-01-03 08:00:00.000', 'Fan', '', 'Assigned', 1, 0), "
                            "(4, 'Bob Jones', '2026-01-04 08:00:00.000', 'Door', '', 'Submitted', 1, 0), "
                            "(5, 'Ann Smith', '2026-01-05 08:00:00.000', 'Gate', '', 'Canceled', 0, 0)"));
        // Opened after the insert so that the result holds the five rows. Tests that add or delete
        // rows by SQL close and open it again for the same reason.
        requests().open();
    }

    omdata::Query &requests() { return *dm->sqlRequests; }
    // A failed locate ends only this helper, because ASSERT_TRUE returns from the function it
    // stands in; the calling test runs on, already marked failed.
    void go(int record) { ASSERT_TRUE(requests().locate(QStringLiteral("RecordNumber"), record)); }
    // The column name is pasted into the statement because a name cannot be bound as a parameter;
    // the record number is bound.
    QVariant column(int record, const char *name)
    {
        return scalar(QStringLiteral("select %1 from Requests where RecordNumber=:p0").arg(QLatin1String(name)),
                      {record});
    }
    QString status(int record) { return column(record, "Status").toString(); }
};

// Each action runs twice, first declined and then accepted, so that the stored status is seen both
// unchanged and changed.
TEST_F(StatusActionTest, QuestionedActionsSetTheirStatus)
{
    struct Case {
        const char *name;
        void (*action)(omdata::Query &);
        int record;
        QString question;
        QString status;
    };
    // The cases depend on their order, since the last two share request 2: it goes from Drafts to
    // Un-Resolved in the second case and from there to Canceled in the third.
    const Case cases[] = {
        {"Draft", ChangeStatusToDraft, 1, "Change request status to Draft?", "Drafts"},
        {"Un-Resolved", ChangeStatusToUnresolved, 2, "Change status to Un-Resolved?", "Un-Resolved"},
        {"Canceled", ChangeStatusToCanceled, 2, "Move request to the Canceled status?", "Canceled"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Read in each pass rather than fixed in the table, because request 2 no longer has its
        // seeded status when the third case starts.
        const QString before = status(c.record);
        go(c.record);
        // Cleared once per case and not between the two runs, so the declined question is entry 0
        // and the accepted one entry 1.
        messages.shown.clear();
        messages.answers = {Button::No};
        c.action(requests());
        EXPECT_EQ(status(c.record), before) << "a declined question changes nothing";
        EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);

        messages.answers = {Button::Yes, Button::No};  // the second declines the offer to submit
        c.action(requests());
        // Entry 1 is the question of the second run. It is only there if the declined run showed
        // exactly one message.
        EXPECT_EQ(messages.shown[1].text, c.question);
        EXPECT_EQ(status(c.record), c.status);
        // Request 1 starts at ReviewerChanged 1 and RequesterChanged 0, so both markers must flip
        // for it: the requester has now acted, and the reply counts as seen.
        EXPECT_EQ(column(c.record, "RequesterChanged").toInt(), 1);
        EXPECT_EQ(column(c.record, "ReviewerChanged").toInt(), 0);
    }
}

TEST_F(StatusActionTest, RefusedEditsChangeNothing)
{
    go(4);  // another requester's request
    // The answer is Yes so that an unchanged status can only come from the ownership guard, not
    // from a declined question.
    messages.answers = {Button::Yes};
    ChangeStatusToDraft(requests());
    EXPECT_EQ(status(4), QStringLiteral("Submitted"));
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("Editing other user requests is not allowed.")));
    // Assigned afresh so that the second action has its own Yes, whatever the first one used up.
    messages.answers = {Button::Yes};
    ChangeStatusToCanceled(requests());
    EXPECT_EQ(status(4), QStringLiteral("Submitted"));
    // A refusal must not leave the dataset in edit state, or the next move in the list would have
    // a pending edit to deal with.
    EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);
}

TEST_F(StatusActionTest, CancelOnAnEmptyListAsksNothing)
{
    exec(QStringLiteral("delete from Requests"));
    // The rows were deleted behind the dataset's back; reopening makes it really empty, with no
    // current request for the action to work on.
    requests().close();
    requests().open();
    ChangeStatusToCanceled(requests());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Here the action meets a dataset in insert state with a row that is not stored yet, and it has to
// post that row with its new status.
TEST_F(StatusActionTest, DraftWhileInsertingStoresTheNewRequestAsDraft)
{
    ASSERT_TRUE(requests().append());
    requests().fieldByName(QStringLiteral("UnitName")).setValue(QStringLiteral("Valve"));
    messages.answers = {Button::Yes};
    ChangeStatusToDraft(requests());
    EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);
    // Found by its unit, since the test does not know the new row's record number. An insert that
    // was not posted would give no row here.
    EXPECT_EQ(scalar(QStringLiteral("select Status from Requests where UnitName='Valve'")).toString(),
              QStringLiteral("Drafts"));
}

// The three accepted statuses are tried first, then an Assigned request, which SubmitRequest
// refuses by throwing.
TEST_F(StatusActionTest, SubmitMovesDraftsCanceledAndSubmittedOnly)
{
    // Drafts, Canceled and Submitted in that order. Submitting request 1 again is accepted and
    // leaves it Submitted.
    for (int record : {2, 5, 1}) {
        go(record);
        SubmitRequest(requests());
        EXPECT_EQ(status(record), QStringLiteral("Submitted")) << record;
        // The tag tells the data module whose edit is running, so it has to be back at Requester
        // before the user edits by hand.
        EXPECT_EQ(requests().tag(), RequestEditTag::Requester) << "the action's edit has ended";
    }
    go(3);
    try {
        SubmitRequest(requests());
        // FAIL returns from the test and does not throw, so the handler below cannot swallow it.
        FAIL() << "an assigned request was submitted";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "You can only submit Drafts and Canceled requests.");
    }
    EXPECT_EQ(status(3), QStringLiteral("Assigned"));
    // Holds for the whole test: the accepted submits ask nothing, and the refusal travels as an
    // exception instead of a message box.
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(StatusActionTest, MarkReadClearsTheMarkersOfRepliesOnly)
{
    go(2);
    MarkRequestAsRead(requests());
    // An edit stored as the requester's would set this marker to 1, so 0 shows that a request
    // without a reply was not posted at all.
    EXPECT_EQ(column(2, "RequesterChanged").toInt(), 0) << "no reply: nothing is stored";
    go(1);
    MarkRequestAsRead(requests());
    EXPECT_EQ(column(1, "ReviewerChanged").toInt(), 0);
    // Reading a reply is not a change by the requester, so clearing ReviewerChanged must leave
    // this marker at 0.
    EXPECT_EQ(column(1, "RequesterChanged").toInt(), 0);
    EXPECT_EQ(status(1), QStringLiteral("Submitted"));
}

TEST_F(StatusActionTest, MarkAllReadReturnsToTheCurrentRequest)
{
    // Request 6 has the right requester and an unread reply; it differs from requests 1 and 3 in
    // being kept out of the dataset's result below.
    exec(QStringLiteral(
        "insert into Requests (RecordNumber, Requester, DateRequested, UnitName, Status, ReviewerChanged) "
        "values (6, 'Ann Smith', '2026-01-06 08:00:00.000', 'Roof', 'Completed', 1)"));
    requests().close();
    // The action works on the rows of the current result, not on the whole table, and this query
    // leaves out request 6 to show it.
    requests().setSql(QStringLiteral("select * from Requests where RecordNumber<>6 order by DateRequested Asc"));
    requests().open();
    // Starting in the middle puts replies on both sides, request 1 before and request 3 after, so
    // the pass must cover the whole list and then come back to 2.
    go(2);
    MarkAllRequestsAsRead(requests());
    EXPECT_EQ(requests().fieldByName(QStringLiteral("RecordNumber")).asInteger(), 2);
    EXPECT_EQ(column(1, "ReviewerChanged").toInt(), 0);
    EXPECT_EQ(column(3, "ReviewerChanged").toInt(), 0);
    EXPECT_EQ(column(4, "ReviewerChanged").toInt(), 1) << "another requester's reply stays";
    EXPECT_EQ(column(6, "ReviewerChanged").toInt(), 1) << "outside the result";
}

TEST_F(StatusActionTest, MarkAllReadEndsAtTheFirstRowThatCannotBeSaved)
{
    // A field made required after the requests were stored: a reply without
    // it can no longer be saved.
    exec(QStringLiteral("insert into RequiredFields (TableName, FieldName) values ('Requests', 'Reference')"));
    // Request 3 alone is left without the required Reference, so it is the one row that will not
    // post.
    exec(QStringLiteral("update Requests set Reference='R-1' where RecordNumber<>3"));
    exec(QStringLiteral(
        "insert into Requests (RecordNumber, Requester, DateRequested, UnitName, Status, Reference, "
        "ReviewerChanged) values (6, 'Ann Smith', '2026-01-06 08:00:00.000', 'Roof', 'Submitted', 'R-6', 1)"));
    requests().close();
    requests().open();
    // The current row is again past request 1, yet request 1 is cleared below: the pass starts at
    // the first row, not at the current one.
    go(2);
    MarkAllRequestsAsRead(requests());
    EXPECT_EQ(column(1, "ReviewerChanged").toInt(), 0) << "before the refused row";
    EXPECT_EQ(column(3, "ReviewerChanged").toInt(), 1) << "the refused row";
    EXPECT_EQ(column(6, "ReviewerChanged").toInt(), 1) << "after it: the action has ended";
    EXPECT_EQ(messages.texts(), QStringList{"The following fields require a value be entered.\r\nReference"});
    EXPECT_EQ(requests().state(), omdata::DataSetState::Browse) << "the refused change is taken back";
    // Unlike a full pass, a stopped one does not return to request 2; it stays on the row that
    // needs the user's attention.
    EXPECT_EQ(requests().fieldByName(QStringLiteral("RecordNumber")).asInteger(), 3);
    // Checks the dataset's own copy as well as the table, because a marker cleared only in memory
    // would show the reply as read.
    EXPECT_EQ(requests().fieldByName(QStringLiteral("ReviewerChanged")).asInteger(), 1);

    messages.shown.clear();
    MarkRequestAsRead(requests());  // the single row: refused the same way, and left browsable
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);
}

TEST_F(StatusActionTest, MenusCarryTheActions)
{
    TfrmOpen window;
    window.View1->setDataSet(&requests());
    window.View1->gridModel()->createDefaultColumns(QStringLiteral("View1"));
    BuildStatusMenus(window);
    // Gives each entry as object name=caption in menu order. Separators are left out, so they may
    // move without breaking the comparison.
    const auto names = [&window](const char *menu) {
        QStringList list;
        for (QAction *a : window.findChild<QMenu *>(QLatin1String(menu))->actions())
            if (!a->isSeparator())
                list << a->objectName() + QLatin1Char('=') + a->text();
        return list;
    };
    EXPECT_EQ(names("menuChange"), QStringList({"dxBarButton1=Draft", "dxBarButton2=Submitted",
                                                "dxBarButton3=Un-Resolved", "dxBarButton4=Canceled"}));
    EXPECT_EQ(names("menuPopup"),
              QStringList({"dxBarDBNavEdit1=Edit Selected Request", "dxBarDBNavInsert1=Insert New Request",
                           "dxBarButton11=Submit Request", "dxBarButton9=Mark Request as Read",
                           "dxBarButton10=Mark All Requests as Read"}));
    auto *edit = window.findChild<QAction *>(QStringLiteral("dxBarDBNavEdit1"));
    EXPECT_TRUE(edit->isEnabled());
    // Submit Request acts on whichever row is current when it is triggered, so the move alone
    // decides what gets submitted.
    go(2);
    window.findChild<QAction *>(QStringLiteral("dxBarButton11"))->trigger();
    EXPECT_EQ(status(2), QStringLiteral("Submitted"));
    edit->trigger();
    EXPECT_FALSE(edit->isEnabled()) << "editing: the navigator items wait";
    // Ending the edit has to enable the item again without the menus being built anew.
    requests().cancel();
    EXPECT_TRUE(edit->isEnabled());
}

// A status action in the main window: the edits after it are the
// requester's, opening the Request page, and an edit left untouched stores
// nothing when the list moves on.
class StatusActionWindowTest : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        // All four rows carry the same old update stamp, so a save that renews it shows up even
        // when the markers stay as they were.
        exec(QStringLiteral("insert into Requests (RecordNumber, Requester, DateRequested, UnitName, Service, Status, "
                            "Site, ReviewerChanged, RequesterChanged, UpdateUTCTimeStamp) values "
                            "(11, 'Ann Smith', :p0, 'Boiler', 'Repair', 'Submitted', 'North', 1, 0, :p1), "
                            "(12, 'Ann Smith', :p0, 'Pump', 'Repair', 'Reviewed', 'North', 1, 0, :p1), "
                            "(13, 'Ann Smith', :p0, 'Fan', 'Repair', 'Drafts', 'North', 0, 0, :p1), "
                            "(14, 'Ann Smith', :p0, 'Gate', 'Repair', 'Submitted', 'North', 0, 0, :p1)"),
             {clock.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), QStringLiteral("2026-01-01 00:00:00.000")});
        start();
        // The tests locate rows in Submitted, Reviewed and Drafts, so the search must not be
        // narrowed to one status.
        window->RunSearch(QStringLiteral("All"));
    }

    omdata::Query &requests() { return *DataModule1->sqlRequests; }
    void go(int record) { ASSERT_TRUE(requests().locate(QStringLiteral("RecordNumber"), record)); }
    // The reply and requester markers and the update stamp of a stored request.
    QString stored(int record)
    {
        // Joined into one string, for example "1 0 2026-01-01 00:00:00.000", so that a single
        // comparison proves that none of the three values was touched.
        return scalar(QStringLiteral("select ReviewerChanged || ' ' || RequesterChanged || ' ' || UpdateUTCTimeStamp "
                                     "from Requests where RecordNumber=:p0"),
                      {record})
            .toString();
    }
    void trigger(const char *action) { named<QAction>(action)->trigger(); }
};

// "Change Status" > "Submitted" submits as "Submit Request" does; on a
// request that may not become Submitted it says why and changes nothing.
TEST_F(StatusActionWindowTest, ChangeStatusSubmittedSubmitsOrSaysWhyNot)
{
    exec(QStringLiteral("insert into Requests (RecordNumber, Requester, DateRequested, UnitName, Service, Status, Site) "
                        "values (15, 'Ann Smith', :p0, 'Crane', 'Repair', 'Un-Resolved', 'North')"),
         {clock.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))});
    // Request 15 was added after the search in SetUp, so the list must be read again before go()
    // can find it.
    window->RunSearch(QStringLiteral("All"));
    // The refusal is thrown from a menu action run by a mouse click, with no caller in the test to
    // catch it. The hook hands it to AppException, and its text is then expected among the
    // messages.
    ExceptionHook programHook([this](const std::exception &e) { window->AppException(e); });
    window->show();
    const struct {
        int record;
        const char *statusAfter;
        QStringList said;
    } cases[] = {
        {13, "Submitted", {}},
        {15, "Un-Resolved", {"You can only submit Drafts and Canceled requests."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        go(c.record);
        window->showDetailPage();
        messages.shown.clear();
        auto *menu = named<QMenu>("menuChange");
        QTest::mouseClick(named<QPushButton>("btnChange"), Qt::LeftButton);
        // The click below needs the menu on screen, so the test waits for it instead of assuming
        // it is open at once.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QAction *submitted = named<QAction>("dxBarButton2");
        // Clicks the entry where it is drawn, so the menu's own event handling is part of the test
        // and not just the action's signal.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(submitted).center());
        EXPECT_EQ(scalar("select Status from Requests where RecordNumber=:p0", {c.record}).toString(), c.statusAfter);
        EXPECT_EQ(messages.texts(), c.said);
        EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);
    }
}

TEST_F(StatusActionWindowTest, AnEditAfterAStatusActionOpensTheRequestPageAndAnUntouchedOneStoresNothing)
{
    const QString untouched = QStringLiteral("1 0 2026-01-01 00:00:00.000");
    ASSERT_EQ(stored(12), untouched);
    const struct {
        const char *name;
        const char *action;
        int record;
        QString storedAfter;
    } actions[] = {
        {"Mark Request as Read", "dxBarButton9", 11, "0 0"},
        {"Submit Request", "dxBarButton11", 13, "0 1"},
    };
    // After each action the same two edits of request 12 are tried: one cancelled in the
    // navigator, one left behind by moving on. Neither may store anything.
    for (const auto &a : actions) {
        SCOPED_TRACE(a.name);
        // Starts from the overview so that the later check of the detail page proves that the edit
        // command opened it.
        window->PageControl1->setCurrentWidget(named<QWidget>("tabOverview"));
        go(a.record);
        messages.answers = {Button::No};  // Submit asks nothing; a question would be declined
        trigger(a.action);
        // Only the markers are compared, as the start of the string: request 11 goes from "1 0" to
        // "0 0" and request 13 from "0 0" to "0 1".
        EXPECT_TRUE(stored(a.record).startsWith(a.storedAfter)) << stored(a.record).toStdString();
        EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);
        EXPECT_EQ(requests().tag(), RequestEditTag::Requester);

        go(12);
        trigger("dxBarDBNavEdit1");  // Edit Selected Request
        ASSERT_EQ(requests().state(), omdata::DataSetState::Edit);
        EXPECT_TRUE(window->detailPageShown());
        named<NavigatorBar>("navData")->click(NavigatorBar::Cancel);
        EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);
        EXPECT_EQ(stored(12), untouched);

        // an edit left untouched is not stored when the list moves on
        ASSERT_TRUE(requests().edit());
        // Moving away ends the open edit of request 12. Posting it would clear the reply marker
        // and renew the stamp although the user changed nothing.
        go(14);
        EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);
        EXPECT_EQ(stored(12), untouched) << "the reply stays unread";
    }

    // a change the requester makes marks the request changed by the requester
    go(12);
    ASSERT_TRUE(requests().edit());
    // A real change of value, from Repair to Inspect, is what separates this edit from the
    // untouched ones above.
    requests().fieldByName(QStringLiteral("Service")).setValue(QStringLiteral("Inspect"));
    ASSERT_TRUE(requests().post());
    EXPECT_TRUE(stored(12).startsWith(QStringLiteral("0 1 "))) << stored(12).toStdString();
    // The markers already match "0 1", so this can only differ from the old string in the stamp,
    // which the post must have renewed.
    EXPECT_NE(stored(12), QStringLiteral("0 1 2026-01-01 00:00:00.000"));
}

}  // namespace
}  // namespace omtest

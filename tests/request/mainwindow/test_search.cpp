// The request list: the search for each status, view-all and site limits,
// the date range, returning to the previous row, the status list, the
// navigator and page guards while a request is edited, and changing the
// requester.
#include "tests/request/mainwindow/WindowFixture.h"

#include "request/data/RequestDataModule.h"
#include "request/mainwindow/SelectRequesterDialog.h"

#include "common/forms/AppInfo.h"
#include "common/forms/NavigatorBar.h"
#include "common/forms/NullableDateEdit.h"
#include "common/omGlobals.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

using omui::Button;

namespace omtest {

// The rows are dated relative to the test clock, and each is built to be kept or dropped by a
// particular limit: requester, status, reply, site or date. A test runs a search and compares the
// unit names with the rows that should survive.
class SearchTest : public WindowTest {
public:
    // The order matters: the base fixture comes first because clock and exec() are used right
    // after it, and the rows and the day count are in the database before start() runs.
    void SetUp() override
    {
        WindowTest::SetUp();
        const QDate today = clock.time.date();
        // Gives the stored text form with milliseconds, such as "2026-03-01 09:00:00.000".
        const auto at = [](QDate d, const char *time) {
            return d.toString("yyyy-MM-dd") + QLatin1Char(' ') + QLatin1String(time);
        };
        // unit name, requester, status, reply, site, requested
        const QList<QStringList> rows = {
            {"A-submitted", "Ann Smith", "Submitted", "0", "North", at(today.addDays(-2), "09:00:00.000")},
            {"A-draft-reply", "Ann Smith", "Drafts", "1", "North", at(today.addDays(-2), "10:00:00.000")},
            {"A-completed-reply", "Ann Smith", "Completed", "1", "<All>", at(today.addDays(-3), "10:00:00.000")},
            {"A-south", "Ann Smith", "Submitted", "0", "South", at(today.addDays(-3), "11:00:00.000")},
            {"A-quote", "Ann Smith", "Submitted", "0", "O'Hare", at(today.addDays(-3), "12:00:00.000")},
            {"B-submitted", "Bob Jones", "Submitted", "0", "North", at(today.addDays(-1), "09:00:00.000")},
            {"A-day-before-from", "Ann Smith", "Submitted", "0", "North", at(today.addDays(-31), "23:00:00.000")},
            {"A-too-old", "Ann Smith", "Submitted", "0", "North", at(today.addDays(-32), "23:00:00.000")},
            {"A-after-thru", "Ann Smith", "Submitted", "0", "North", at(today.addDays(1), "00:00:01.000")},
        };
        // The statement is assembled as text, so the apostrophe in O'Hare has to be doubled or it
        // would end the SQL literal early. The rows are const, hence the copy before replace().
        // ReviewerChanged is the one value put in without quotes, as a number.
        for (const QStringList &r : rows)
            exec(QStringLiteral(
                     "insert into Requests (UnitName, Requester, Status, ReviewerChanged, Site, DateRequested) "
                     "values ('%1', '%2', '%3', %4, '%5', '%6')")
                     .arg(r[0], r[1], r[2], r[3], QString(r[4]).replace("'", "''"), r[5]));
        // Fixes the length of the default range that the row dates above are counted against.
        // Changing it means changing the rows at minus 31 and minus 32 days too.
        exec("update Defaults set QueryRequestsDays=30");
        start();
    }

    // Walks the dataset to its end, so the current row is lost: a test that needs a certain row
    // must locate it after this call. The names come back sorted, which makes comparisons
    // independent of the query's order but requires expected lists to be written in sorted order.
    QStringList listed()
    {
        QStringList units;
        omdata::Query &q = *DataModule1->sqlRequests;
        for (q.first(); !q.eof(); q.next())
            units << q.fieldByName("UnitName").asString();
        units.sort();
        return units;
    }
};

// Sets the view-all flag and the site list directly on the window, then compares the names found.
// The range stays the default one, so the rows dated outside it must be absent from each result.
TEST_F(SearchTest, Variants)
{
    struct Case {
        const char *name;
        QString status;
        bool viewAll;
        QString site;
        QStringList units;
    };
    // Take the first case: of the nine rows, B-submitted falls to the requester, A-south and
    // A-quote to the site, A-too-old and A-after-thru to the dates, which leaves four. A site list
    // is split at "~", and the empty piece after a trailing separator must not lift the limit:
    // A-quote would then show up beside South and North. By contrast, a wholly empty list does
    // mean no limit, just as "<All>" does.
    const QList<Case> cases = {
        {"all statuses of the requester's site",
         "All",
         false,
         "North",
         {"A-completed-reply", "A-day-before-from", "A-draft-reply", "A-submitted"}},
        {"replies, whatever the status", "Replies", false, "North", {"A-completed-reply", "A-draft-reply"}},
        {"one status", "Submitted", false, "North", {"A-day-before-from", "A-submitted"}},
        {"view all requesters", "Submitted", true, "North", {"A-day-before-from", "A-submitted", "B-submitted"}},
        {"no site limit", "Submitted", false, "<All>", {"A-day-before-from", "A-quote", "A-south", "A-submitted"}},
        {"empty site list", "Submitted", false, "", {"A-day-before-from", "A-quote", "A-south", "A-submitted"}},
        {"two sites with a trailing separator",
         "Submitted",
         false,
         "South~North~",
         {"A-day-before-from", "A-south", "A-submitted"}},
        {"a site name with a quote is a value", "Submitted", false, "O'Hare", {"A-quote"}},
        {"a status of no request", "Canceled", false, "North", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->vViewingAll = c.viewAll;
        window->vSite = c.site;
        // An empty result is still a completed search, so true is expected for the Canceled case
        // as well.
        EXPECT_TRUE(window->RunSearch(c.status));
        EXPECT_EQ(listed(), c.units);
    }
    // Messages are not cleared between cases, so this one check covers the whole table.
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The caption names what the next click will do, not the current state: after the first click
// Bob's request is listed and the action offers the way back to one's own.
TEST_F(SearchTest, ViewAllTogglesAndSaysSo)
{
    named<QListWidget>("listStatus")->setCurrentRow(3);  // "Submitted"
    // Starting from the detail page makes the switch to the overview visible; from the overview
    // the page check below would prove nothing.
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tabData"));
    window->btnViewAllClick();
    EXPECT_EQ(named<QAction>("btnViewAll")->text(), "View My Requests");
    EXPECT_EQ(named<QTabWidget>("PageControl1")->currentWidget(), named<QWidget>("tabOverview"));
    EXPECT_TRUE(listed().contains("B-submitted"));
    window->btnViewAllClick();
    EXPECT_EQ(named<QAction>("btnViewAll")->text(), "View All Requests");
    EXPECT_FALSE(listed().contains("B-submitted"));
}

// A reversed range is explained but not refused: the search still runs, returns true and leaves an
// open dataset. Equal dates are a valid range of one day and must pass without a message.
TEST_F(SearchTest, AFromDateAfterTheThruDateIsExplained)
{
    const struct {
        const char *name;
        QDate from;
        QDate thru;
        bool explained;
    } cases[] = {
        {"from after thru", QDate(2026, 3, 10), QDate(2026, 3, 1), true},
        {"one day", QDate(2026, 3, 1), QDate(2026, 3, 1), false},
        {"from before thru", QDate(2026, 2, 1), QDate(2026, 3, 1), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        named<QDateEdit>("editFromDate")->setDate(c.from);
        named<QDateEdit>("editThruDate")->setDate(c.thru);
        // Clears the previous round's message, since the second and third cases expect none.
        messages.shown.clear();
        EXPECT_TRUE(window->RunSearch("All"));
        if (c.explained)
            EXPECT_EQ(messages.texts(),
                      QStringList{"The From Date (03/10/2026) is after the Thru Date (03/01/2026).\r\n"
                                  "No request lies within that range: please correct the dates."});
        else
            EXPECT_TRUE(messages.shown.isEmpty());
        EXPECT_TRUE(DataModule1->sqlRequests->active());
    }
}

// Another program stores its dates without milliseconds, or without a time:
// the date range finds them by their day as it finds the program's own.
TEST_F(SearchTest, DatesStoredInAnotherFormAreFoundByTheirDay)
{
    // With From and Thru both on 9 September, the accepted span runs from 8 September 00:00 to 10
    // September 00:00, both ends included. The rows sit on these two midnights in several
    // notations, and one second outside them. Comparing the plain text would go wrong at the lower
    // end: "2024-09-08" sorts before "2024-09-08 00:00:00.000" although both mean the same moment.
    const struct {
        const char *stored;
        bool listed;
    } rows[] = {
        {"2024-09-08 00:00:00", true},     {"2024-09-08 00:00:00.000", true}, {"2024-09-08 00:00", true},
        {"2024-09-08", true},              {"2024-09-10 00:00:00", true},     {"2024-09-10", true},
        {"2024-09-07 23:59:59", false},    {"2024-09-10 00:00:01", false},
    };
    QStringList expected;
    for (const auto &r : rows) {
        // The stored text also serves as the unit name, since arg() fills both places marked %1. A
        // mismatch therefore names the notation that was missed.
        exec(QStringLiteral("insert into Requests (UnitName, Requester, Status, Site, DateRequested) "
                            "values ('%1', 'Ann Smith', 'Submitted', 'North', '%1')")
                 .arg(QLatin1String(r.stored)));
        if (r.listed)
            expected << QLatin1String(r.stored);
    }
    expected.sort();
    named<QListWidget>("listStatus")->setCurrentRow(0);  // "All"
    named<QDateEdit>("editFromDate")->setDate(QDate(2024, 9, 9));
    named<QDateEdit>("editThruDate")->setDate(QDate(2024, 9, 9));
    // Goes through the button, so the status comes from the selected list item and the dates from
    // the two editors.
    named<QPushButton>("btnRunSearch")->click();
    // Joined into one string each, so that a failure prints both lists in readable form.
    EXPECT_EQ(listed().join(" | ").toStdString(), expected.join(" | ").toStdString());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A search reopens the list, and the row that was current is sought again in the new result.
// A-draft-reply is among the replies, so it stays current; it is a draft, so a search for
// Submitted cannot return to it and has to settle on another row.
TEST_F(SearchTest, ReturnsToThePreviousRequest)
{
    ASSERT_TRUE(window->RunSearch("All"));
    omdata::Query &q = *DataModule1->sqlRequests;
    ASSERT_TRUE(q.locate("UnitName", QStringLiteral("A-draft-reply")));
    window->RunSearch("Replies");
    EXPECT_EQ(q.fieldByName("UnitName").asString(), "A-draft-reply");
    window->RunSearch("Submitted");
    // Without this check, the comparison below could be met by a list that never opened.
    EXPECT_TRUE(q.active());
    EXPECT_NE(q.fieldByName("UnitName").asString(), "A-draft-reply");
}

// The return value tells whether a search was attempted, not whether it succeeded. Without a
// requester it is false and nothing is shown; when the query itself fails it is true, with one
// warning and a closed dataset.
TEST_F(SearchTest, FailsQuietlyWithoutARequesterAndWarnsWhenTheQueryFails)
{
    GlobalRecord.UserFullName.clear();
    EXPECT_FALSE(window->RunSearch("All"));
    GlobalRecord.UserFullName = QStringLiteral("Ann Smith");
    // Renaming the table makes the select fail in the database while the window's own state stays
    // valid.
    exec("alter table Requests rename to RequestsGone");
    EXPECT_TRUE(window->RunSearch("All"));
    // Messages were not cleared after the first search, so a count of one also proves that the
    // search without a requester was silent.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().icon, omui::Icon::Warning);
    EXPECT_FALSE(DataModule1->sqlRequests->active());
}

// The handler gets each item directly, without a selection or a search. Captions are read from the
// list itself, so the expectation does not depend on the order of the items.
TEST_F(SearchTest, WorkOrderButtonFollowsTheStatusItem)
{
    for (int i = 0; i < named<QListWidget>("listStatus")->count(); ++i) {
        const QString caption = named<QListWidget>("listStatus")->item(i)->text();
        window->listStatusChange(named<QListWidget>("listStatus")->item(i));
        EXPECT_EQ(named<QPushButton>("btnWorkOrder")->isEnabled(),
                  caption == "Assigned" || caption == "Completed" || caption == "All")
            << caption.toStdString();
    }
}

// A click on a status first posts what is being entered and searches only if the post succeeds.
// The first half has a unit name, so the new row is saved and then found by the search. The second
// half leaves the name empty: the post is refused with a message and the entry stays open.
TEST_F(SearchTest, StatusClickPostsThePendingEditFirst)
{
    omdata::Query &q = *DataModule1->sqlRequests;
    ASSERT_TRUE(q.append());
    q.fieldByName("UnitName").setValue(QStringLiteral("New pump"));
    named<QListWidget>("listStatus")->setCurrentRow(0);  // "All"
    window->listStatusClick(named<QListWidget>("listStatus")->item(0));
    EXPECT_EQ(q.state(), omdata::DataSetState::Browse);
    EXPECT_TRUE(listed().contains("New pump"));

    ASSERT_TRUE(q.append());  // refused by the checks: no search
    messages.shown.clear();
    named<QListWidget>("listStatus")->setCurrentRow(3);
    window->listStatusClick(named<QListWidget>("listStatus")->item(3));
    EXPECT_EQ(messages.texts(), QStringList{"Eqp Name is a Required field."});
    // Still in Insert state, which shows that the click did not reopen the list and throw the
    // entry away.
    EXPECT_EQ(q.state(), omdata::DataSetState::Insert);
}

// Unlike a click on a status, these three commands do not post for the user. They refuse with a
// message, and the refusal has to come before any side effect: the typed text, the view-all flag
// and the dialog are checked for that.
TEST_F(SearchTest, CommandsThatSearchAgainWaitForTheRequestBeingEntered)
{
    omdata::Query &q = *DataModule1->sqlRequests;
    bool dialogShown = false;
    // The answer cancels the dialog if it does open; the flag is what reports that it did.
    SetRequesterDialogAnswer([&dialogShown](TfrmRequesters &d) {
        dialogShown = true;
        d.btnCancelClick();
    });
    const struct {
        const char *name;
        std::function<void()> command;
    } cases[] = {
        {"Search", [this] { named<QPushButton>("btnRunSearch")->click(); }},
        {"View All Requests", [this] { window->btnViewAll->trigger(); }},
        {"Change Requester", [this] { window->btnChangeRequester->trigger(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs an entry of its own, because the previous one is cancelled at the end
        // of the loop.
        ASSERT_TRUE(q.append());
        named<QComboBox>("editUnit")->setEditText(QStringLiteral("Typed pump"));
        messages.shown.clear();
        c.command();
        EXPECT_EQ(messages.texts(), QStringList{"Please post or cancel edits to the current request first."});
        EXPECT_EQ(q.state(), omdata::DataSetState::Insert);
        // The text was typed into the box and not set on the field, so this also shows that it
        // reached the record and survived the refused command.
        EXPECT_EQ(q.fieldByName("UnitName").asString(), "Typed pump");
        EXPECT_FALSE(window->vViewingAll);
        EXPECT_FALSE(dialogShown);
        q.cancel();
    }
    // The answer holds a reference to the local dialogShown, so it must be removed before this
    // function returns.
    SetRequesterDialogAnswer(nullptr);
}

// Checks both guards while an edit is open, then cancels it and checks that the same two actions
// work again.
TEST_F(SearchTest, EditingRefusesRowMovesAndLeavingTheDetailPage)
{
    omdata::Query &q = *DataModule1->sqlRequests;
    window->RunSearch("All");
    q.first();
    ASSERT_TRUE(q.edit());  // shows the detail page
    EXPECT_EQ(named<QTabWidget>("PageControl1")->currentWidget(), named<QWidget>("tabData"));
    // The edit is on the first row, where First and Prior could not move anyway. For those two the
    // message is the evidence of a refusal; for Next and Last the unchanged row number counts too.
    const int row = q.recNo();
    for (int button : {NavigatorBar::First, NavigatorBar::Prior, NavigatorBar::Next, NavigatorBar::Last}) {
        messages.shown.clear();
        named<NavigatorBar>("navData")->click(button);
        EXPECT_EQ(messages.texts(), QStringList{"Please save or cancel edits before changing records."});
        EXPECT_EQ(q.recNo(), row);
    }
    messages.shown.clear();
    // The refusal shows over the page being kept, not over the one asked for.
    struct PageAtMessage final : omui::MessageService {
        QTabWidget *pages;
        QList<QWidget *> seen;
        // Notes which page is in front at the moment the message appears, something the recorded
        // texts cannot tell, and answers Ok at once.
        omui::Button show(const omui::MessageRequest &) override
        {
            seen << pages->currentWidget();
            return omui::Button::Ok;
        }
    } pageAtMessage;
    pageAtMessage.pages = named<QTabWidget>("PageControl1");
    // The service is a local object, so the usual one has to be put back before this function
    // ends, and before the message texts are checked again.
    omui::setMessageService(&pageAtMessage);
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tabOverview"));
    omui::setMessageService(&messages);
    EXPECT_EQ(pageAtMessage.seen, QList<QWidget *>{named<QWidget>("tabData")});
    messages.shown.clear();
    // A second attempt, now with the usual recorder in place, checks the wording and that the
    // detail page is still in front.
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tabOverview"));
    EXPECT_EQ(named<QTabWidget>("PageControl1")->currentWidget(), named<QWidget>("tabData"));
    EXPECT_EQ(messages.texts(), QStringList{"Please save or cancel record before changing tabs."});

    q.cancel();
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tabOverview"));
    EXPECT_EQ(named<QTabWidget>("PageControl1")->currentWidget(), named<QWidget>("tabOverview"));
    named<NavigatorBar>("navData")->click(NavigatorBar::Next);
    EXPECT_EQ(q.recNo(), row + 1);
}

// Checks the enabled buttons at both ends of the list, during an edit and with no rows at all.
TEST_F(SearchTest, NavigatorOffersWhatTheRequestListAllows)
{
    omdata::Query &q = *DataModule1->sqlRequests;
    auto *nav = named<NavigatorBar>("navData");
    // Returns the enabled buttons in the order of the loop, so expected lists must follow it:
    // moves first, then Insert, Delete, Post, Cancel and Refresh.
    const auto enabled = [nav] {
        QList<int> on;
        for (const int b :
             {NavigatorBar::First, NavigatorBar::Prior, NavigatorBar::Next, NavigatorBar::Last, NavigatorBar::Insert,
              NavigatorBar::Delete, NavigatorBar::Post, NavigatorBar::Cancel, NavigatorBar::Refresh})
            if (nav->findChild<QAction *>(QStringLiteral("navButton%1").arg(b))->isEnabled())
                on << b;
        return on;
    };
    using N = NavigatorBar;
    window->RunSearch("All");
    q.first();
    EXPECT_EQ(enabled(), (QList<int>{N::Next, N::Last, N::Insert, N::Delete, N::Refresh}));
    q.last();
    EXPECT_EQ(enabled(), (QList<int>{N::First, N::Prior, N::Insert, N::Delete, N::Refresh}));
    ASSERT_TRUE(q.edit());
    // While editing on the last row, First and Prior stay enabled: a move is refused by a message
    // when clicked, not by greying out the button. Insert, Delete and Refresh do go off, and Post
    // and Cancel come on.
    EXPECT_EQ(enabled(), (QList<int>{N::First, N::Prior, N::Post, N::Cancel}));
    q.cancel();
    window->RunSearch("Canceled");
    // With no rows there is nothing to move to or delete, but a request can still be added and the
    // list refreshed.
    EXPECT_EQ(enabled(), (QList<int>{N::Insert, N::Refresh}));
}

// The sort and the find text are set on the grid's model only, so the moves must follow the rows
// as displayed, not the order in which the query delivered them.
TEST_F(SearchTest, NavigatorMovesInTheOrderAndSelectionTheGridShows)
{
    omdata::Query &q = *DataModule1->sqlRequests;
    auto *nav = named<NavigatorBar>("navData");
    omdata::GridModel &model = *window->View1->gridModel();
    window->RunSearch("All");
    QStringList descending = listed();
    std::reverse(descending.begin(), descending.end());
    // Pins down the order that the steps below rely on, so a change to the fixture's rows fails
    // here and not in a navigator check.
    ASSERT_EQ(descending, (QStringList{"A-submitted", "A-draft-reply", "A-day-before-from", "A-completed-reply"}));
    model.setSort(model.findColumn("View1UnitName"), Qt::DescendingOrder);
    const auto unit = [&q] { return q.fieldByName("UnitName").asString(); };
    nav->click(NavigatorBar::First);
    EXPECT_EQ(unit(), "A-submitted");
    nav->click(NavigatorBar::Next);
    EXPECT_EQ(unit(), "A-draft-reply");
    nav->click(NavigatorBar::Last);
    EXPECT_EQ(unit(), "A-completed-reply");
    nav->click(NavigatorBar::Prior);
    EXPECT_EQ(unit(), "A-day-before-from");

    // Rows the find panel hides are passed over.
    model.setFindText(QStringLiteral("reply"));
    // The find text leaves A-draft-reply and A-completed-reply. In descending order A-submitted
    // stood before them and A-day-before-from between them, so First and Next each have a hidden
    // row to skip.
    nav->click(NavigatorBar::First);
    EXPECT_EQ(unit(), "A-draft-reply");
    nav->click(NavigatorBar::Next);
    EXPECT_EQ(unit(), "A-completed-reply");
    // The last displayed row counts as the end of the list.
    EXPECT_FALSE(nav->findChild<QAction *>(QStringLiteral("navButton%1").arg(NavigatorBar::Next))->isEnabled());
}

// For a request that may be deleted, the detail page comes up along with the question, so the user
// sees what is about to go; it stays up even if the answer is no. A submitted request is refused
// outright and the overview stays in front.
TEST_F(SearchTest, DeleteFromTheOverviewShowsTheRequestAndAsks)
{
    auto *pages = named<QTabWidget>("PageControl1");
    omdata::Query &q = *DataModule1->sqlRequests;
    const struct {
        const char *name;
        const char *unit;
        QList<Button> answers;
        QStringList asked;
        bool deleted;
        bool detailShown;
    } cases[] = {
        {"a submitted request is refused with the hint to cancel it",
         "A-submitted",
         {},
         {"A request cannot be deleted once it has been submitted.  Change the status to canceled if you wish to "
          "cancel the request."},
         false,
         false},
        {"a draft, declined", "A-draft-reply", {Button::Cancel}, {"Delete this record?"}, false, true},
        {"a draft, confirmed", "A-draft-reply", {Button::Ok}, {"Delete this record?"}, true, true},
    };
    // The order of the cases matters: the declined and the confirmed deletion use the same row, so
    // the confirmed one has to come last.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window->RunSearch("All");
        // The declined case leaves the detail page open, so each round goes back to the overview
        // before it starts.
        pages->setCurrentWidget(named<QWidget>("tabOverview"));
        ASSERT_TRUE(q.locate("UnitName", QLatin1String(c.unit)));
        messages.shown.clear();
        // Supplies the reply to the question. The refused case needs none, as its expected text is
        // a statement.
        messages.answers = c.answers;
        named<NavigatorBar>("navData")->click(NavigatorBar::Delete);
        EXPECT_EQ(messages.texts(), c.asked);
        EXPECT_EQ(listed().contains(QLatin1String(c.unit)), !c.deleted);
        EXPECT_EQ(pages->currentWidget() == named<QWidget>("tabData"), c.detailShown);
    }
}

// A group row stands for several requests, so Delete is disabled on it and the tooltip says why.
// Moving to a request inside the group must restore both the button and its plain tooltip.
TEST_F(SearchTest, DeleteWaitsForARequestWhileAGroupRowIsFocused)
{
    window->RunSearch("All");
    omdata::GridModel &model = *window->View1->gridModel();
    model.setGroupIndex(model.findColumn("View1Status"), 0);
    QAction *del =
        named<NavigatorBar>("navData")->findChild<QAction *>(QStringLiteral("navButton%1").arg(NavigatorBar::Delete));
    // Once grouped by status, the top-level rows are the groups. The first request is row 0 below
    // the first group, which is why the later index takes a parent.
    window->View1->setCurrentIndex(model.index(0, 0));
    ASSERT_TRUE(window->View1->focusedRowIsGroup());
    EXPECT_FALSE(del->isEnabled());
    EXPECT_TRUE(del->toolTip().contains("group row")) << del->toolTip().toStdString();
    window->View1->setCurrentIndex(model.index(0, 0, model.index(0, 0)));
    ASSERT_FALSE(window->View1->focusedRowIsGroup());
    EXPECT_TRUE(del->isEnabled());
    EXPECT_EQ(del->toolTip(), "Delete");
}

// The detail page is already open when the row changes from a completed to a submitted request, so
// the controls have to be updated by the move itself.
TEST_F(SearchTest, DetailPageFollowsTheStatusOfTheRequest)
{
    window->RunSearch("All");
    omdata::Query &q = *DataModule1->sqlRequests;
    ASSERT_TRUE(q.locate("UnitName", QStringLiteral("A-completed-reply")));
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tabData"));
    // isHidden() asks about the button itself; isVisible() would also be false whenever a parent
    // is not shown.
    EXPECT_TRUE(named<QPushButton>("btnChange")->isHidden());
    EXPECT_FALSE(named<QComboBox>("editUnit")->isEnabled());
    ASSERT_TRUE(q.locate("UnitName", QStringLiteral("A-submitted")));
    EXPECT_FALSE(named<QPushButton>("btnChange")->isHidden());
    EXPECT_TRUE(named<QComboBox>("editUnit")->isEnabled());
}

// The search panel belongs to the overview, so opening it from the detail page has to change pages
// as well. The panel and the grid's find box open and close together.
TEST_F(SearchTest, SearchPanelShownFromTheDetailPageSwitchesToTheOverview)
{
    omgrid::GridTableView *view = window->View1;
    EXPECT_EQ(view->findChild<QLineEdit *>("FindPanelEdit")->placeholderText(), "Enter text to find...");
    EXPECT_FALSE(view->findPanelVisible());
    named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tabData"));
    named<NavigatorBar>("navData")->click(NavigatorBar::Custom);
    EXPECT_EQ(named<QTabWidget>("PageControl1")->currentWidget(), named<QWidget>("tabOverview"));
    EXPECT_FALSE(named<QWidget>("panelSearch")->isHidden());
    EXPECT_TRUE(view->findPanelVisible());
    // With the panel open, the same command closes it.
    window->btnSearchClick();
    EXPECT_TRUE(named<QWidget>("panelSearch")->isHidden());
    EXPECT_FALSE(view->findPanelVisible());
}

// The grid shows only the day, but the field must keep the time: the row stamped 09:00 displays as
// a bare date and still reads 09:00 from the dataset.
TEST_F(SearchTest, GridShowsTheDayOfEachStampAndKeepsTheUnitRecordHidden)
{
    omdata::Query &q = *DataModule1->sqlRequests;
    window->RunSearch("All");
    ASSERT_TRUE(q.locate("UnitName", QStringLiteral("A-submitted")));
    omdata::GridModel &model = *window->View1->gridModel();
    // Reads the displayed text of one column for the current request, translating the dataset's
    // row to the grid's, so the right request must be located first.
    const auto shown = [&](const char *column) {
        return model.data(model.indexForDataSetRow(q.currentRow(), model.findColumn(QLatin1String(column)))).toString();
    };
    EXPECT_EQ(shown("View1DateRequested"), clock.time.date().addDays(-2).toString("MM/dd/yyyy"));
    EXPECT_EQ(q.fieldByName("DateRequested").asDateTime().time(), QTime(9, 0));

    const int unit = model.findColumn("View1Unit");
    // Stops here if the column is not found, because a negative number must not be used as a
    // column index below.
    ASSERT_GE(unit, 0);
    EXPECT_EQ(model.column(unit).fieldName, "Unit");
    EXPECT_EQ(model.column(unit).caption, "Unit Record");
    EXPECT_FALSE(model.column(unit).visible);
    EXPECT_EQ(unit + 1, model.findColumn("View1RecordNumber"));
}

// Zero counts as no work order and must appear blank, as must a row for which the fixture sets no
// number. The number alone decides, not the status: A-draft-reply is a draft and shows 5001.
TEST_F(SearchTest, GridShowsAWorkOrderNumberOnlyForAnAssignedRequest)
{
    exec("update Requests set WorkOrder=0 where UnitName='A-submitted'");
    exec("update Requests set WorkOrder=5001 where UnitName='A-draft-reply'");
    window->RunSearch("All");
    omdata::Query &q = *DataModule1->sqlRequests;
    omdata::GridModel &model = *window->View1->gridModel();
    const struct {
        const char *unit;
        QString shown;
    } cases[] = {{"A-submitted", ""}, {"A-completed-reply", ""}, {"A-draft-reply", "5001"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        ASSERT_TRUE(q.locate("UnitName", QLatin1String(c.unit)));
        EXPECT_EQ(model.data(model.indexForDataSetRow(q.currentRow(), model.findColumn("View1WorkOrder"))).toString(),
                  c.shown);
    }
}

// An empty list has a wording of its own instead of "Record 0 of 0". Submitted finds
// A-day-before-from and A-submitted, so the last row reads 2 of 2.
TEST_F(SearchTest, RecordCounter)
{
    window->RunSearch("Canceled");
    EXPECT_EQ(named<QLabel>("lbCount")->text(), "Records: 0");
    window->RunSearch("Submitted");
    DataModule1->sqlRequests->last();
    EXPECT_EQ(named<QLabel>("lbCount")->text(), "Record 2 of 2");
}

// Whenever the grid's filter hides the current request, the current row moves to a displayed one,
// or the commands for a request go off if none is left. Otherwise a command could act on a request
// that the user cannot see.
TEST_F(SearchTest, RequestsTheListFiltersOutAreNeverCurrent)
{
    window->RunSearch("All");
    omdata::Query &q = *DataModule1->sqlRequests;
    omdata::GridModel &model = *window->View1->gridModel();
    auto *pages = named<QTabWidget>("PageControl1");
    const auto unit = [&q] { return q.fieldByName("UnitName").asString(); };
    // Collects whatever is enabled among the five actions, Delete and the detail tab, in a fixed
    // order, so one comparison covers them all and a failure names the odd one out.
    const auto requestCommandsEnabled = [this, pages] {
        QStringList enabled;
        for (const char *name : {"btnPrintRequest", "dxBarButton8", "dxBarDBNavEdit1", "dxBarButton11", "dxBarButton9"})
            if (named<QAction>(name)->isEnabled())
                enabled << QLatin1String(name);
        if (named<NavigatorBar>("navData")
                ->findChild<QAction *>(QStringLiteral("navButton%1").arg(NavigatorBar::Delete))
                ->isEnabled())
            enabled << QStringLiteral("delete");
        if (pages->isTabEnabled(pages->indexOf(named<QWidget>("tabData"))))
            enabled << QStringLiteral("detail page");
        return enabled;
    };
    const QStringList all{"btnPrintRequest", "dxBarButton8", "dxBarDBNavEdit1", "dxBarButton11",
                          "dxBarButton9",    "delete",       "detail page"};

    // a filter hiding the selected draft moves to the first submitted request
    ASSERT_TRUE(q.locate("UnitName", QStringLiteral("A-draft-reply")));
    model.setFilterValue(model.findColumn("View1Status"), "Submitted");
    EXPECT_EQ(unit(), "A-day-before-from");
    // The counter counts displayed rows: four were found, two pass the filter.
    EXPECT_EQ(named<QLabel>("lbCount")->text(), "Record 1 of 2");
    EXPECT_EQ(requestCommandsEnabled(), all);

    // a new search returning to a request the filter hides does the same
    ASSERT_TRUE(q.locate("UnitName", QStringLiteral("A-completed-reply")));
    // locate() has just reached a row that the filter hides. The search returns to it as the
    // previous request, and the filter, which stays in force across the search, must then move
    // away from it.
    window->RunSearch("All");
    EXPECT_EQ(unit(), "A-day-before-from");

    // nothing shown: no request to act on
    model.setFilterValue(model.findColumn("View1UnitName"), "no such unit");
    EXPECT_EQ(named<QLabel>("lbCount")->text(), "Records: 0");
    EXPECT_EQ(requestCommandsEnabled(), QStringList());
    messages.shown.clear();
    // Disabled controls are not the only protection: both commands are run here without a
    // displayed request, and each has to answer with its message and send nothing.
    window->btnEmailRequest->trigger();
    window->DisplayWorkOrder();
    EXPECT_EQ(messages.texts(), (QStringList{"There are no request records in the query.",
                                             "This request has not been assigned to a work order."}));
    EXPECT_TRUE(notifier.sent.isEmpty());

    // With the filters gone there is a current request again, and all the commands must come back
    // without a new search.
    model.clearFilters();
    EXPECT_EQ(requestCommandsEnabled(), all);
}

// ---- change requester ---------------------------------------------------------------

TEST_F(SearchTest, ChangeRequesterSwitchesEverythingThatReadsTheRequester)
{
    // Answers the dialog in the user's place: selects the second requester and proceeds.
    SetRequesterDialogAnswer([](TfrmRequesters &d) {
        d.editRequester->setCurrentRow(1);  // Bob Jones
        d.btnProceedClick();
    });
    window->btnChangeRequesterClick();
    EXPECT_EQ(GlobalRecord.UserFullName, "Bob Jones");
    // From here on, the site list, selected status, status bar, user record and permissions must
    // all belong to Bob. Any value left over from Ann would mix two users in one window.
    EXPECT_EQ(window->vSite, "South~East");
    EXPECT_EQ(window->SelectedStatusCaption(false), "Drafts");
    EXPECT_EQ(window->StatusPanels[3]->text(), "User: Bob Jones");
    EXPECT_EQ(DataModule1->sqlUsers->fieldByName("EmployeeRecord").asInteger(), 2);
    EXPECT_EQ(DataModule1->GetPermissionSetting("Administration", "Codes"), "F");

    // A new request carries Bob's stamps and notifies with his address.
    omdata::Query &q = *DataModule1->sqlRequests;
    ASSERT_TRUE(q.append());
    q.fieldByName("UnitName").setValue(QStringLiteral("Gate"));
    ASSERT_TRUE(q.post());
    // In SQL, joining with || gives null as soon as one part is null, so this single comparison
    // also fails if a stamp is missing. Of Bob's list "South~East" the new request takes the first
    // site, South.
    EXPECT_EQ(
        scalar("select InsertUserID || ' ' || Requester || ' ' || Site from Requests where UnitName='Gate'").toString(),
        "2 Bob Jones South");
    ASSERT_EQ(notifier.sent.size(), 1);
    EXPECT_EQ(notifier.sent.first().email, "bob@example.com");
    // ... and Bob finds it again among his requests.
    window->RunSearch("All");
    EXPECT_TRUE(listed().contains("Gate"));
}

TEST_F(SearchTest, ChangingToTheSameRequesterOrCancellingChangesNothing)
{
    omdata::Query &q = *DataModule1->sqlRequests;
    // The tag serves as a marker: if it is still 7 at the end, neither way of leaving the dialog
    // ran a search.
    q.setTag(7);                                                               // a new search would reset it
    SetRequesterDialogAnswer([](TfrmRequesters &d) { d.btnProceedClick(); });  // the current one is preselected
    window->btnChangeRequesterClick();
    SetRequesterDialogAnswer([](TfrmRequesters &d) { d.btnCancelClick(); });
    window->btnChangeRequesterClick();
    EXPECT_EQ(GlobalRecord.UserFullName, "Ann Smith");
    EXPECT_EQ(q.tag(), 7);
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace omtest

namespace omtest {

// ---- the detail page edits the current request ---------------------------------------

TEST_F(SearchTest, AddingARequestThroughTheDetailPage)
{
    named<NavigatorBar>("navData")->click(NavigatorBar::Insert);
    EXPECT_EQ(named<QTabWidget>("PageControl1")->currentWidget(), named<QWidget>("tabData"));
    named<QComboBox>("editUnit")->setEditText(QStringLiteral("Compressor"));
    named<QComboBox>("editService")->setEditText(QStringLiteral("Repair"));
    named<QComboBox>("editPriority")->setEditText(QStringLiteral("High"));
    named<QComboBox>("editReference")->setEditText(QStringLiteral("R-77"));
    named<NullableDateEdit>("editDateDesired")->setDate(QDate(2030, 5, 6));
    // Entered with markup but expected back as "Noisy bearing", because NotesText holds the plain
    // text of the notes.
    named<QTextEdit>("DBHtmlNotes")->setHtml(QStringLiteral("<p>Noisy <i>bearing</i></p>"));
    named<NavigatorBar>("navData")->click(NavigatorBar::Post);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(" | ").toStdString();
    // Only the first ten characters of the desired date are compared: the day, without the time
    // stored after it.
    EXPECT_EQ(scalar("select UnitName || '|' || Service || '|' || Priority || '|' || Reference || '|' || "
                     "substr(DateDesired, 1, 10) || '|' || NotesText from Requests where UnitName='Compressor'")
                  .toString(),
              "Compressor|Repair|High|R-77|2030-05-06|Noisy bearing");

    // Typing into another requester's request is refused and the box shows the row again.
    window->vViewingAll = true;
    // Ann is the requester here, so Bob's request gets into the list only with view-all on.
    window->RunSearch("All");
    ASSERT_TRUE(DataModule1->sqlRequests->locate("UnitName", QStringLiteral("B-submitted")));
    messages.shown.clear();
    named<QComboBox>("editReference")->setEditText(QStringLiteral("mine now"));
    EXPECT_EQ(messages.texts(), QStringList{"Editing other user requests is not allowed."});
    // The fixture gives this row no reference, so an empty box means that the typed text was
    // replaced by the stored value. The Browse state shows that no edit was left open.
    EXPECT_EQ(named<QComboBox>("editReference")->currentText(), "");
    EXPECT_EQ(DataModule1->sqlRequests->state(), omdata::DataSetState::Browse);
}

}  // namespace omtest

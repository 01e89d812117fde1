// The request the list, the record counter, the detail page and the commands
// act on: a request just saved that the find text, the filter row or a
// grouping would move stays the one shown and notified, a focused group row
// stands for its first request, and a new request in a grouped list opens
// the detail page without a word.
#include "tests/request/mainwindow/WindowFixture.h"

#include "request/data/RequestDataModule.h"

#include "common/forms/NavigatorBar.h"

#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <functional>

using omui::Button;

namespace omtest {
namespace {

// Drives the main window over five stored requests and checks that the dataset's current row, the
// grid's focus, the record counter, the detail page and the notifier agree on one request while it
// is saved, filtered, grouped or inserted. SetUp stores the rows before start() and then runs the
// search, so a test begins with a filled list. The accessors read the dataset and the grid model
// the window itself uses, and widgets found by name supply what the requester would see. Rows
// stored by one case stay for the later cases of the same test.
class CurrentRequestTest : public WindowTest {
public:
    void SetUp() override
    {
        WindowTest::SetUp();
        const QString today = clock.time.date().toString("yyyy-MM-dd");
        // The mix is what later expectations count on: two Completed, one Drafts and two Submitted
        // requests give groups of 2, 1 and 2, and "Pump" matches just the two Submitted ones.
        exec(QStringLiteral("insert into Requests (Requester, DateRequested, UnitName, Status, Site) values "
                            "('Ann Smith', '%1 08:00:00.000', 'Pump-one', 'Submitted', 'North'), "
                            "('Ann Smith', '%1 08:10:00.000', 'Boiler 1', 'Completed', 'North'), "
                            "('Ann Smith', '%1 08:20:00.000', 'Pump-two', 'Submitted', 'North'), "
                            "('Ann Smith', '%1 08:30:00.000', 'Fan', 'Drafts', 'North'), "
                            "('Ann Smith', '%1 08:40:00.000', 'Door', 'Completed', 'North')")
                 .arg(today));
        start();
        window->RunSearch("All");
    }

    omdata::Query &requests() { return *DataModule1->sqlRequests; }
    omdata::GridModel &model() { return *window->View1->gridModel(); }
    int column(const char *field) { return model().findColumn(QLatin1String(field)); }
    QString unit() { return requests().fieldByName("UnitName").asString(); }
    // Reads the box itself and not the dataset, so a page left on another request shows up as a
    // difference from unit().
    QString pageUnit() { return named<QComboBox>("editUnit")->currentText(); }
    bool onDetailPage() { return window->detailPageShown(); }
    QString counter() { return named<QLabel>("lbCount")->text(); }
    // Unit names in the order the notifications were sent. They add up until resetList() clears
    // them, so an exact comparison also catches a second or unexpected one.
    QStringList notified()
    {
        QStringList units;
        for (const RequestNotification &n : notifier.sent)
            units << n.unitName;
        return units;
    }
    // Puts the list settings and the page back for the next case but leaves the stored rows alone.
    // The notifications and messages are cleared last, so nothing the reset itself causes counts
    // against the case.
    void resetList()
    {
        model().clearFilters();
        model().setFindText(QString());
        model().setGroupIndex(column("Status"), -1);
        window->RunSearch("All");
        window->PageControl1->setCurrentWidget(named<QWidget>("tabOverview"));
        notifier.sent.clear();
        messages.shown.clear();
    }
    void click(int button) { named<NavigatorBar>("navData")->click(button); }
};

TEST_F(CurrentRequestTest, ASavedRequestTheListWouldMoveStaysTheOneShownAndNotified)
{
    const auto findPump = [](CurrentRequestTest &t) { t.model().setFindText(QStringLiteral("Pump")); };
    // "Compressor" does not contain "Pump", so the find text and the filter row would both drop
    // the new row once it is stored.
    const auto newCompressor = [](CurrentRequestTest &t) {
        t.click(NavigatorBar::Insert);
        t.named<QComboBox>("editUnit")->setEditText(QStringLiteral("Compressor"));
        t.click(NavigatorBar::Post);
    };
    struct Case {
        const char *name;
        std::function<void(CurrentRequestTest &)> list;
        const char *from;  // the request shown on the detail page first; null: none
        std::function<void(CurrentRequestTest &)> save;
        // Replies to the messages the save shows, one for each; the size doubles as the number of
        // messages expected.
        QList<Button> answers;
        QString saved;
        QStringList notified;
    };
    // The order matters, as saved rows carry over: the first three cases store the "Compressor"
    // requests that the cancel case locates, and the changed-unit case turns "Pump-two" into
    // "Boiler 2", leaving "Pump-one" for the last case.
    const Case cases[] = {
        {"find text, new request", findPump, nullptr, newCompressor, {}, "Compressor", {"Compressor"}},
        {"filter row, new request",
         [](CurrentRequestTest &t) { t.model().setFilterValue(t.column("UnitName"), QStringLiteral("Pump")); },
         nullptr,
         newCompressor,
         {},
         "Compressor",
         {"Compressor"}},
        {"grouped by status, new request",
         [](CurrentRequestTest &t) { t.model().setGroupIndex(t.column("Status"), 0); },
         nullptr,
         newCompressor,
         {},
         "Compressor",
         {"Compressor"}},
        {"find text, changed unit",
         findPump,
         "Pump-two",
         [](CurrentRequestTest &t) {
             // The row matched "Pump" when it was opened and no longer does with this unit, so it
             // is the save that takes it out of the match.
             t.named<QComboBox>("editUnit")->setEditText(QStringLiteral("Boiler 2"));
             t.click(NavigatorBar::Post);
         },
         {},
         "Boiler 2",
         {}},
        {"filter row on Submitted, canceled",
         [](CurrentRequestTest &t) { t.model().setFilterValue(t.column("Status"), QStringLiteral("Submitted")); },
         "Compressor",
         [](CurrentRequestTest &t) { t.window->findChild<QAction *>("dxBarButton4")->trigger(); },
         {Button::Yes},
         "Compressor",
         {}},
        {"grouped by status, drafted",
         [](CurrentRequestTest &t) { t.model().setGroupIndex(t.column("Status"), 0); },
         "Pump-one",
         [](CurrentRequestTest &t) { t.window->findChild<QAction *>("dxBarButton1")->trigger(); },
         {Button::Yes},
         "Pump-one",
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetList();
        c.list(*this);
        // A new request has no row to open first; Insert must bring up the detail page by itself,
        // which the check after the save confirms.
        if (c.from) {
            ASSERT_TRUE(requests().locate("UnitName", QLatin1String(c.from)));
            window->showDetailPage();
            ASSERT_TRUE(onDetailPage());
        }
        messages.answers = c.answers;
        c.save(*this);
        EXPECT_EQ(messages.shown.size(), c.answers.size()) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);
        // A new request is notified once; a changed unit, a cancel and a draft are expected to
        // send nothing.
        EXPECT_EQ(notified(), c.notified);
        EXPECT_EQ(unit(), c.saved);
        EXPECT_TRUE(onDetailPage());
        EXPECT_EQ(pageUnit(), c.saved);
        // It is not enough that the dataset is on the right row: the grid must still show that row
        // although the find text, the filter or the grouping would move it.
        EXPECT_TRUE(window->View1->currentRecordShown());
        EXPECT_TRUE(window->btnPrintRequest->isEnabled());
    }
}

TEST_F(CurrentRequestTest, AFocusedGroupRowNamesOneRequestForTheCounterThePageAndTheCommands)
{
    // grouped by status: Completed (Boiler 1, Door), Drafts (Fan), Submitted (Pump-one, Pump-two)
    model().setGroupIndex(column("Status"), 0);
    omgrid::GridTableView &view = *window->View1;
    // A plain QModelIndex holds only while the model keeps its rows. These serve to focus, expand
    // and collapse, and their last use comes before the edit begins.
    const QModelIndex completed = model().index(0, 0), drafts = model().index(1, 0), submitted = model().index(2, 0);
    // Checks one request against the dataset, the counter, the grid and the page in turn. Outside
    // Browse it stops before the commands, so the last call, made while "Fan" is being edited,
    // does not test them.
    const auto sameRequest = [&](const char *expected) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(unit(), expected);
        // Goes from dataset row to model index to a position counted from zero, so position 1
        // reads "Record 2 of 5". The total is the five requests, without the group rows.
        const int position = model().recordPosition(model().indexForDataSetRow(requests().currentRow()));
        EXPECT_EQ(counter(), QStringLiteral("Record %1 of 5").arg(position + 1));
        EXPECT_EQ(model().dataSetRow(view.focusedRecord()), requests().currentRow());
        EXPECT_EQ(pageUnit(), expected);
        if (requests().state() != omdata::DataSetState::Browse)
            return;
        for (const char *command :
             {"btnPrintRequest", "dxBarButton8", "dxBarDBNavEdit1", "dxBarButton11", "dxBarButton9"})
            EXPECT_TRUE(named<QAction>(command)->isEnabled()) << command;
    };

    // Starting on the second Submitted request means that neither "Boiler 1" now nor "Pump-one"
    // later can be right by chance. The collapse comes afterwards, because locating a request
    // opens its group.
    ASSERT_TRUE(requests().locate("UnitName", QStringLiteral("Pump-two")));
    view.collapseAll();
    view.setCurrentIndex(completed);
    ASSERT_TRUE(view.focusedRowIsGroup());
    sameRequest("Boiler 1");

    view.expand(completed);
    view.setCurrentIndex(model().index(1, 0, completed));
    sameRequest("Door");

    // collapsing the group leaves the focus on its row, which stands for its first request
    view.collapse(completed);
    // The focus may sit in another column while the kept index is in column 0, so the two are
    // compared in that column.
    ASSERT_EQ(view.currentIndex().siblingAtColumn(0), completed);
    sameRequest("Boiler 1");

    view.setCurrentIndex(submitted);
    sameRequest("Pump-one");

    // the detail page opens on that request, and editing from the group row edits it
    view.setCurrentIndex(drafts);
    window->findChild<QAction *>("dxBarDBNavEdit1")->trigger();
    EXPECT_TRUE(onDetailPage());
    EXPECT_EQ(requests().state(), omdata::DataSetState::Edit);
    sameRequest("Fan");
    click(NavigatorBar::Cancel);
}

TEST_F(CurrentRequestTest, ANewRequestInAGroupedListOpensTheDetailPageWithoutAWord)
{
    const struct {
        const char *name;
        std::function<void(CurrentRequestTest &)> focus;
    } cases[] = {
        {"from a request of the list", [](CurrentRequestTest &t) { t.requests().last(); }},
        {"from a closed group row",
         [](CurrentRequestTest &t) {
             // Top-level row 1 is the Drafts group. With the groups closed, the insert starts from
             // a row that is not itself a request.
             t.window->View1->collapseAll();
             t.window->View1->setCurrentIndex(t.model().index(1, 0));
         }},
        {"from the detail page", [](CurrentRequestTest &t) { t.window->showDetailPage(); }},
    };
    // Set once, outside the loop: no case resets the list and each insert is canceled, so the
    // groups stay the same.
    model().setGroupIndex(column("Status"), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window->PageControl1->setCurrentWidget(named<QWidget>("tabOverview"));
        c.focus(*this);
        // Cleared after the focus step, so that just the messages of the insert are counted.
        messages.shown.clear();
        click(NavigatorBar::Insert);
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(requests().state(), omdata::DataSetState::Insert);
        EXPECT_TRUE(onDetailPage());
        // An empty unit shows that the page is on the new request and not on the one focused
        // before.
        EXPECT_EQ(pageUnit(), "");
        click(NavigatorBar::Cancel);
    }
}

// The groups the requester opened stay open whatever stores the request or
// gives it up, and the requester's own steps in between.
TEST_F(CurrentRequestTest, AGroupedListKeepsTheGroupsTheRequesterOpened)
{
    // Gives "Mark Request as Read" a flag to clear. The update goes past the dataset, so the
    // search has to run again to load it.
    exec("update Requests set ReviewerChanged=1 where UnitName='Fan'");
    window->RunSearch("All");
    model().setGroupIndex(column("Status"), 0);
    window->View1->collapseAll();
    // Finds a group by part of its caption, such as "Drafts" in "Status : Drafts (1)". A missing
    // group is reported with ADD_FAILURE, since a fatal ASSERT cannot be used in a lambda that
    // returns a value; the caller then gets an invalid index.
    const auto group = [this](const char *status) {
        for (int r = 0; r < model().rowCount(); ++r)
            if (model().data(model().index(r, 0)).toString().contains(QLatin1String(status)))
                return model().index(r, 0);
        ADD_FAILURE() << "no group " << status;
        return QModelIndex();
    };
    // Captions of the open groups from top to bottom. They carry the counts, so a request that
    // changed its group fails the comparison just as a closed group does.
    const auto open = [&] {
        QStringList groups;
        for (int r = 0; r < model().rowCount(); ++r)
            if (window->View1->isExpanded(model().index(r, 0)))
                groups << model().data(model().index(r, 0)).toString();
        return groups.join(", ").toStdString();
    };
    window->View1->expand(group("Completed"));
    window->View1->expand(group("Submitted"));
    ASSERT_TRUE(requests().locate("UnitName", QStringLiteral("Fan")));  // its group opens
    const std::string opened = "Status : Completed (2), Status : Drafts (1), Status : Submitted (2)";
    ASSERT_EQ(open(), opened);

    // The steps follow one another on the same window without a reset, so each one needs "Fan"
    // still current and the groups still open after the step before.
    const struct {
        const char *name;
        std::function<void(CurrentRequestTest &)> step;
    } steps[] = {
        {"Save",
         [](CurrentRequestTest &t) {
             ASSERT_TRUE(t.requests().edit());
             // A field other than the status, so the save leaves the request in its group and the
             // expected captions still hold.
             t.requests().fieldByName("SubRequester").setAsString(QStringLiteral("Carl"));
             t.click(NavigatorBar::Post);
         }},
        {"a Cancel that stored nothing",
         [](CurrentRequestTest &t) {
             ASSERT_TRUE(t.requests().edit());
             t.click(NavigatorBar::Cancel);
         }},
        {"Mark Request as Read", [](CurrentRequestTest &t) { t.named<QAction>("dxBarButton9")->trigger(); }},
        {"a new search", [](CurrentRequestTest &t) { t.window->RunSearch("All"); }},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        window->PageControl1->setCurrentWidget(named<QWidget>("tabOverview"));
        s.step(*this);
        EXPECT_EQ(requests().state(), omdata::DataSetState::Browse);
        EXPECT_EQ(unit(), "Fan");
        EXPECT_EQ(open(), opened);
    }
    // Shows that the mark step reached the database; the open groups would look the same if it had
    // done nothing.
    EXPECT_EQ(scalar("select ReviewerChanged from Requests where UnitName='Fan'").toInt(), 0);
}

// "Mark All Requests as Read" passes through every request of the list, in
// groups the requester closed too: it leaves them closed, as a save does,
// and the list on the request it was on.
TEST_F(CurrentRequestTest, MarkAllRequestsAsReadKeepsTheGroupsTheRequesterClosed)
{
    // One flagged request in each group: "Fan" in Drafts, which is opened below, and "Door" and
    // "Pump-two" in the two that stay closed. Marking has to reach into the closed groups without
    // leaving them open.
    exec("update Requests set ReviewerChanged=1 where UnitName in ('Fan', 'Door', 'Pump-two')");
    window->RunSearch("All");
    model().setGroupIndex(column("Status"), 0);
    window->View1->collapseAll();
    ASSERT_TRUE(requests().locate("UnitName", QStringLiteral("Fan")));  // opens the group "Drafts"
    const auto open = [this] {
        QStringList groups;
        for (int r = 0; r < model().rowCount(); ++r)
            if (window->View1->isExpanded(model().index(r, 0)))
                groups << model().data(model().index(r, 0)).toString();
        return groups.join(", ").toStdString();
    };
    ASSERT_EQ(open(), "Status : Drafts (1)");
    named<QAction>("dxBarButton10")->trigger();
    EXPECT_EQ(open(), "Status : Drafts (1)");
    EXPECT_EQ(unit(), "Fan");
    EXPECT_EQ(scalar("select count(*) from Requests where ReviewerChanged=1").toInt(), 0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A new request is counted where the list shows it, by the values it starts
// with, and stays there when it is stored.
TEST_F(CurrentRequestTest, ANewRequestIsCountedWhereItStands)
{
    // The first pass stores its request, so the counts differ: five rows and the new one give
    // "Record 6 of 6", and the grouped pass gives "Record 7 of 7".
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "grouped by status" : "in the order of the requests");
        resetList();
        if (grouped)
            model().setGroupIndex(column("Status"), 0);
        clock.time = clock.time.addSecs(60);  // each new request the newest
        // Starts from the first record, so a new request counted beside the row it was started
        // from would not come out last.
        requests().first();
        click(NavigatorBar::Insert);
        ASSERT_EQ(requests().state(), omdata::DataSetState::Insert);
        const int records = model().recordCount();
        // the newest request, and the last of the Submitted group, the last group
        const std::string last = QStringLiteral("Record %1 of %1").arg(records).toStdString();
        EXPECT_EQ(counter().toStdString(), last);
        EXPECT_EQ(window->View1->focusedRecordIndex(), records - 1);
        // The unit plays no part in the grouping by status, so the post has no reason to move the
        // request.
        requests().fieldByName("UnitName").setAsString(QStringLiteral("Boiler 1"));
        click(NavigatorBar::Post);
        ASSERT_EQ(requests().state(), omdata::DataSetState::Browse);
        EXPECT_EQ(counter().toStdString(), last);
    }
}

}  // namespace
}  // namespace omtest

// The dataset's current row and the rows the view shows: filters, the find
// panel and collapsed groups never leave a hidden row current.
#include "tests/platform/grid/GridRequests.h"

#include "platform/data/omConnection.h"
#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace omdata;

namespace {

// Checks which record stays current in a dataset while the grid view hides, groups and closes rows
// around it. SetUp stores five requests, opens a query on them in record order and binds a grid
// view to it. The tests then change what is listed through the model (filter, find text, grouping)
// or the view (collapse, expand, focus), or move and edit the query itself. Afterwards they
// compare the places that have to agree: the dataset's current record, the view's current index
// and the view's answer on whether that record is shown.
class GridCurrentRecordTest : public ::testing::Test {
public:
    void SetUp() override
    {
        omtest::openRequests(
            db, conn, requests,
            QStringLiteral("insert into Requests (Requester, UnitName, Status, Site) values "
                           "('Ann', 'Boiler', 'Drafts', 'North'), ('Bob', 'Chiller', 'Submitted', 'South'),"
                           "('Ann', 'Pump', 'Completed', 'North'), ('Cy', 'Air handler', 'Submitted', 'South'),"
                           "('Bob', 'Fan', 'Submitted', 'North')"),
            QStringLiteral(
                "select RecordNumber, Requester, UnitName, Status, Site from Requests order by RecordNumber"));
        view.setDataSet(&requests);
        model().createDefaultColumns(QStringLiteral("View1"));
        view.resize(600, 300);
        view.show();
    }

    GridModel &model() { return *view.gridModel(); }
    int columnOf(const char *field) { return model().findColumn(QLatin1String(field)); }
    QString currentUnit() { return requests.fieldByName(QStringLiteral("UnitName")).asString(); }
    // ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a
    // failed locate ends goTo rather than the calling test.
    void goTo(const char *unit) { ASSERT_TRUE(requests.locate(QStringLiteral("UnitName"), QLatin1String(unit))); }

    // Members are destroyed in reverse order: the view goes before the query it shows, the query
    // before its connection, the connection before the database.
    omtest::TestDatabase db;
    Connection conn;
    Query requests;
    omgrid::GridTableView view;
};

}  // namespace

TEST_F(GridCurrentRecordTest, RowsThatLeaveTheCurrentRecordOutMoveItToTheFirstShown)
{
    struct Case {
        const char *name;
        const char *from;
        // The lambdas reach the fixture through its base type, which C++ does not allow for
        // protected members from a TEST_F class, so the fixture's helpers are public.
        std::function<void(GridCurrentRecordTest &)> change;
        QString current;  // empty: no record is left to show
    };
    const Case cases[] = {
        {"a filter cell hides it", "Boiler",
         [](GridCurrentRecordTest &t) { t.model().setFilterValue(t.columnOf("Status"), QStringLiteral("Submitted")); },
         "Chiller"},
        {"a filter cell keeps it", "Fan",
         [](GridCurrentRecordTest &t) { t.model().setFilterValue(t.columnOf("Status"), QStringLiteral("Submitted")); },
         "Fan"},
        {"the find panel hides it", "Boiler",
         [](GridCurrentRecordTest &t) { t.model().setFindText(QStringLiteral("air")); }, "Air handler"},
        {"a filter on grouped rows: the first group opens on its first record", "Pump",
         [](GridCurrentRecordTest &t) {
             // Grouping puts North (Boiler, Pump, Fan) ahead of South. The filter leaves only Fan
             // in North, so Fan is the first record shown although Chiller comes earlier in the
             // dataset.
             t.model().setGroupIndex(t.columnOf("Site"), 0);
             t.model().setFilterValue(t.columnOf("Status"), QStringLiteral("Submitted"));
         },
         "Fan"},
        {"nothing passes", "Pump",
         [](GridCurrentRecordTest &t) { t.model().setFilterValue(t.columnOf("Status"), QStringLiteral("Rejected")); },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so filter, find text and grouping are undone first;
        // otherwise goTo would start from rows the previous case had narrowed.
        model().clearFilters();
        model().setFindText(QString());
        model().setGroupIndex(columnOf("Site"), -1);
        goTo(c.from);
        c.change(*this);
        EXPECT_EQ(view.currentRecordShown(), !c.current.isEmpty());
        if (c.current.isEmpty()) {
            EXPECT_EQ(currentUnit(), QLatin1String(c.from)) << "the dataset stays, with no row focused";
            EXPECT_FALSE(view.currentIndex().isValid());
        } else {
            EXPECT_EQ(currentUnit(), c.current);
            EXPECT_EQ(model().dataSetRow(view.currentIndex()), requests.currentRow()) << "the focus is on it";
        }
    }
}

TEST_F(GridCurrentRecordTest, CollapsingTheGroupOfTheCurrentRecordMovesItToTheFirstRecordShown)
{
    model().setGroupIndex(columnOf("Site"), 0);
    view.expandAll();
    // Plain model indexes hold only until the model rebuilds its rows, so they are taken after the
    // grouping; from here on the test only opens and closes groups.
    const QModelIndex north = model().index(0, 0), south = model().index(1, 0);
    goTo("Pump");
    // Closing North hides Boiler, Pump and Fan, which leaves Chiller in South as the first record
    // still shown.
    view.collapse(north);
    EXPECT_EQ(currentUnit(), "Chiller");
    EXPECT_TRUE(view.currentRecordShown());

    // with every group closed the focus rests on the group row that holds
    // the current record, and the group row stands for its first record
    goTo("Air handler");
    view.collapse(south);
    EXPECT_TRUE(view.currentRecordShown());
    EXPECT_EQ(currentUnit(), "Chiller");
    // The focus may lie in any column while south was taken in column 0, so both are compared in
    // column 0.
    EXPECT_EQ(view.currentIndex().siblingAtColumn(0), south);

    // opening another group shows its records without choosing one of them
    view.expand(north);
    EXPECT_TRUE(view.focusedRowIsGroup());
    EXPECT_EQ(currentUnit(), "Chiller");
    // The focus steps from the South row to its first record. Chiller was already current on the
    // group's behalf, so the dataset does not change.
    EXPECT_TRUE(view.expandFocusedGroupRow());
    EXPECT_TRUE(view.currentRecordShown());
    EXPECT_FALSE(view.focusedRowIsGroup());
    EXPECT_EQ(currentUnit(), "Chiller");
}

TEST_F(GridCurrentRecordTest, AFocusedGroupRowStandsForItsFirstRecord)
{
    // North: Completed (Pump), Drafts (Boiler), Submitted (Fan); South: Submitted (Chiller, Air handler)
    model().setGroupIndex(columnOf("Site"), 0);
    model().setGroupIndex(columnOf("Status"), 1);
    const QModelIndex north = model().index(0, 0), south = model().index(1, 0);
    const auto focus = [this](const QModelIndex &row) {
        view.setCurrentIndex(row);
        EXPECT_EQ(view.currentIndex().siblingAtColumn(0), row.siblingAtColumn(0)) << "the focus stays where it went";
        // For a group row focusedRecord gives the record it stands for, so this one check serves
        // group rows and record rows alike.
        EXPECT_EQ(model().dataSetRow(view.focusedRecord()), requests.currentRow());
        EXPECT_TRUE(view.currentRecordShown());
    };
    goTo("Air handler");
    ASSERT_TRUE(view.isExpanded(south));
    view.collapse(south);
    focus(south);
    EXPECT_EQ(currentUnit(), "Chiller");
    // Records follow the order of the sub-groups: Completed sorts before Drafts, so North stands
    // for Pump although Boiler is stored first.
    focus(north);
    EXPECT_EQ(currentUnit(), "Pump");
    view.expand(north);
    focus(model().index(1, 0, north));  // the sub-group Drafts
    EXPECT_EQ(currentUnit(), "Boiler");
    EXPECT_TRUE(view.expandFocusedGroupRow());
    EXPECT_FALSE(view.focusedRowIsGroup());
    EXPECT_EQ(currentUnit(), "Boiler");
    focus(model().index(2, 0, north));
    EXPECT_EQ(currentUnit(), "Fan");

    // a record inside a closed group opens it
    view.collapseAll();
    // The inner index is South's only sub-group, Submitted, and the outer one its first record,
    // Chiller; both levels are closed at this point.
    focus(model().index(0, 0, model().index(0, 0, south)));
    EXPECT_EQ(currentUnit(), "Chiller");
    EXPECT_TRUE(view.isExpanded(south));
}

TEST_F(GridCurrentRecordTest, ARowJustStoredStaysCurrentAndListedUntilTheDatasetMoves)
{
    struct Case {
        const char *name;
        std::function<void(GridCurrentRecordTest &)> rows;
        const char *from;  // the record changed; null: a new one
        const char *field;
        QString value;
        const char *then;  // the record moved to afterwards
    };
    // Boiler, Chiller and Air handler contain "er". Compressor does not, nor do the other fields
    // of the rows given that name, so storing it makes the row fail the search.
    const auto findEr = [](GridCurrentRecordTest &t) { t.model().setFindText(QStringLiteral("er")); };
    const auto submitted = [](GridCurrentRecordTest &t) {
        t.model().setFilterValue(t.columnOf("Status"), QStringLiteral("Submitted"));
    };
    const Case cases[] = {
        {"find text, changed", findEr, "Air handler", "UnitName", "Compressor", "Boiler"},
        {"find text, new", findEr, nullptr, "UnitName", "Compressor", "Chiller"},
        {"filter row, changed", submitted, "Fan", "Status", "Canceled", "Chiller"},
        {"filter row on grouped rows, new",
         [submitted](GridCurrentRecordTest &t) {
             t.model().setGroupIndex(t.columnOf("Site"), 0);
             submitted(t);
         },
         nullptr, "Status", "Drafts", "Chiller"},
    };
    QStringList afterPost;
    requests.afterPost = [&afterPost](Query &q) { afterPost << q.fieldByName(QStringLiteral("UnitName")).asString(); };
    // Stored changes are not undone between cases, so each case edits or moves to records that the
    // earlier ones left as they were.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model().clearFilters();
        model().setFindText(QString());
        model().setGroupIndex(columnOf("Site"), -1);
        c.rows(*this);
        if (c.from) {
            goTo(c.from);
            ASSERT_TRUE(requests.edit());
        } else {
            ASSERT_TRUE(requests.append());
            requests.fieldByName(QStringLiteral("UnitName")).setAsString(QStringLiteral("Compressor"));
            requests.fieldByName(QStringLiteral("Status")).setAsString(QStringLiteral("Submitted"));
            requests.fieldByName(QStringLiteral("Site")).setAsString(QStringLiteral("North"));
        }
        // For a new row this comes after the defaults above and overrides one of them: Status goes
        // from Submitted to Drafts, which the filter rejects.
        requests.fieldByName(QLatin1String(c.field)).setAsString(c.value);
        // Unit and row are noted before the post, so the checks after it compare with where the
        // edit took place and not with wherever the dataset ended up.
        const QString unit = currentUnit();
        const int row = requests.currentRow();
        afterPost.clear();
        ASSERT_TRUE(requests.post());
        EXPECT_EQ(afterPost, QStringList{unit}) << "the steps after the save work on it";
        EXPECT_EQ(currentUnit(), unit);
        EXPECT_TRUE(view.currentRecordShown());
        EXPECT_EQ(model().dataSetRow(view.currentIndex()), row);

        // once the dataset moves on, the rows are the ones the filters pass
        goTo(c.then);
        // Runs the events still pending after the move, so that the list is checked in its settled
        // state.
        QCoreApplication::processEvents();
        EXPECT_FALSE(model().indexForDataSetRow(row).isValid());
        EXPECT_EQ(currentUnit(), c.then);
        EXPECT_TRUE(view.currentRecordShown());
    }
    // The handler holds a reference to the local afterPost list, while the query lives on in the
    // fixture after this body ends.
    requests.afterPost = nullptr;
}

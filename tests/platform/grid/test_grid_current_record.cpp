// The dataset's current row and the rows the view shows: filters, the find
// panel and collapsed groups never leave a hidden row current.
#include "tests/platform/grid/GridRequests.h"

#include "platform/data/omConnection.h"
#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <gtest/gtest.h>

#include <functional>

using namespace omdata;

namespace {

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
    void goTo(const char *unit) { ASSERT_TRUE(requests.locate(QStringLiteral("UnitName"), QLatin1String(unit))); }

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
    const QModelIndex north = model().index(0, 0), south = model().index(1, 0);
    goTo("Pump");
    view.collapse(north);
    EXPECT_EQ(currentUnit(), "Chiller");
    EXPECT_TRUE(view.currentRecordShown());

    // with every group closed no record is shown: the focus rests on the
    // group row that holds the current record
    view.collapse(south);
    EXPECT_FALSE(view.currentRecordShown());
    EXPECT_EQ(currentUnit(), "Chiller");
    EXPECT_EQ(view.currentIndex().siblingAtColumn(0), south);

    // opening a group shows its records without choosing one of them
    view.expand(north);
    EXPECT_FALSE(view.currentRecordShown());
    EXPECT_TRUE(view.expandFocusedGroupRow());
    EXPECT_TRUE(view.currentRecordShown());
    EXPECT_EQ(currentUnit(), "Chiller");
}

TEST_F(GridCurrentRecordTest, ARecordBeingEditedStaysCurrentUntilSavedOrGivenUp)
{
    goTo("Boiler");
    ASSERT_TRUE(requests.edit());
    requests.fieldByName(QStringLiteral("UnitName")).setAsString(QStringLiteral("Boiler 2"));
    model().setFilterValue(columnOf("Status"), QStringLiteral("Submitted"));
    EXPECT_EQ(requests.state(), DataSetState::Edit);
    EXPECT_EQ(currentUnit(), "Boiler 2");
    requests.cancel();
}

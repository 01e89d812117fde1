// A sorted grid after posts, and the view's horizontal position while the
// dataset moves.
#include "tests/platform/grid/GridRequests.h"

#include "platform/data/omConnection.h"
#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace omdata;

namespace {

// Checks where rows and focus end up when a sorted grid's dataset is edited, posted, cancelled or
// moved. SetUp stores three requests and binds a view to a query on them; each test then sets the
// sort it needs. The tests act on the query, as a form would, and read the outcome from the
// model's row order, the model's current index and the view's current index and scroll bar.
class GridPostingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        omtest::openRequests(
            db, conn, requests,
            QStringLiteral("insert into Requests (Requester, UnitName, Status, Site) values "
                           "('Ann', 'Boiler', 'Submitted', 'North'), ('Bob', 'Chiller', 'Drafts', 'South'),"
                           "('Cy', 'Pump', 'Completed', 'North')"),
            QStringLiteral(
                "select RecordNumber, Requester, UnitName, Status, Site from Requests order by RecordNumber"));
        view.setDataSet(&requests);
        model()->createDefaultColumns(QStringLiteral("View1"));
    }
    GridModel *model() { return view.gridModel(); }
    int unitColumn() { return model()->findColumn(QStringLiteral("UnitName")); }
    QStringList units()
    {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out << model()->index(r, unitColumn()).data().toString();
        return out;
    }
    // Read through the model's current index, not from the dataset, so it also tests the mapping
    // from current record to grid row. With no current row the index is invalid and the result is
    // an empty string.
    QString currentUnit() { return model()->currentIndex().siblingAtColumn(unitColumn()).data().toString(); }

    omtest::TestDatabase db;
    Connection conn;
    Query requests;
    omgrid::GridTableView view;
};

}  // namespace

TEST_F(GridPostingTest, PostedRowsTakeTheirSortedPlaceAndStayCurrent)
{
    model()->setSort(unitColumn(), Qt::AscendingOrder);
    ASSERT_EQ(units(), QStringList({"Boiler", "Chiller", "Pump"}));

    requests.first();  // Boiler
    requests.edit();
    requests.fieldByName(QStringLiteral("UnitName")).setAsString(QStringLiteral("Zone valve"));
    EXPECT_EQ(units(), QStringList({"Zone valve", "Chiller", "Pump"}));  // no jumping while typing
    ASSERT_TRUE(requests.post());
    EXPECT_EQ(units(), QStringList({"Chiller", "Pump", "Zone valve"}));
    EXPECT_EQ(currentUnit(), QStringLiteral("Zone valve"));
    // The view keeps a current index of its own, so it is checked besides the model's: Boiler was
    // row 0 and is row 2 as Zone valve.
    EXPECT_EQ(view.currentIndex().row(), 2);

    requests.append();
    requests.fieldByName(QStringLiteral("UnitName")).setAsString(QStringLiteral("Air handler"));
    requests.fieldByName(QStringLiteral("Requester")).setAsString(QStringLiteral("Dee"));
    ASSERT_TRUE(requests.post());
    EXPECT_EQ(units(), QStringList({"Air handler", "Chiller", "Pump", "Zone valve"}));
    EXPECT_EQ(currentUnit(), QStringLiteral("Air handler"));
    EXPECT_EQ(view.currentIndex().row(), 0);

    // a cancelled edit leaves the row where its stored value puts it
    requests.edit();
    requests.fieldByName(QStringLiteral("UnitName")).setAsString(QStringLiteral("Zzz"));
    requests.cancel();
    EXPECT_EQ(units(), QStringList({"Air handler", "Chiller", "Pump", "Zone valve"}));
}

TEST_F(GridPostingTest, MovingTheDatasetKeepsTheHorizontalPosition)
{
    for (int c = 0; c < model()->columnCount(); ++c)
        model()->setColumnWidth(c, 300);
    model()->setSort(unitColumn(), Qt::AscendingOrder);  // applies the widths
    view.resize(400, 300);
    // The scroll range depends on the viewport's size, so the view is sized and shown before the
    // bar's maximum is read.
    view.show();
    QScrollBar *bar = view.horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Focusing the last column may itself scroll the view, so the bar is set afterwards. Halfway
    // along, the focused cell is not fully in view, and a move that scrolled to it would change
    // the bar's value.
    view.setCurrentIndex(model()->index(0, model()->columnCount() - 1));
    bar->setValue(bar->maximum() / 2);
    const int x = bar->value();
    const int focusedColumn = view.currentIndex().column();

    requests.last();
    EXPECT_EQ(view.currentIndex().row(), model()->currentIndex().row());
    EXPECT_EQ(view.currentIndex().column(), focusedColumn);
    EXPECT_EQ(bar->value(), x);

    // The dataset's first record is Boiler whatever the sort, so the post below takes the row from
    // 0 to 2.
    requests.first();
    requests.edit();
    requests.fieldByName(QStringLiteral("UnitName")).setAsString(QStringLiteral("Zone valve"));
    ASSERT_TRUE(requests.post());  // re-sorted: the row moves to the end
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_EQ(view.currentIndex().column(), focusedColumn);
    EXPECT_EQ(bar->value(), x);
}

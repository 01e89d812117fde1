// The grid routines on a real grid view over a dataset.
#include "tests/support/db/omTestDatabase.h"

#include "common/forms/GridRoutines.h"

#include "platform/data/omConnection.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <QAction>
#include <QLabel>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// 25 rows, the first 10 of form "A" and the rest of form "B".
class GridRoutines : public ::testing::Test {
protected:
    // The rows go in before the query opens, so that it sees them, and the view gets its dataset
    // before the default columns are created.
    void SetUp() override
    {
        connection.setConnectionString(database.connectionString());
        connection.open();
        QSqlQuery insert(connection.database());
        ASSERT_TRUE(insert.prepare("insert into EmployeeDefs (Application, Form, Name, EmployeeRecord) "
                                   "values ('OrvaneRequest', ?, ?, 1)"));
        for (int i = 1; i <= 25; ++i) {
            // Values fill the two placeholders in order, Form and then Name, and the order starts
            // again after each exec.
            insert.addBindValue(i <= 10 ? "A" : "B");
            insert.addBindValue(QStringLiteral("Row%1").arg(i));
            ASSERT_TRUE(insert.exec());
        }
        // The tests rely on this order matching the insert order, so that record 11 is Row11, the
        // first of form "B".
        query.setSql("select RecordNumber, Form, Name from EmployeeDefs order by RecordNumber");
        query.open();
        view.setDataSet(&query);
        view.gridModel()->createDefaultColumns("View1");
    }

    int column(const QString &field) const { return view.gridModel()->findColumn(field); }

    // Members are destroyed in reverse order: the view goes before the query, the query before the
    // connection and the database last, so none outlives what it uses.
    omtest::TestDatabase database;
    omdata::Connection connection;
    omdata::Query query{&connection};
    omgrid::GridTableView view;
};

}  // namespace

TEST_F(GridRoutines, RecordCounterShowsPositionOrCount)
{
    QLabel label;
    // A leftover hint shows that the update clears the tool tip as well as setting the text.
    label.setToolTip("old hint");
    query.setRecNo(3);
    EXPECT_TRUE(UpdateRecordCounter(&view, &label));
    EXPECT_EQ(label.text(), "Record 3 of 25");
    EXPECT_TRUE(label.toolTip().isEmpty());

    QAction action;
    view.gridModel()->setFilterValue(column("Form"), "B");
    // Record 12 of the dataset is the second "B" row, as the first 10 are hidden: 12 - 10 = 2, out
    // of 25 - 10 = 15.
    query.setRecNo(12);
    UpdateRecordCounter(&view, &action);
    EXPECT_EQ(action.text(), "Record 2 of 15");

    view.gridModel()->setFilterValue(column("Name"), "nothing like this");
    UpdateRecordCounter(&view, &action);
    EXPECT_EQ(action.text(), "Records: 0");

    // A missing view counts as an empty one, and the label is still updated.
    UpdateRecordCounter(nullptr, &label);
    EXPECT_EQ(label.text(), "Records: 0");
}

TEST_F(GridRoutines, RecordCounterKeepsOneFormWhateverRowIsFocused)
{
    // Grouping makes "A" and "B" the top-level rows 0 and 1, with their records as children.
    view.gridModel()->setGroupIndex(column("Form"), 0);
    omdata::GridModel &model = *view.gridModel();
    QLabel label;
    const struct {
        const char *name;
        QModelIndex focused;
        QString shown;
    } cases[] = {
        {"the first group row", model.index(0, 0), "Record 1 of 25"},
        {"the second group row", model.index(1, 0), "Record 11 of 25"},
        {"a record in the second group", model.index(2, 1, model.index(1, 0)), "Record 13 of 25"},
        {"no row", QModelIndex(), "Records: 25"},
    };
    // A group row counts as its first record, so group "B" shows 10 + 1 = 11. Child row 2 is the
    // third record of that group, 10 + 3 = 13. With no focused row only the total is left to show.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        view.setCurrentIndex(c.focused);
        UpdateRecordCounter(&view, &label);
        EXPECT_EQ(label.text(), c.shown);
    }
}

TEST_F(GridRoutines, FilterButtonTogglesFilterRowAndBox)
{
    // An index other than the filter button's is refused and leaves the view as it was.
    EXPECT_FALSE(ToggleFilterRow(&view, 14));
    EXPECT_FALSE(view.filterRowVisible());

    EXPECT_TRUE(ToggleFilterRow(&view, FilterButtonIndex));
    EXPECT_TRUE(view.filterRowVisible());
    EXPECT_EQ(view.filterBoxMode(), omgrid::FilterBoxMode::Always);

    // The result is true for hiding too: it tells that the button was handled, not that the row is
    // visible.
    EXPECT_TRUE(ToggleFilterRow(&view, FilterButtonIndex));
    EXPECT_FALSE(view.filterRowVisible());
    EXPECT_EQ(view.filterBoxMode(), omgrid::FilterBoxMode::NonEmpty);

    EXPECT_FALSE(ToggleFilterRow(nullptr, FilterButtonIndex));
}

TEST_F(GridRoutines, ExpandFocusedGroupRowOpensItAndFocusesTheFirstRecord)
{
    omdata::GridModel *model = view.gridModel();
    model->setGroupIndex(column("Form"), 0);
    const QModelIndex groupB = model->index(1, 0);
    ASSERT_TRUE(model->isGroupRow(groupB));
    view.setCurrentIndex(groupB);

    // Focus moves from the group row to its first child and the dataset follows, which is why the
    // query then stands on Row11.
    EXPECT_TRUE(ExpandFocusedGroupRow(&view));
    EXPECT_TRUE(view.isExpanded(groupB));
    EXPECT_FALSE(view.focusedRowIsGroup());
    EXPECT_EQ(query.fieldByName("Name").asString(), "Row11");

    // On a record nothing changes.
    EXPECT_TRUE(ExpandFocusedGroupRow(&view));
    EXPECT_EQ(query.fieldByName("Name").asString(), "Row11");
    EXPECT_FALSE(ExpandFocusedGroupRow(nullptr));
}

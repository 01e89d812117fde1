// The grid model and view over a dataset on a real SQLite file.
#include "tests/platform/grid/GridRequests.h"

#include "platform/data/omConnection.h"
#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace omdata;

namespace {

// Checks the grid model against a live dataset, and then the view on top of it. The fixture fills
// a table with five rows, opens a query over them in insertion order and builds a model with
// default columns. Moves and edits go both ways: the dataset's record changes show up in the
// model, and edits made through the model land in the dataset. Sorting, filtering and grouping
// change only the order and choice of rows the model shows, while the dataset keeps its own order
// and position.
class GridTest : public ::testing::Test {
protected:
    // The query is opened before the model is made, so the fields exist when the default columns
    // are created from them. The fifth row has a null Checked value, which the check box test
    // needs.
    void SetUp() override
    {
        omtest::openRequests(
            db, conn, requests,
            QStringLiteral(
                "insert into Requests (Requester, UnitName, Status, Site, Checked) values "
                "('Ann', 'Boiler', 'Submitted', 'North', 'Y'), ('Bob', 'chiller', 'Drafts', 'South', 'N'),"
                "('Ann', 'Pump 2', 'Completed', 'North', 'N'), ('Cy', 'Air handler', 'Submitted', 'South', 'Y'),"
                "('Bob', 'Boiler room fan', 'Submitted', 'North', null)"),
            QStringLiteral(
                "select RecordNumber, Requester, UnitName, Status, Site, Checked from Requests order by RecordNumber"));
        model = std::make_unique<GridModel>(&requests);
        model->createDefaultColumns(QStringLiteral("View1"));
    }
    // Reads a column through the model's indexes, so the values come in the order shown, after
    // sort and filter. With groups, the records lie under a group row, which is then given as the
    // parent.
    QStringList column(const QString &field, const QModelIndex &parent = {})
    {
        QStringList out;
        const int c = model->findColumn(field);
        for (int r = 0; r < model->rowCount(parent); ++r)
            out << model->index(r, c, parent).data().toString();
        return out;
    }

    // The order matters: members are destroyed from last to first, so the model goes before its
    // query, the query before its connection and the connection before the database.
    omtest::TestDatabase db;
    Connection conn;
    Query requests;
    std::unique_ptr<GridModel> model;
};

}  // namespace

TEST_F(GridTest, FollowsTheDatasetAndEditsThroughIt)
{
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->headerData(model->findColumn(QStringLiteral("UnitName")), Qt::Horizontal).toString(),
              QStringLiteral("UnitName"));
    requests.fieldByName(QStringLiteral("UnitName")).setDisplayLabel(QStringLiteral("Eqp Name"));
    // No column was rebuilt in between: the caption follows the field's display label at the time
    // it is asked for.
    EXPECT_EQ(model->headerData(model->findColumn(QStringLiteral("UnitName")), Qt::Horizontal).toString(),
              QStringLiteral("Eqp Name"));

    QModelIndex seen;
    QObject::connect(model.get(), &GridModel::currentChanged, [&](const QModelIndex &i) { seen = i; });
    requests.setRecNo(3);
    // The dataset counts records from 1 and the model counts rows from 0, so record 3 is row 2.
    EXPECT_EQ(seen.row(), 2);
    EXPECT_TRUE(model->makeCurrent(model->index(1, 0)));
    EXPECT_EQ(requests.fieldByName(QStringLiteral("Requester")).asString(), QStringLiteral("Bob"));

    // a cell edit puts the dataset in edit state with the new value
    const QModelIndex unit = model->index(3, model->findColumn(QStringLiteral("UnitName")));
    ASSERT_TRUE(model->setData(unit, QStringLiteral("Air handler 2")));
    // The edited cell lies in row 3 while the dataset stood on record 2, so setData() has to move
    // the dataset to record 4 before it starts the edit.
    EXPECT_EQ(requests.state(), DataSetState::Edit);
    EXPECT_EQ(requests.recNo(), 4);
    EXPECT_EQ(unit.data().toString(), QStringLiteral("Air handler 2"));
    // Ends the edit, so the check box steps below start from a stored record.
    ASSERT_TRUE(requests.post());

    // check-box columns show and store "Y"/"N"
    const int checked = model->findColumn(QStringLiteral("Checked"));
    // A copy of the existing column under a new kind and name puts a second column over the same
    // field; the first one stays a text column.
    GridColumn box = model->column(checked);
    box.kind = ColumnKind::CheckBox;
    box.name = QStringLiteral("View1Chk");
    const int boxCol = model->addColumn(box);
    EXPECT_EQ(model->index(0, boxCol).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(model->index(4, boxCol).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));  // null
    // No display text, or the stored "Y" would be drawn beside the box.
    EXPECT_TRUE(model->index(0, boxCol).data(Qt::DisplayRole).isNull());
    ASSERT_TRUE(model->setData(model->index(4, boxCol), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(requests.fieldByName(QStringLiteral("Checked")).asString(), QStringLiteral("Y"));
    // Drops the "Y" just written, which was only checked in the edit buffer.
    requests.cancel();

    // image columns show the picture of the stored value
    GridColumn status = model->column(model->findColumn(QStringLiteral("Status")));
    status.kind = ColumnKind::Image;
    status.name = QStringLiteral("View1StatusImage");
    QPixmap red(8, 8);
    red.fill(Qt::red);
    // Pictures are keyed by the stored value. Only "Drafts" has one, so row 1 gets an icon and row
    // 0, "Submitted", a null one.
    status.images.insert(QStringLiteral("Drafts"), QIcon(red));
    const int imageCol = model->addColumn(status);
    EXPECT_FALSE(model->index(1, imageCol).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(model->index(0, imageCol).data(Qt::DecorationRole).value<QIcon>().isNull());
    // The value behind the picture stays readable as the tooltip.
    EXPECT_EQ(model->index(1, imageCol).data(Qt::ToolTipRole).toString(), QStringLiteral("Drafts"));

    // a read-only field is not editable in the grid
    requests.fieldByName(QStringLiteral("Status")).setReadOnly(true);
    EXPECT_FALSE(model->flags(model->index(0, model->findColumn(QStringLiteral("Status")))) & Qt::ItemIsEditable);
    // Clearing the editable flag keeps editors from opening, but setData() can be called directly
    // and has to refuse by itself.
    EXPECT_FALSE(model->setData(model->index(0, model->findColumn(QStringLiteral("Status"))), QStringLiteral("x")));
}

TEST_F(GridTest, InsertedAndDeletedRowsAppear)
{
    requests.append();
    EXPECT_EQ(model->rowCount(), 6);
    // The appended record is current and already has a row before it is posted; cancelling takes
    // the row away again.
    EXPECT_EQ(model->currentIndex().row(), 5);
    requests.cancel();
    EXPECT_EQ(model->rowCount(), 5);
    requests.first();
    requests.deleteRecord();
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(column(QStringLiteral("Requester")).first(), QStringLiteral("Bob"));
}

TEST_F(GridTest, SortsAndFiltersWithoutMovingTheDataset)
{
    const int unit = model->findColumn(QStringLiteral("UnitName"));
    const int req = model->findColumn(QStringLiteral("Requester"));
    model->setSort(unit, Qt::AscendingOrder);
    // The order ignores case: "chiller" comes before "Pump 2", where a comparison by character
    // code would put it last.
    EXPECT_EQ(column(QStringLiteral("UnitName")),
              QStringList({"Air handler", "Boiler", "Boiler room fan", "chiller", "Pump 2"}));
    model->setSort(req, Qt::DescendingOrder);
    // The third argument adds the column as a further sort key; without it, as in the call above,
    // the new sort replaces the old. Requester descending gives Cy, Bob, Ann, and within Bob
    // "chiller" precedes "Boiler room fan".
    model->setSort(unit, Qt::DescendingOrder, true);
    EXPECT_EQ(column(QStringLiteral("UnitName")),
              QStringList({"Air handler", "chiller", "Boiler room fan", "Pump 2", "Boiler"}));
    // The model sorts its own list of rows, so the dataset has not left its first record.
    EXPECT_EQ(requests.recNo(), 1);

    struct Case {
        QString value;
        FilterOperator op;
        QStringList units;
    };
    // Case is ignored by the operators used here. "BOILER" is contained in two names, while Equals
    // compares the whole value and finds only "Boiler". The expected units follow the sort set
    // above, which filtering leaves alone.
    const Case cases[] = {
        {QStringLiteral("BOILER"), FilterOperator::Contains, {"Boiler room fan", "Boiler"}},
        {QStringLiteral("boiler"), FilterOperator::Equals, {"Boiler"}},
        {QStringLiteral("air"), FilterOperator::BeginsWith, {"Air handler"}},
        {QStringLiteral("zzz"), FilterOperator::Contains, {}},
    };
    for (const Case &c : cases) {
        // Both settings belong to the same column, so each case takes the place of the one before
        // it and nothing needs clearing in between.
        model->setFilterOperator(unit, c.op);
        model->setFilterValue(unit, c.value);
        EXPECT_EQ(column(QStringLiteral("UnitName")), c.units) << c.value.toStdString();
        EXPECT_EQ(model->recordCount(), c.units.size());
    }
    model->clearFilters();
    EXPECT_EQ(model->recordCount(), 5);

    // the find text looks in every visible column
    model->setFindText(QStringLiteral("NORTH"));
    EXPECT_EQ(model->recordCount(), 3);
    model->setColumnVisible(model->findColumn(QStringLiteral("Site")), false);
    model->setFindText(QStringLiteral("north"));
    // Only Site holds "north", so once that column is hidden no record matches.
    EXPECT_EQ(model->recordCount(), 0);
    // a column added while a text is searched for is searched too; one added
    // without keeps the rows where they stand, one that sorts orders them
    GridColumn site;
    site.name = QStringLiteral("SiteAgain");
    site.fieldName = QStringLiteral("Site");
    model->addColumn(site);
    // The new column shows Site again, and the three North rows return without the find text being
    // set anew.
    EXPECT_EQ(model->recordCount(), 3);
    model->setFindText(QString());
    EXPECT_EQ(column(QStringLiteral("UnitName")),
              QStringList({"Air handler", "chiller", "Boiler room fan", "Pump 2", "Boiler"}));
    site.name = QStringLiteral("Requester number two");
    site.fieldName = QStringLiteral("RecordNumber");
    model->addColumn(site);
    // This column brings no sort index, so adding it must not disturb the sort by requester and
    // unit.
    EXPECT_EQ(column(QStringLiteral("UnitName")),
              QStringList({"Air handler", "chiller", "Boiler room fan", "Pump 2", "Boiler"}));
    model->clearSort();
    site.name = QStringLiteral("UnitAgain");
    site.fieldName = QStringLiteral("UnitName");
    // Sort index 0 makes the column the first sort key as soon as it is added, without a call to
    // setSort().
    site.sortIndex = 0;
    model->addColumn(site);
    EXPECT_EQ(column(QStringLiteral("UnitName")),
              QStringList({"Air handler", "Boiler", "Boiler room fan", "chiller", "Pump 2"}));
    EXPECT_EQ(model->recordCount(), 5);
    model->clearSort();
    // With no sort left, the rows are back in the dataset's order.
    EXPECT_EQ(column(QStringLiteral("Requester")), QStringList({"Ann", "Bob", "Ann", "Cy", "Bob"}));
}

TEST_F(GridTest, GroupsRowsByColumnValues)
{
    const int req = model->findColumn(QStringLiteral("Requester"));
    const int site = model->findColumn(QStringLiteral("Site"));
    model->setGroupIndex(req, 0);
    ASSERT_EQ(model->rowCount(), 3);
    const QModelIndex ann = model->index(0, 0), bob = model->index(1, 0);
    EXPECT_TRUE(model->isGroupRow(ann));
    EXPECT_EQ(ann.data().toString(), QStringLiteral("Requester : Ann (2)"));
    EXPECT_EQ(model->rowCount(bob), 2);
    // A group row stands for no record, so it has no dataset row.
    EXPECT_EQ(model->dataSetRow(ann), -1);
    // Positions count records from 0 across groups and skip the group rows: Ann's two records take
    // 0 and 1, so Bob's second one is 3.
    EXPECT_EQ(model->recordPosition(model->index(1, 0, bob)), 3);  // two of Ann before
    EXPECT_EQ(model->recordCount(), 5);

    // the dataset's current row is found inside its group
    requests.setRecNo(4);  // Cy
    // The groups are Ann, Bob and Cy in rows 0 to 2, so record 4 is found under row 2.
    EXPECT_EQ(model->currentIndex().parent().row(), 2);

    // two levels, the outer one inserted before the existing one
    model->setGroupIndex(site, 0);
    EXPECT_EQ(model->column(site).groupIndex, 0);
    // Inserting Site at level 0 moves Requester from level 0 to 1 instead of replacing it.
    EXPECT_EQ(model->column(req).groupIndex, 1);
    ASSERT_EQ(model->rowCount(), 2);
    const QModelIndex north = model->index(0, 0);
    EXPECT_EQ(north.data().toString(), QStringLiteral("Site : North (3)"));
    // The outer caption counts all three North records, while the rows below it are the two inner
    // groups. Indexes are fetched anew here because regrouping changes the tree.
    EXPECT_EQ(model->rowCount(north), 2);  // Ann, Bob
    model->setGroupIndex(site, -1);
    // A group index of -1 takes a column out of the grouping; after the last one the model is flat
    // again.
    model->setGroupIndex(req, -1);
    EXPECT_EQ(model->rowCount(), 5);
    EXPECT_FALSE(model->isGroupRow(model->index(0, 0)));
}

TEST_F(GridTest, LayoutTextRoundTrips)
{
    const int unit = model->findColumn(QStringLiteral("UnitName"));
    const int status = model->findColumn(QStringLiteral("Status"));
    model->setColumnWidth(unit, 222);
    model->setColumnVisible(status, false);
    model->moveColumn(unit, 0);
    // The move has changed column numbers: 0 is now UnitName, and numbers found before the move
    // may no longer fit. That is why Site is looked up afresh on the next line.
    model->setSort(0, Qt::DescendingOrder);
    model->setGroupIndex(model->findColumn(QStringLiteral("Site")), 0);
    const QString text = model->storeLayoutToText();

    GridModel other(&requests);
    // The same name prefix gives both models the same column names, by which a stored layout finds
    // its columns.
    other.createDefaultColumns(QStringLiteral("View1"));
    const QList<GridColumn> before = other.columns();
    // An empty text, a text without the layout section and one with a width that is not a number.
    // Each must be refused and leave the columns as they were.
    for (const QString &bad :
         {QString(), QStringLiteral("[Something]\r\nx=1"), QStringLiteral("[GridLayout]\r\n[Column0]\r\nWidth=wide")}) {
        EXPECT_FALSE(other.restoreLayoutFromText(bad));
        EXPECT_EQ(other.columns().size(), before.size());
        EXPECT_EQ(other.column(0).name, before[0].name);
    }
    ASSERT_TRUE(other.restoreLayoutFromText(text));
    // Storing again must give the same text, which covers the settings that are not checked one by
    // one below.
    EXPECT_EQ(other.storeLayoutToText(), text);
    EXPECT_EQ(other.column(0).fieldName, QStringLiteral("UnitName"));
    EXPECT_EQ(other.column(0).width, 222);
    EXPECT_FALSE(other.column(other.findColumn(QStringLiteral("Status"))).visible);
    EXPECT_EQ(other.groupCount(), 1);
    EXPECT_EQ(other.rowCount(), 2);  // North, South

    // a layout naming columns the view does not have keeps the view's own
    other.clearColumns();
    GridColumn only;
    only.name = QStringLiteral("View1Extra");
    only.fieldName = QStringLiteral("Requester");
    other.addColumn(only);
    // The text itself is well formed, so restoring succeeds although none of its columns exist
    // here. No column is added and the view's own is not dropped.
    EXPECT_TRUE(other.restoreLayoutFromText(text));
    ASSERT_EQ(other.columnCount(), 1);
    EXPECT_EQ(other.column(0).name, QStringLiteral("View1Extra"));
}

TEST_F(GridTest, ViewKeepsFocusFilterRowAndGroupsInStep)
{
    omgrid::GridTableView view;
    view.setDataSet(&requests);
    view.gridModel()->createDefaultColumns(QStringLiteral("View1"));
    view.resize(600, 300);
    view.show();

    view.setCurrentIndex(view.gridModel()->index(2, 1));
    // Moving the focus in the view moves the dataset, and requests.last() below moves the view in
    // turn.
    EXPECT_EQ(requests.recNo(), 3);
    EXPECT_EQ(view.focusedRecordIndex(), 2);
    requests.last();
    EXPECT_EQ(view.currentIndex().row(), 4);
    EXPECT_EQ(view.filteredRecordCount(), 5);

    // a refused post keeps the dataset, and so the view, on the edited row
    requests.beforePost = [](Query &) { abortAction(); };
    requests.edit();
    requests.fieldByName(QStringLiteral("UnitName")).setAsString(QStringLiteral("changed"));
    // Leaving the edited row makes the dataset post, and the hook above refuses it.
    view.setCurrentIndex(view.gridModel()->index(0, 1));
    // Lets pending events run before the check, so the view has had its chance to go back to the
    // row the dataset kept.
    QCoreApplication::processEvents();
    EXPECT_EQ(requests.recNo(), 5);
    EXPECT_EQ(view.currentIndex().row(), 4);
    // The hook has to go, or it would refuse later posts in this test as well; the cancel then
    // drops the edit.
    requests.beforePost = nullptr;
    requests.cancel();

    view.setFilterRowVisible(true);
    EXPECT_TRUE(view.filterRowVisible());
    auto *edit = view.findChild<QLineEdit *>(QStringLiteral("FilterRowEdit_View1Requester"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QStringLiteral("ann"));
    // setText() does not send editingFinished, which a user causes by Return or by leaving the
    // field, so the test sends it.
    emit edit->editingFinished();
    EXPECT_EQ(view.filteredRecordCount(), 2);
    view.setFilterRowVisible(false);
    EXPECT_FALSE(view.filterRowVisible());

    // The later counts need all records: a column filter still in force would be combined with the
    // find text.
    view.gridModel()->clearFilters();
    view.setFindPrompt(QStringLiteral("Enter text to find..."));
    view.setFindPanelVisible(true);
    auto *find = view.findChild<QLineEdit *>(QStringLiteral("FindPanelEdit"));
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(view.findPanelVisible());
    EXPECT_EQ(find->placeholderText(), QStringLiteral("Enter text to find..."));
    view.gridModel()->setFindText(QStringLiteral("cy"));
    // The text is set on the model, not typed in the panel, and the view's count still follows.
    EXPECT_EQ(view.filteredRecordCount(), 1);
    view.setFindPanelVisible(false);  // hiding clears the search
    EXPECT_EQ(view.gridModel()->findText(), QString());

    view.gridModel()->clearFilters();
    view.gridModel()->setGroupIndex(view.gridModel()->findColumn(QStringLiteral("Site")), 0);
    view.setCurrentIndex(view.gridModel()->index(0, 0));
    EXPECT_TRUE(view.focusedRowIsGroup());
    // A focused group row has no record index, the same -1 that the model gives for its dataset
    // row.
    EXPECT_EQ(view.focusedRecordIndex(), -1);
    EXPECT_TRUE(view.expandFocusedGroupRow());
    // Expanding also moves the focus from the group row to a record inside it, which brings the
    // dataset to a North record.
    EXPECT_FALSE(view.focusedRowIsGroup());
    EXPECT_TRUE(view.isExpanded(view.gridModel()->index(0, 0)));
    EXPECT_EQ(requests.fieldByName(QStringLiteral("Site")).asString(), QStringLiteral("North"));
}

TEST_F(GridTest, HandsOutIndexesOnlyForColumnsItHas)
{
    requests.setRecNo(2);
    model->clearColumns();
    // A model index needs a column, so without columns there is none to give, even though the
    // dataset still stands on record 2.
    EXPECT_FALSE(model->currentIndex().isValid());
    EXPECT_FALSE(model->indexForDataSetRow(1).isValid());
    EXPECT_EQ(model->flags(model->currentIndex()), Qt::NoItemFlags);

    model->createDefaultColumns(QStringLiteral("View1"));
    const int count = model->columnCount();
    // The two edges and the first number beyond each: with 6 columns, 0 and 5 are valid, -1 and 6
    // are not.
    const std::pair<int, bool> cases[] = {{-1, false}, {0, true}, {count - 1, true}, {count, false}};
    for (const auto &[column, valid] : cases)
        EXPECT_EQ(model->indexForDataSetRow(1, column).isValid(), valid) << column;

    // a view made over an open dataset before its columns exist
    omgrid::GridTableView view;
    view.setDataSet(&requests);
    EXPECT_FALSE(view.currentIndex().isValid());
    view.gridModel()->createDefaultColumns(QStringLiteral("View1"));
    // Creating the columns late must also bring the view to the dataset's record 2, which is row
    // 1; no record change comes along to do it.
    EXPECT_EQ(view.currentIndex().row(), 1);
}

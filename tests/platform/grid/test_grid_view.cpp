// The grid view on screen: leaving filter cells, grouped rows, the filter box
// and the header's sort arrow.
#include "tests/platform/grid/GridRequests.h"
#include "tests/support/omNamedRows.h"

#include "platform/data/omConnection.h"
#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace omdata;

namespace {

// Differs from the 150 the helper gives the other columns, so a measured width of 40 points to the
// picture column.
constexpr int kReplyWidth = 40;

// A grid like the request list: a picture column first, text columns and a
// check-box column last.
class GridViewTest : public ::testing::Test {
protected:
    // Runs before each test. An ASSERT that fails in here also keeps the test body from running,
    // so no test works on a window that never became active.
    void SetUp() override
    {
        // Tests rely on these values: two records are North and two South, one unit name contains
        // "plumb", and the one Drafts record is a different record from that one.
        omtest::openRequests(
            db, conn, requests,
            QStringLiteral(
                "insert into Requests (ReviewerChanged, Requester, UnitName, Status, Site, MgmtOfChange) values "
                "(1, 'Ann', 'Boiler', 'Submitted', 'North', 'Y'), (0, 'Bob', 'Chiller', 'Drafts', 'South', 'N'),"
                "(1, 'Ann', 'Plumbing', 'Completed', 'North', 'N'), (0, 'Cy', 'Boiler room fan', 'Submitted', 'South', "
                "'Y')"),
            QStringLiteral("select RecordNumber, ReviewerChanged, Requester, UnitName, Status, Site, MgmtOfChange "
                           "from Requests order by RecordNumber"));
        view.setObjectName(QStringLiteral("View1"));
        view.setDataSet(&requests);

        // The picture is looked up by the field's text: "1" has a marker, "0" has no entry. The
        // first record holds 1, which is why the grouped test can expect an icon there.
        GridColumn reply = column("ReviewerChanged");
        reply.kind = ColumnKind::Image;
        reply.width = kReplyWidth;
        QPixmap marker(16, 16);
        marker.fill(Qt::red);
        reply.images.insert(QStringLiteral("1"), QIcon(marker));
        model().addColumn(reply);
        // With the picture column at 40 and five columns at 150, the given widths add up to 790.
        // That is far more than the 400 of the view, so it can be scrolled sideways.
        for (const char *field : {"Requester", "UnitName", "Status", "Site"})
            model().addColumn(column(field));
        GridColumn box = column("MgmtOfChange");
        box.kind = ColumnKind::CheckBox;
        model().addColumn(box);

        view.resize(400, 300);
        view.show();
        // Qt reports a focus widget just for the active window, and several tests compare
        // QApplication::focusWidget().
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    // The column's name carries the "View1" prefix while its field name stays bare. Lookups in the
    // model use the bare name, lookups of filter cells the prefixed one.
    static GridColumn column(const char *field)
    {
        GridColumn c;
        c.name = QStringLiteral("View1") + QLatin1String(field);
        c.fieldName = QLatin1String(field);
        c.width = 150;
        return c;
    }
    GridModel &model() { return *view.gridModel(); }
    int columnOf(const char *field) { return model().findColumn(QLatin1String(field)); }
    // The object name is built from the column's name, not from the view's. Returns null when no
    // such cell exists, so callers check it before typing.
    QLineEdit *filterCell(const char *field)
    {
        return view.findChild<QLineEdit *>(QStringLiteral("FilterRowEdit_View1") + QLatin1String(field));
    }
    // Groups on Site at level 0 and opens the groups, since records inside a closed group have no
    // rectangle to measure. Pending events are run so that the layout is up to date when the index
    // is used.
    QModelIndex groupBySite()
    {
        model().setGroupIndex(columnOf("Site"), 0);
        view.expandAll();
        QApplication::processEvents();
        return model().index(0, 0);  // "Site : North (2)"
    }

    // Members are destroyed in reverse order: the view goes before the query it shows, and the
    // query before its connection and database. Keep this order.
    omtest::TestDatabase db;
    Connection conn;
    Query requests;
    omgrid::GridTableView view;
};

// ---- leaving a filter cell ------------------------------------------------------

struct LeaveCase {
    const char *name;
    // A plain function pointer, so the lambdas given for it cannot capture. Whatever they act on
    // has to come in as the cell or the other widget.
    void (*leave)(QLineEdit *cell, QWidget *elsewhere);
    const char *focusAfter;  // object name of the widget holding the focus afterwards
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const LeaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class FilterCellTest : public GridViewTest, public ::testing::WithParamInterface<LeaveCase> {};

}  // namespace

// Runs once per way of leaving a cell. It fills two cells in turn, so the second round also shows
// that the filters are combined.
TEST_P(FilterCellTest, LeavingTheCellAppliesItsValueAndKeepsTheRow)
{
    view.setFilterRowVisible(true);
    QLineEdit *cell = filterCell("UnitName");
    ASSERT_NE(cell, nullptr);
    cell->setFocus();
    QTest::keyClicks(cell, QStringLiteral("plumb"));
    EXPECT_EQ(model().recordCount(), 4);  // typing alone filters nothing

    GetParam().leave(cell, view.viewport());
    // Carries out deletions still queued by deleteLater, so the searches below cannot find a cell
    // that is about to go. The old pointer may be dangling from here on, which is why the cell is
    // looked up again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(model().filterValue(columnOf("UnitName")), QStringLiteral("plumb"));
    // "plumb" matches "Plumbing", so the match ignores case and needs just a part of the value:
    // one of the four records stays.
    EXPECT_EQ(model().recordCount(), 1);
    ASSERT_NE(filterCell("UnitName"), nullptr);
    EXPECT_EQ(filterCell("UnitName")->text(), QStringLiteral("plumb"));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(GetParam().focusAfter));

    // a second value in another cell keeps the first
    QLineEdit *status = filterCell("Status");
    ASSERT_NE(status, nullptr);
    status->setFocus();
    QTest::keyClicks(status, QStringLiteral("drafts"));
    GetParam().leave(status, view.viewport());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The record with Plumbing is Completed and the Drafts record is the Chiller, so both
    // conditions together leave none. The filter cells must still be there with no rows to show.
    EXPECT_EQ(model().recordCount(), 0);
    EXPECT_EQ(filterCell("UnitName")->text(), QStringLiteral("plumb"));
}

// A grid closed while a cell holds a value not yet applied drops it: the cell
// losing its focus as the grid goes applies nothing, so the dataset keeps its
// row and nothing reaches the grid being destroyed.
TEST_F(GridViewTest, ClosingTheGridWithAFocusedCellAppliesNothing)
{
    // On the heap so that the test decides when it is destroyed, while the fixture's own view
    // still shows the same dataset.
    auto grid = std::make_unique<omgrid::GridTableView>();
    grid->setObjectName(QStringLiteral("View2"));
    grid->setDataSet(&requests);
    grid->gridModel()->addColumn(column("UnitName"));
    grid->setFilterRowVisible(true);
    grid->show();
    QApplication::setActiveWindow(grid.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    auto *cell = grid->findChild<QLineEdit *>(QStringLiteral("FilterRowEdit_View1UnitName"));
    ASSERT_NE(cell, nullptr);
    // Record 2 is the Chiller, which "plumb" would filter out. Were the value applied on closing,
    // the dataset could not stay on this record.
    requests.setRecNo(2);
    cell->setFocus();
    QTest::keyClicks(cell, QStringLiteral("plumb"));
    // Without the focus in the cell, destroying the grid would cause no loss of focus and the test
    // would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), cell);

    grid.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(requests.recNo(), 2);
}

// Tab moves on to the cell of the next column, Status, and Return stays in the same cell. Focus
// given to the viewport lands on the view itself, because a scroll area is the focus proxy of its
// viewport; hence "View1".
INSTANTIATE_TEST_SUITE_P(
    Leaving, FilterCellTest,
    ::testing::Values(LeaveCase{"Tab", [](QLineEdit *cell, QWidget *) { QTest::keyClick(cell, Qt::Key_Tab); },
                                "FilterRowEdit_View1Status"},
                      LeaveCase{"Return", [](QLineEdit *cell, QWidget *) { QTest::keyClick(cell, Qt::Key_Return); },
                                "FilterRowEdit_View1UnitName"},
                      LeaveCase{"ClickElsewhere",
                                [](QLineEdit *, QWidget *elsewhere) { elsewhere->setFocus(Qt::MouseFocusReason); },
                                "View1"}),
    omtest::RowName());

// ---- grouped rows ---------------------------------------------------------------

TEST_F(GridViewTest, GroupedRowsKeepTheRecordHeightAndTheFirstColumnsWidth)
{
    // Measured before grouping, because grouping rebuilds the rows and this index must not be used
    // afterwards.
    const QModelIndex flatRecord = model().index(0, 0);
    const int recordHeight = view.visualRect(flatRecord).height();
    // A record has to be high enough for both the picture and the check box, whichever the style
    // makes larger.
    EXPECT_GE(recordHeight, view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view));
    EXPECT_GE(recordHeight, view.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &view));
    EXPECT_EQ(view.visualRect(flatRecord).width(), kReplyWidth);

    const QModelIndex group = groupBySite();
    ASSERT_TRUE(model().isGroupRow(group));
    // Once grouped, records are children of their group row, so the group has to be passed as the
    // parent.
    const QModelIndex record = model().index(0, 0, group);
    EXPECT_GE(view.visualRect(group).height(), recordHeight);
    EXPECT_GE(view.visualRect(record).height(), recordHeight);
    EXPECT_GE(view.visualRect(record.siblingAtColumn(columnOf("MgmtOfChange"))).height(), recordHeight);
    // the indent of the records comes on top of the picture column's own width
    EXPECT_EQ(view.visualRect(record).width(), kReplyWidth);
    EXPECT_FALSE(record.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(model().column(0).width, kReplyWidth);  // the layout keeps the column's own width

    // a width the user gives the column is its own, without the indent
    view.header()->resizeSection(0, view.header()->sectionSize(0) + 10);
    // The section is 40 plus the indent before the drag and 10 wider after it. The model must take
    // the indent off again and store 50.
    EXPECT_EQ(model().column(0).width, kReplyWidth + 10);

    // A group index of -1 takes the column out of the grouping. With no indent left, the section
    // equals the stored 50.
    model().setGroupIndex(columnOf("Site"), -1);
    EXPECT_EQ(view.header()->sectionSize(0), kReplyWidth + 10);
}

namespace {

struct GroupCaptionCase {
    const char *name;
    bool scrolledRight;
    bool firstColumnHidden;
};
void PrintTo(const GroupCaptionCase &c, std::ostream *os)
{
    *os << c.name;
}

class GroupCaptionTest : public GridViewTest, public ::testing::WithParamInterface<GroupCaptionCase> {};

}  // namespace

TEST_P(GroupCaptionTest, GroupRowsShowTheirCaption)
{
    const QModelIndex group = groupBySite();
    if (GetParam().firstColumnHidden)
        model().setColumnVisible(0, false);
    if (GetParam().scrolledRight)
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    // 190 is the picture column plus the first text column, so beyond it both are off screen and a
    // caption drawn in their cells would not be seen. Cases that do not scroll pass at once.
    ASSERT_TRUE(!GetParam().scrolledRight || view.horizontalScrollBar()->value() > kReplyWidth + 150);
    QApplication::processEvents();

    const QImage shot = view.viewport()->grab().toImage();
    // Taken from the Status column because a hidden first column has an empty rectangle. The top
    // and bottom are what the scan uses; it runs over the full width of the picture.
    const QRect row = view.visualRect(group.siblingAtColumn(columnOf("Status")));  // its band across the view
    ASSERT_GT(row.height(), 0);
    const QColor text = view.palette().color(QPalette::Text);
    int inked = 0;
    // Counts pixels whose grey value is within 64 of the text colour's. With black text on white,
    // greys 0 to 63 count and the background at 255 does not, while the softer edges of letters
    // are partly included.
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            inked += qAbs(qGray(shot.pixel(x, y)) - qGray(text.rgb())) < 64;
    EXPECT_GT(inked, 20);  // the caption's letters are on screen
}

INSTANTIATE_TEST_SUITE_P(Views, GroupCaptionTest,
                         ::testing::Values(GroupCaptionCase{"ScrolledRight", true, false},
                                           GroupCaptionCase{"FirstColumnHidden", false, true},
                                           GroupCaptionCase{"FirstColumnHiddenAndScrolledRight", true, true}),
                         omtest::RowName());

// ---- the filter box and the header ------------------------------------------------

namespace {

// The view's width: narrow enough for a horizontal scroll bar, or not.
struct WidthRow {
    const char *name;
    int width;
};

class FilterBoxTest : public GridViewTest, public ::testing::WithParamInterface<WidthRow> {};

}  // namespace

TEST_P(FilterBoxTest, FilterBoxLiesBetweenTheRowsAndTheScrollBar)
{
    // The columns need 790 in all: a width of 300 forces the scroll bar, 1200 leaves room to
    // spare.
    view.resize(GetParam().width, 300);
    view.setFilterBoxMode(omgrid::FilterBoxMode::Always);
    QApplication::processEvents();
    auto *box = view.findChild<QWidget *>(QStringLiteral("FilterBox"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    const QRect boxRect = box->geometry();
    EXPECT_TRUE(view.rect().contains(boxRect));
    // QRect::bottom() is the last row inside the rectangle, so a box directly below the viewport
    // passes: with a bottom of 199 it may start at 200.
    EXPECT_GT(boxRect.top(), view.viewport()->geometry().bottom());
    QScrollBar *bar = view.horizontalScrollBar();
    if (bar->isVisible()) {
        // The bar sits in a container of its own inside the scroll area, so its position is mapped
        // to the view before it is compared with the box.
        const QRect barRect(bar->mapTo(&view, QPoint(0, 0)), bar->size());
        EXPECT_FALSE(boxRect.intersects(barRect));
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, FilterBoxTest,
                         ::testing::Values(WidthRow{"WithScrollBar", 300}, WidthRow{"WithoutScrollBar", 1200}),
                         omtest::RowName());

TEST_F(GridViewTest, HeaderArrowShowsTheFirstSortColumn)
{
    QHeaderView *header = view.header();
    const auto click = [&](const char *field) {
        const int c = columnOf(field);
        // Clicks 5 pixels inside the section's left edge, in viewport coordinates. Requester
        // starts at 40, so the click lands at 45.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(c) + 5, 5));
    };
    struct Step {
        const char *name;
        std::function<void()> act;
        const char *field;
        Qt::SortOrder order;
    };
    // Each step builds on the sorting left by the one before, so their order matters: the second
    // click reverses the first, and Site is added behind Status, which keeps the arrow.
    const Step steps[] = {
        {"sorted by a click", [&] { click("Requester"); }, "Requester", Qt::AscendingOrder},
        {"clicked again", [&] { click("Requester"); }, "Requester", Qt::DescendingOrder},
        {"sorted from the menu", [&] { model().setSort(columnOf("Status"), Qt::DescendingOrder); }, "Status",
         Qt::DescendingOrder},
        {"a second sort column", [&] { model().setSort(columnOf("Site"), Qt::AscendingOrder, true); }, "Status",
         Qt::DescendingOrder},
        {"sorting cleared", [&] { model().clearSort(); }, nullptr, Qt::AscendingOrder},
    };
    for (const Step &s : steps) {
        s.act();
        EXPECT_TRUE(header->isSortIndicatorShown()) << s.name;
        // With no sorting left the section is -1, yet the indicator stays switched on. The order
        // is then not compared, as it belongs to no column.
        EXPECT_EQ(header->sortIndicatorSection(), s.field ? columnOf(s.field) : -1) << s.name;
        if (s.field) {
            EXPECT_EQ(header->sortIndicatorOrder(), s.order) << s.name;
        }
    }
}

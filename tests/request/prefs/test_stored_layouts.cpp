// Window rows and grid-view rows of a requester, restored and saved.
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omNamedRows.h"
#include "tests/support/request/omRequestFixture.h"

#include "request/prefs/GridLayoutText.h"
#include "request/prefs/StoredLayouts.h"

#include "common/forms/AppInfo.h"
#include "common/forms/WindowLayouts.h"

#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>

#include <stdexcept>

namespace omtest {
namespace {

// A window with a grid view (View1), a view left out of layouts (View2,
// tag 99) and a lookup box.
class LayoutWindow : public QWidget {
public:
    // Builds three grids over one query: two bare models shown through tree views, and one grid
    // widget that brings its own model. The query is only borrowed and must outlive the window.
    explicit LayoutWindow(omdata::Query *units)
    {
        setObjectName(QStringLiteral("frmLayout"));
        resize(400, 300);
        View1 = makeView(units, "View1");
        View2 = makeView(units, "View2");
        // The tag is a dynamic property, and 99 is the value that keeps a view out of saving and
        // restoring.
        View2->setProperty("Tag", 99);
        View3 = new omgrid::GridTableView(this);
        View3->setObjectName(QStringLiteral("View3"));
        View3->setDataSet(units);
        for (const char *field : {"Name", "Site"}) {
            omdata::GridColumn c;
            c.name = QStringLiteral("View3") + QLatin1String(field);
            c.fieldName = QLatin1String(field);
            View3->gridModel()->addColumn(c);
        }
        // Keeps Qt's default of 10 visible items, so a test can see whether restoring has tuned
        // the controls, which raises it to 16.
        box = new QComboBox(this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(View3);
        for (auto *view : {View1, View2}) {
            auto *tree = new QTreeView(this);
            tree->setModel(view);
            layout->addWidget(tree);
        }
        layout->addWidget(box);
    }

    // Lists the field names in the model's current column order, so a moved column shows up as a
    // changed list.
    QStringList columnOrder(const omdata::GridModel *view) const
    {
        QStringList names;
        for (const auto &c : view->columns())
            names << c.fieldName;
        return names;
    }

    // Plain pointers, as the window is the parent of all four and deletes them.
    omdata::GridModel *View1;
    omdata::GridModel *View2;
    omgrid::GridTableView *View3;
    QComboBox *box;

private:
    omdata::GridModel *makeView(omdata::Query *units, const char *name)
    {
        auto *view = new omdata::GridModel(units, this);
        view->setObjectName(QLatin1String(name));
        for (const char *field : {"Name", "Site"}) {
            omdata::GridColumn c;
            c.name = QLatin1String(name) + QLatin1String(field);
            c.fieldName = QLatin1String(field);
            view->addColumn(c);
        }
        return view;
    }
};

class FormLayoutTest : public DataModuleTest {
public:
    // GetUserDefinitions() comes last, once the employee is set, and fetches that employee's rows
    // for restoring and saving to work on. A test that adds rows afterwards has to call it again.
    void SetUp() override
    {
        DataModuleTest::SetUp();
        AppInfo.Employee = 1;
        units = std::make_unique<omdata::Query>(dm->ADO1);
        units->setSql(QStringLiteral("select Name, Site from Units"));
        units->open();
        dm->GetUserDefinitions(1);
    }
    void TearDown() override
    {
        // The query runs on the data module's connection, so it is released before the base class
        // tears down.
        units.reset();
        DataModuleTest::TearDown();
    }

    // Writes straight to the table, past the rows already fetched. Nothing added here is seen by a
    // restore until GetUserDefinitions() runs again.
    void addRow(const QString &form, const QString &name, const QString &definition, int employee = 1)
    {
        exec(QStringLiteral("insert into EmployeeDefs (Application, EmployeeRecord, Form, Name, Definition) "
                            "values ('OrvaneRequest', :p0, :p1, :p2, :p3)"),
             {employee, form, name, definition});
    }
    // Reads the table itself, not the fetched rows. The result is an invalid QVariant when there
    // is no such row, which is how the tests check that something was not stored or was removed.
    QVariant stored(const QString &name)
    {
        return scalar(QStringLiteral("select Definition from EmployeeDefs where Form='frmLayout' and Name=:p0"),
                      {name});
    }
    int rowCount() { return scalar(QStringLiteral("select count(*) from EmployeeDefs")).toInt(); }
    void restore(QWidget &w)
    {
        QString panels;
        RestoreFormLayout(&w, AppInfo, panels);
    }

    std::unique_ptr<omdata::Query> units;
};

TEST_F(FormLayoutTest, SavedLayoutsComeBackInTheNextWindow)
{
    {
        // The inner block destroys this window before the next one is built, so only the stored
        // rows can carry the layout over.
        LayoutWindow w(units.get());
        restore(w);
        EXPECT_EQ(w.size(), QSize(400, 300)) << "no rows: the designed size stays";
        EXPECT_EQ(w.box->maxVisibleItems(), 16) << "controls are tuned all the same";
        w.resize(520, 410);
        // The move turns Name, Site into Site, Name. Column 0 is then Site, so the width of 77
        // belongs to Site and must come back with it.
        w.View1->moveColumn(1, 0);
        w.View1->setColumnWidth(0, 77);
        // Moved on purpose: if tag 99 were ignored, the next window would show this view as Site,
        // Name too.
        w.View2->moveColumn(1, 0);
        w.View3->gridModel()->moveColumn(1, 0);
        SaveFormLayout(&w, AppInfo, QString());
    }
    EXPECT_TRUE(stored(QStringLiteral("Form")).toString().startsWith(QStringLiteral("Maximized=0\r\nTop=")));
    EXPECT_TRUE(stored(QStringLiteral("View1")).toString().startsWith(QStringLiteral("[GridLayout]")));
    EXPECT_FALSE(stored(QStringLiteral("View2")).isValid()) << "a view tagged 99 is never stored";

    dm->GetUserDefinitions(1);
    LayoutWindow again(units.get());
    restore(again);
    EXPECT_EQ(again.size(), QSize(520, 410));
    EXPECT_EQ(again.columnOrder(again.View1), QStringList({"Site", "Name"}));
    EXPECT_EQ(again.View1->column(0).width, 77);
    EXPECT_EQ(again.columnOrder(again.View2), QStringList({"Name", "Site"}));
    EXPECT_EQ(again.columnOrder(again.View3->gridModel()), QStringList({"Site", "Name"}));
}

// A dialog (here as the report side's windows are handed the store) keeps
// its size, and stores no search panels even where a row held some.
TEST_F(FormLayoutTest, DialogsKeepTheirSizeWithoutSearchPanels)
{
    // The row holds a search panel so that saving has something to drop: saveDialog() has to write
    // the row anew without it, not just change the size.
    addRow("frmLayout", "Form", "Maximized=0\r\nHeight=333\r\nWidth=444\r\nSearchPanels=Status\r\n");
    dm->GetUserDefinitions(1);
    WindowLayouts &layouts = StoredWindowLayouts();
    {
        LayoutWindow w(units.get());
        layouts.restoreDialog(&w, AppInfo);
        EXPECT_EQ(w.size(), QSize(444, 333));
        w.resize(500, 350);
        layouts.saveDialog(&w, AppInfo);
    }
    EXPECT_FALSE(stored(QStringLiteral("Form")).toString().contains(QStringLiteral("SearchPanels")));

    dm->GetUserDefinitions(1);
    LayoutWindow again(units.get());
    layouts.restoreDialog(&again, AppInfo);
    EXPECT_EQ(again.size(), QSize(500, 350));
}

TEST_F(FormLayoutTest, WindowRowRules)
{
    // Three windows with the same stored size but different outcomes: a resizable one takes it, a
    // fixed one ignores it, and Maximized=1 maximizes the third.
    addRow("frmLayout", "Form", "Maximized=0\r\nTop=500\r\nLeft=600\r\nHeight=333\r\nWidth=444\r\n");
    addRow("frmFixed", "Form", "Maximized=0\r\nTop=5\r\nLeft=6\r\nHeight=333\r\nWidth=444\r\n");
    addRow("frmBig", "Form", "Maximized=1\r\nTop=5\r\nLeft=6\r\nHeight=333\r\nWidth=444\r\n");
    dm->GetUserDefinitions(1);
    AppInfo.FormFont = QStringLiteral("Courier");
    AppInfo.FormFontSize = 13;

    LayoutWindow w(units.get());
    // Differs from the stored Left=600 and Top=500, so a restored position would be noticed.
    w.move(10, 20);
    restore(w);
    EXPECT_EQ(w.size(), QSize(444, 333));
    EXPECT_EQ(w.pos(), QPoint(10, 20)) << "the stored position is not applied";
    EXPECT_EQ(w.font().family(), QStringLiteral("Courier"));
    EXPECT_DOUBLE_EQ(w.font().pointSizeF(), QGuiApplication::font().pointSizeF() * 13 / 8)
        << "a preferred size of 8 is the desktop's standard size";

    QWidget fixed;
    fixed.setObjectName(QStringLiteral("frmFixed"));
    // Minimum and maximum size are now equal, which is what marks the window as one that cannot be
    // resized.
    fixed.setFixedSize(200, 100);
    restore(fixed);
    EXPECT_EQ(fixed.size(), QSize(200, 100)) << "a dialog-style window keeps its size";

    QWidget big;
    big.setObjectName(QStringLiteral("frmBig"));
    big.resize(200, 100);
    restore(big);
    EXPECT_TRUE(big.windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(FormLayoutTest, UnchangedLayoutIsNotWrittenAgain)
{
    LayoutWindow w(units.get());
    // No GetUserDefinitions() call stands between the two saves. The first save must therefore
    // bring the fetched rows up to date itself, or the second would find a difference and write
    // again.
    SaveFormLayout(&w, AppInfo, QString());
    const int rows = rowCount();
    // Changed behind the cached rows: a second save of the same layout must
    // not write, so the change stays.
    exec(QStringLiteral("update EmployeeDefs set Definition='untouched' where Name='View1'"));
    SaveFormLayout(&w, AppInfo, QString());
    EXPECT_EQ(rowCount(), rows);
    EXPECT_EQ(stored(QStringLiteral("View1")).toString(), QStringLiteral("untouched"));
}

TEST_F(FormLayoutTest, RowsThatCannotBeReadLeaveTheRestAlone)
{
    // Another program's grid format: the window is restored, the view keeps
    // its design, and saving leaves that row as it is.
    const QString foreign = QStringLiteral("[View1: StatusGridView]\r\nVersion=1\r\n");
    // Only the grid row is unreadable. The window row beside it is sound and must still be
    // applied.
    addRow("frmLayout", "Form", "Maximized=0\r\nHeight=333\r\nWidth=444\r\n");
    addRow("frmLayout", "View1", foreign);
    dm->GetUserDefinitions(1);
    {
        LayoutWindow w(units.get());
        restore(w);
        EXPECT_EQ(w.size(), QSize(444, 333));
        EXPECT_EQ(w.columnOrder(w.View1), QStringList({"Name", "Site"}));
        // Makes the view differ from its design, so there is a real change to save and the foreign
        // row stays only because saving refuses to replace it.
        w.View1->moveColumn(1, 0);
        SaveFormLayout(&w, AppInfo, QString());
    }
    EXPECT_EQ(stored(QStringLiteral("View1")).toString(), foreign);

    // A search-panel value holding "Width" is read as the width: the failure
    // ends the restoring before the grid views.
    exec(QStringLiteral("update EmployeeDefs set Definition=:p0 where Name='Form'"),
         {QStringLiteral("Maximized=0\r\nSearchPanels=Width of panel\r\n")});
    // This row is readable and would put Site first. The order Name, Site at the end therefore
    // shows that restoring stopped at the window row, and that the failure did not escape from
    // RestoreFormLayout().
    exec(QStringLiteral("update EmployeeDefs set Definition=:p0 where Name='View1'"),
         {QStringLiteral("[GridLayout]\r\n[Column0]\r\nField=Site\r\n")});
    dm->GetUserDefinitions(1);
    LayoutWindow w(units.get());
    restore(w);
    EXPECT_EQ(w.columnOrder(w.View1), QStringList({"Name", "Site"}));
}

TEST_F(FormLayoutTest, DuplicateRowsUseAndUpdateTheFirst)
{
    // Two rows with the same form and name. The sizes differ, so the restored 444 by 333 tells
    // which one was read.
    addRow("frmLayout", "Form", "Maximized=0\r\nHeight=333\r\nWidth=444\r\n");
    addRow("frmLayout", "Form", "Maximized=0\r\nHeight=222\r\nWidth=222\r\n");
    dm->GetUserDefinitions(1);
    LayoutWindow w(units.get());
    restore(w);
    EXPECT_EQ(w.size(), QSize(444, 333));
    // Saving under a duplicated name changes one row and adds none: one row holds the new text and
    // the total stays at two.
    SaveUserDefinition(QStringLiteral("frmLayout"), QStringLiteral("Form"), QStringLiteral("Maximized=1\r\n"));
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from EmployeeDefs where Definition='Maximized=1'||char(13)||char(10)"))
            .toInt(),
        1);
    EXPECT_EQ(rowCount(), 2);
}

TEST_F(FormLayoutTest, ClosedRowsMeanNothingIsRestored)
{
    dm->sqlUserDefs->close();
    LayoutWindow w(units.get());
    restore(w);
    // Still Qt's default of 10, not 16: with the rows closed even the tuning of the controls is
    // skipped.
    EXPECT_EQ(w.box->maxVisibleItems(), 10);
    EXPECT_FALSE(ResetGridLayout(&w, w.View1, false));
}

TEST_F(FormLayoutTest, ResetRemovesOnlyTheViewRowAfterYes)
{
    addRow("frmLayout", "Form", "Maximized=0\r\nHeight=333\r\nWidth=444\r\n");
    addRow("frmLayout", "View1", "[GridLayout]\r\n");
    dm->GetUserDefinitions(1);
    LayoutWindow w(units.get());
    // The window has to be visible first, since a reset closes it and isVisible() is how the test
    // sees that.
    w.show();
    // Every answer but Yes must leave the row, the window and the return value as if nothing had
    // been asked.
    for (omui::Button answer : {omui::Button::No, omui::Button::Cancel}) {
        messages.answers = {answer};
        EXPECT_FALSE(ResetGridLayout(&w, w.View1, true));
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_TRUE(stored(QStringLiteral("View1")).isValid());
    messages.answers = {omui::Button::Yes};
    EXPECT_TRUE(ResetGridLayout(&w, w.View1, true));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(messages.shown.last().text,
              QStringLiteral("Reset Grid Layout requires closing this form.\r\nDo you want to proceed?"));
    EXPECT_FALSE(stored(QStringLiteral("View1")).isValid());
    // The window's own row survives; the reset concerns the one grid only.
    EXPECT_TRUE(stored(QStringLiteral("Form")).isValid());
}

// One way of opening the file. A null cause means that the error text is not checked.
struct LayoutFileCase {
    const char *name;
    QIODevice::OpenMode mode;
    const char *cause;  // what the file says; a buffered file learns of a short write
                        // only as a failed flush, without the system's reason
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const LayoutFileCase &c, std::ostream *os)
{
    *os << c.name;
}

// The fixture is already a test class, so the parameter comes in through WithParamInterface and
// not TestWithParam.
class LayoutToFile : public FormLayoutTest, public testing::WithParamInterface<LayoutFileCase> {};

// A layout written to a file that fills up part-way is not reported as
// stored, whether the file buffers or not; with room it reads back whole.
TEST_P(LayoutToFile, FullDiskIsReportedAndRoomReadsBack)
{
    LayoutWindow w(units.get());
    // Gives the layout an order unlike the design, so that reading it back into a fresh window
    // proves something.
    w.View1->moveColumn(1, 0);
    QTemporaryDir dir;
    {
        QFile full(dir.filePath("full.layout"));
        ASSERT_TRUE(full.open(GetParam().mode));
        // Set after the file is open and lifted at the end of the block, so the second file can be
        // written in full. The opening "[GridLayout]" alone has 12 characters.
        omtest::FileSizeLimit limit(10);
        // A buffered write succeeds until the buffer is flushed, so the function has to flush
        // before it reports, or the buffered case would return true.
        EXPECT_FALSE(StoreLayoutToText(*w.View1, full));
        if (GetParam().cause) {
            EXPECT_EQ(full.errorString(), QString::fromUtf8(GetParam().cause));
        }
    }
    QFile room(dir.filePath("room.layout"));
    ASSERT_TRUE(room.open(GetParam().mode));
    EXPECT_TRUE(StoreLayoutToText(*w.View1, room));
    // The file must be closed before the same QFile can be opened again for reading.
    room.close();
    ASSERT_TRUE(room.open(QIODevice::ReadOnly));
    LayoutWindow other(units.get());
    EXPECT_TRUE(RestoreLayoutFromText(*other.View1, room));
    EXPECT_EQ(other.columnOrder(other.View1), QStringList({"Site", "Name"}));
}

INSTANTIATE_TEST_SUITE_P(Files, LayoutToFile,
                         testing::Values(LayoutFileCase{"Buffered", QIODevice::WriteOnly, nullptr},
                                         LayoutFileCase{"Unbuffered", QIODevice::WriteOnly | QIODevice::Unbuffered,
                                                        "File too large"}),
                         omtest::RowName());

TEST(ParseFormInfo, ReadsEachKeyWhereverItStands)
{
    // The text mixes all three line breaks, a negative number and a line without a key; none of
    // them may upset the fields that follow.
    TFormInfo info;
    ParseFormInfo(
        QStringLiteral("Maximized=1\r\nTop=-5\r\nLeft=6\nHeight=7\rWidth=8\r\nSearchPanels=a;b\r\nother line\r\n"),
        info);
    EXPECT_EQ(info.Maximized, 1);
    EXPECT_EQ(info.Top, -5);
    EXPECT_EQ(info.Left, 6);
    EXPECT_EQ(info.Height, 7);
    EXPECT_EQ(info.Width, 8);
    EXPECT_EQ(info.SearchPanels, QStringLiteral("a;b"));

    // "LeftSide" makes the line a Left line, and no integer.
    TFormInfo odd;
    EXPECT_THROW(ParseFormInfo(QStringLiteral("xTopx=3\r\nSearchPanels=LeftSide\r\nWidth=9\r\n"), odd),
                 std::invalid_argument);
    // Parsing works line by line and does not roll back: Top=3 was set before the failure and
    // stays, while the Width line after it is never reached.
    EXPECT_EQ(odd.Top, 3);
    EXPECT_EQ(odd.Width, 0);
}

}  // namespace
}  // namespace omtest

// The filter builder and the filter box, driven as a user drives them: rows
// added, edited, moved and removed, values refused with their condition
// named, the editors each column's values get, and the filter box's check
// box, Clear and Customize.
#include "tests/platform/grid/FilterRequests.h"
#include "tests/support/omNamedRows.h"
#include "tests/support/omRecordingMessages.h"

#include "platform/data/omGridFilter.h"
#include "platform/data/omGridModel.h"
#include "platform/grid/omFilterBuilder.h"
#include "platform/grid/omFilterDateBox.h"
#include "platform/grid/omGridView.h"
#include "platform/lookup/omLookupCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace omdata;
using omtest::cond;
using omtest::group;
using Op = omdata::FilterOperator;
using Group = omdata::FilterGroupOperator;

namespace {

// Drives the filter builder dialog and the filter box of a grid view by clicks, typed keys and
// list choices, then compares the model's filter tree, the rows left and the messages shown. The
// fixture binds the view to the request rows, and open() makes a dialog over the view's model.
// Helpers reach a dialog row by its path of child positions, the root group being the empty path:
// {1, 0} is the first child of the root's second child. Edits stay in the dialog until OK or Apply
// writes them to the model, where the filter row and the filter box pick them up. The
// parameterized suites run the same steps over tables of bad values and of column kinds.
class FilterBuilderTest : public ::testing::Test {
protected:
    // The columns are added after the dataset is bound and before the view is shown, so the tests
    // start with a laid-out grid. The object name View1 comes back in the names of the filter
    // row's editors, such as FilterRowEdit_View1Status.
    void SetUp() override
    {
        view.setObjectName(QStringLiteral("View1"));
        view.setDataSet(&rows.requests);
        rows.addColumns(model());
        view.resize(900, 300);
        view.show();
    }
    // The dialog was made with pointers to the view and its model, so it goes while both still
    // exist.
    void TearDown() override { builder.reset(); }

    GridModel &model() { return *view.gridModel(); }
    int columnOf(const char *field) { return model().findColumn(QLatin1String(field)); }
    QStringList units() { return omtest::FilterRequests::unitNames(model()); }

    // The builder, open and active, with new conditions on the given column.
    omgrid::FilterBuilderDialog &open(const char *defaultField = "Status")
    {
        // A second call replaces the dialog of the first, so references and row widgets taken from
        // the old one are dead by then.
        builder = std::make_unique<omgrid::FilterBuilderDialog>(&model(), &view);
        // Set before any condition is added: a new condition starts on this column, and tests that
        // name a column here rely on that instead of choosing it in the row.
        builder->setDefaultColumn(columnOf(defaultField));
        builder->show();
        QApplication::setActiveWindow(builder.get());
        // Focus is only reported for an active window, and several tests compare the focused
        // widget. This is an EXPECT since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(builder.get()));
        return *builder;
    }
    // Walks down from the root item by child positions and gives the widget laid over the item's
    // first column. Qt returns null for a child position out of range, and the loop then carries
    // the null to the end, so a wrong path yields null rather than a crash.
    QWidget *row(const QList<int> &path)
    {
        QTreeWidgetItem *item = builder->tree()->topLevelItem(0);
        for (int i : path)
            item = item ? item->child(i) : nullptr;
        return item ? builder->tree()->itemWidget(item, 0) : nullptr;
    }
    // Looks for a named widget inside one row only. Rows are item widgets side by side in the
    // tree's viewport, so a group's path does not reach the editors of its conditions. Null means
    // no such row, no such name or another type; tests use this to show that an editor is gone.
    template <typename T = QWidget>
    T *in(const QList<int> &path, const char *name)
    {
        QWidget *r = row(path);
        return r ? r->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // Clicks a dialog button by object name. A disabled button would swallow the click, so that is
    // reported as a failure here. The assertions leave this helper alone; the calling test runs on
    // after them.
    void click(const char *button)
    {
        auto *b = builder->findChild<QPushButton *>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void clickOk() { QTest::mouseClick(dialogButton(QDialogButtonBox::Ok), Qt::LeftButton); }
    QPushButton *dialogButton(QDialogButtonBox::StandardButton which)
    {
        return builder->findChild<QDialogButtonBox *>(QStringLiteral("ButtonBox"))->button(which);
    }
    // Selects an entry by its full text, case included. Setting the index sends no change signal
    // when the entry is already the current one, so choosing the present column or operator leaves
    // the row as it is.
    static void choose(QComboBox *box, const QString &text)
    {
        ASSERT_NE(box, nullptr);
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
    }
    // A condition row set up as a user does it: column, operator, values typed.
    void fill(const QList<int> &path, const QString &column, const QString &op, const QStringList &values)
    {
        // Column first, then operator, then values: the column decides which operators and which
        // editor the row has, and the operator decides how many values it takes. Another order
        // would type into editors that are then replaced.
        choose(in<QComboBox>(path, "Column"), column);
        choose(in<QComboBox>(path, "Operator"), op);
        for (int i = 0; i < values.size(); ++i) {
            // An operator that already shows enough editors gets no click; a list grows by one
            // editor for each further value. For {"7", "seven"}, Value0 is there from the start
            // and Value1 comes from the click if it is missing.
            if (i > 0 && !in(path, QStringLiteral("Value%1").arg(i).toLatin1()))
                QTest::mouseClick(in<QToolButton>(path, "btnAddValue"), Qt::LeftButton);
            // Looked up anew on each round, since adding a value may change the row. The bytes
            // made by toLatin1() last until the end of the full expression, which covers the call.
            auto *edit = in<QLineEdit>(path, QStringLiteral("Value%1").arg(i).toLatin1());
            ASSERT_NE(edit, nullptr) << i;
            edit->setFocus();
            edit->clear();
            // An empty string types nothing, so an empty entry in values stands for an editor left
            // blank.
            QTest::keyClicks(edit, values[i]);
        }
    }

    // Members are destroyed in reverse order, so the view goes before the rows whose dataset it
    // shows.
    omtest::FilterRequests rows;
    omgrid::GridTableView view;
    std::unique_ptr<omgrid::FilterBuilderDialog> builder;
    omtest::RecordingMessages messages;
};

}  // namespace

TEST_F(FilterBuilderTest, BuildsAGroupedFilterThatTheGridAndItsFilterRowShow)
{
    view.setFilterRowVisible(true);
    open("Status");
    click("btnAddCondition");
    // The new condition is already on Status, the default column, so only the operator and the
    // value remain to be set.
    choose(in<QComboBox>({0}, "Operator"), QStringLiteral("does not equal"));
    auto *status = in<QComboBox>({0}, "Value0");  // the column's list of values
    choose(status, QStringLiteral("Canceled"));

    click("btnAddGroup");  // beside the selected condition, with a condition of its own
    choose(in<QComboBox>({1}, "GroupOperator"), QStringLiteral("OR"));
    // The group sits at {1}, after the first condition, and its own condition at {1, 0}. That
    // inner condition is now the selected row, which is why the next added condition lands at {1,
    // 1} and not at the root.
    choose(in<QComboBox>({1, 0}, "Column"), QStringLiteral("Unit Name"));
    choose(in<QComboBox>({1, 0}, "Operator"), QStringLiteral("equals"));
    auto *unit = in<omlookup::LookupCombo>({1, 0}, "Value0");  // the lookup list of units
    ASSERT_NE(unit, nullptr);
    unit->showPopup();
    const int pump = unit->findText(QStringLiteral("Pump 2"));
    ASSERT_GE(pump, 0);
    // Picks the entry through the popup's own list and Return, as the keyboard would, so the path
    // from popup to edit text is tested too.
    unit->view()->setCurrentIndex(unit->view()->model()->index(pump, 0));
    QTest::keyClick(unit->view(), Qt::Key_Return);
    EXPECT_EQ(unit->currentText(), QStringLiteral("Pump 2"));

    click("btnAddCondition");  // after the selected condition, in its group
    // The blanks around 100 are typed on purpose: the filter must hold "100" without them.
    fill({1, 1}, QStringLiteral("Work Order"), QStringLiteral("is greater than"), {QStringLiteral(" 100 ")});
    clickOk();

    EXPECT_FALSE(builder->isVisible());
    EXPECT_EQ(builder->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(model().filter(),
              group(Group::And, {cond("Status", Op::NotEquals, {"Canceled"}),
                                 group(Group::Or, {cond("UnitName", Op::Equals, {"Pump 2"}),
                                                   cond("WorkOrder", Op::Greater, {"100"})})}));
    // Pump 2 passes by its name. Air handler has another name, so it can only pass through the
    // other branch of the OR, a work order above 100.
    EXPECT_EQ(units(), (QStringList{"Pump 2", "Air handler"}));
    // Carries out pending deleteLater() calls, which processing by an event loop would otherwise
    // do later. Without it findChild could return a filter row editor that is only waiting to be
    // deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *cell = view.findChild<QLineEdit *>(QStringLiteral("FilterRowEdit_View1Status"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(), QStringLiteral("Canceled"));
    // The cell shows the bare value; that the condition is "does not equal" is kept in the
    // column's filter row operator.
    EXPECT_EQ(model().filterRowOperator(columnOf("Status")), Op::NotEquals);
    auto *text = view.findChild<QLabel *>(QStringLiteral("FilterBoxText"));
    // The inner OR group is put in parentheses, columns appear by caption and not by field name,
    // and the number is quoted like a text.
    EXPECT_EQ(text->text(), QStringLiteral("[Status] <> 'Canceled' and ([Unit Name] = 'Pump 2' or [Work Order] > '100')"));
}

TEST_F(FilterBuilderTest, OpensOnTheGridsFilterAndMovesRemovesAndAppliesItsRows)
{
    const FilterNode before = group(Group::And, {cond("Status", Op::Equals, {"Submitted"}),
                                                 cond("Priority", Op::NotBlank), cond("WorkOrder", Op::Less, {"50"})});
    model().setFilter(before);
    // Submitted leaves Boiler and Air handler, and a work order below 50 drops Air handler, which
    // leaves Boiler alone.
    ASSERT_EQ(units(), QStringList{"Boiler"});
    open();
    EXPECT_EQ(in<QLineEdit>({2}, "Value0")->text(), QStringLiteral("50"));

    // a click into a row's value selects the row
    QTest::mouseClick(in({2}, "Value0"), Qt::LeftButton);
    EXPECT_FALSE(dialogButton(QDialogButtonBox::Ok)->hasFocus());
    // The clicked row moves from position 2 to 0 in two steps and stays selected between them. The
    // order is then Work Order, Status, Priority.
    click("btnMoveUp");
    click("btnMoveUp");
    auto *up = builder->findChild<QPushButton *>(QStringLiteral("btnMoveUp"));
    EXPECT_FALSE(up->isEnabled());  // first in its group
    auto *down = builder->findChild<QPushButton *>(QStringLiteral("btnMoveDown"));
    in({2}, "Column")->setFocus();  // tabbing into a row selects it too
    EXPECT_FALSE(down->isEnabled());  // last in its group
    click("btnRemove");  // the Priority condition, now last
    // editedFilter() reads the tree as it stands in the dialog without touching the model, so
    // edits can be checked before they are applied.
    EXPECT_EQ(builder->editedFilter(),
              group(Group::And, {cond("WorkOrder", Op::Less, {"50"}), cond("Status", Op::Equals, {"Submitted"})}));
    EXPECT_EQ(model().filter(), before);  // nothing applied yet

    // Removing the last row moved the selection to the row before it, so a second click takes out
    // Status and leaves Work Order.
    click("btnRemove");  // the Status condition, the one left selected
    QTest::mouseClick(dialogButton(QDialogButtonBox::Apply), Qt::LeftButton);
    EXPECT_TRUE(builder->isVisible());
    EXPECT_EQ(model().filter(), group(Group::And, {cond("WorkOrder", Op::Less, {"50"})}));
    EXPECT_EQ(units(), (QStringList{"Boiler", "Pump 2", "Boiler room fan"}));

    // what Cancel leaves is what was applied
    click("btnRemove");
    QTest::mouseClick(dialogButton(QDialogButtonBox::Cancel), Qt::LeftButton);
    // The dialog's tree has lost its last condition by now, but the model keeps the filter of the
    // Apply click: Cancel drops later edits and does not undo applied ones.
    EXPECT_EQ(builder->result(), QDialog::Rejected);
    EXPECT_EQ(model().filter(), group(Group::And, {cond("WorkOrder", Op::Less, {"50"})}));
}

// ---- bad values ---------------------------------------------------------------------

namespace {

// One refused condition: the values typed for a column and operator, the position of the value at
// fault, and the full message expected. The values are typed as they stand, blanks included.
struct BadValueCase {
    const char *name;
    const char *column;
    const char *op;
    QStringList values;
    int badValue;  // the editor given the focus
    const char *message;
};
// GoogleTest finds this by the argument's type and prints the case's name on a failure instead of
// a dump of its bytes.
void PrintTo(const BadValueCase &c, std::ostream *os)
{
    *os << c.name;
}

class BadValueTest : public FilterBuilderTest, public ::testing::WithParamInterface<BadValueCase> {};

// Each row fails for a different reason. 02/30/2025 has the form of a date but names no day, and
// "12x" begins like a number but is none. In the two-value rows the first value is good, so
// badValue 1 shows that the search goes on past it. Blank values differ by operator: a single
// value is quoted as typed, '  ', while a list leaves its blanks out and is named as ().
const BadValueCase kBadValues[] = {
    {"DateThatIsNoDate", "Date Requested", "equals", {"02/30/2025"}, 0,
     "The filter is not applied: in the condition [Date Requested] = '02/30/2025', \"02/30/2025\" is not a date."},
    {"SecondNumberOfABetween", "Work Order", "is between", {"5", "12x"}, 1,
     "The filter is not applied: in the condition [Work Order] is between '5' and '12x', \"12x\" is not a number."},
    {"NumberInAList", "Work Order", "is in list", {"7", "seven"}, 1,
     "The filter is not applied: in the condition [Work Order] is in list ('7', 'seven'), \"seven\" is not a "
     "number."},
    {"EmptyValue", "Priority", "begins with", {"  "}, 0,
     "The filter is not applied: the condition [Priority] begins with '  ' has no value."},
    {"EmptyList", "Priority", "is in list", {"", " "}, 0,
     "The filter is not applied: the condition [Priority] is in list () has no value."},
};

}  // namespace

TEST_P(BadValueTest, IsRefusedNamingItsConditionAndNothingIsApplied)
{
    const BadValueCase &c = GetParam();
    const FilterNode before = group(Group::And, {cond("Status", Op::Equals, {"Submitted"})});
    model().setFilter(before);
    open();
    // The filter set above fills row {0}, so the new condition is {1}, the path used below.
    click("btnAddCondition");
    fill({1}, QLatin1String(c.column), QLatin1String(c.op), c.values);
    clickOk();

    EXPECT_TRUE(builder->isVisible());
    EXPECT_EQ(messages.texts(), QStringList{QLatin1String(c.message)});
    // Stops the test before first() is called on an empty list.
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown.first().icon, omui::Icon::Error);
    EXPECT_EQ(model().filter(), before);
    // The rows are those of the old filter, Submitted, so the refused condition has not reached
    // the grid even in part.
    EXPECT_EQ(units(), (QStringList{"Boiler", "Air handler"}));
    QWidget *bad = in({1}, QStringLiteral("Value%1").arg(c.badValue).toLatin1());
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), bad);
    // Besides the focus on the faulty editor, its row is selected, so the row buttons act on the
    // condition that the message names.
    EXPECT_TRUE(builder->tree()->topLevelItem(0)->child(1)->isSelected());
}

INSTANTIATE_TEST_SUITE_P(Values, BadValueTest, ::testing::ValuesIn(kBadValues), omtest::RowName());

TEST_F(FilterBuilderTest, DatesAndNumbersAreKeptInOneForm)
{
    open("DateRequested");
    click("btnAddCondition");
    // Two spellings of dates go in, 3/1/2025 and 2025-03-06, and both come out as MM/dd/yyyy:
    // 03/01/2025 and 03/06/2025.
    fill({0}, QStringLiteral("Date Requested"), QStringLiteral("is between"),
         {QStringLiteral("3/1/2025"), QStringLiteral("2025-03-06")});
    click("btnAddCondition");
    // The second list editor is added and left blank. Blanks are dropped as long as a value
    // remains, so the list becomes just "12"; only a list of nothing but blanks is refused.
    fill({1}, QStringLiteral("Work Order"), QStringLiteral("is in list"), {QStringLiteral("12"), QString()});
    clickOk();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(model().filter(), group(Group::And, {cond("DateRequested", Op::Between, {"03/01/2025", "03/06/2025"}),
                                                   cond("WorkOrder", Op::InList, {"12"})}));
    EXPECT_EQ(units(), QStringList{"Boiler"});
}

// ---- the editors of values ----------------------------------------------------------

namespace {

// What a column must offer in a condition row: the class of its value editor and its operators in
// list order.
struct EditorCase {
    const char *name;
    const char *column;
    const char *editorClass;
    QStringList operators;  // those the column offers
};
void PrintTo(const EditorCase &c, std::ostream *os)
{
    *os << c.name;
}

class EditorTest : public FilterBuilderTest, public ::testing::WithParamInterface<EditorCase> {};

// The three operator lists are joined in the order in which the operator box must show them, since
// the test compares whole lists and not sets.
const QStringList kOrdered = {"equals",
                              "does not equal",
                              "is less than",
                              "is less than or equal to",
                              "is greater than",
                              "is greater than or equal to",
                              "is between",
                              "is not between"};
const QStringList kBlankAndList = {"is blank", "is not blank", "is in list", "is not in list"};
const QStringList kTexts = {"contains", "does not contain", "begins with", "ends with"};

// Must stand below the operator lists: objects with constructors are initialized in the order of
// their definitions within a source file. Text operators belong to the lookup and value list
// columns but not to dates and numbers. The check box column has no blank or list operators, and
// the picture column has no ordering ones.
const EditorCase kEditors[] = {
    {"DateBox", "Date Requested", "omgrid::FilterDateBox", kOrdered + kBlankAndList},
    {"NumberText", "Work Order", "QLineEdit", kOrdered + kBlankAndList},
    {"LookupList", "Unit Name", "omlookup::LookupCombo", kOrdered + kTexts + kBlankAndList},
    {"ValueList", "Status", "QComboBox", kOrdered + kTexts + kBlankAndList},
    {"CheckBox", "Mgmt Of Chg", "QCheckBox", {"equals", "does not equal"}},
    {"Pictures", "Reply", "QComboBox", QStringList{"equals", "does not equal"} + kBlankAndList},
};

}  // namespace

TEST_P(EditorTest, ColumnGivesItsOperatorsAndEditor)
{
    const EditorCase &c = GetParam();
    open();
    click("btnAddCondition");
    choose(in<QComboBox>({0}, "Column"), QLatin1String(c.column));
    QStringList operators;
    auto *op = in<QComboBox>({0}, "Operator");
    for (int i = 0; i < op->count(); ++i)
        operators << op->itemText(i);
    EXPECT_EQ(operators, c.operators);
    QWidget *editor = in({0}, "Value0");
    ASSERT_NE(editor, nullptr);
    // className() gives the object's own class, not a base, so a subclass of QLineEdit or
    // QComboBox with its own meta-object does not pass for the plain one.
    EXPECT_STREQ(editor->metaObject()->className(), c.editorClass);
}

INSTANTIATE_TEST_SUITE_P(Columns, EditorTest, ::testing::ValuesIn(kEditors), omtest::RowName());

TEST_F(FilterBuilderTest, EditorsGiveTheValuesTheyShow)
{
    open("DateRequested");
    // a date picked in the calendar
    click("btnAddCondition");
    auto *date = in<omgrid::FilterDateBox>({0}, "Value0");
    ASSERT_NE(date, nullptr);
    date->showCalendar();
    date->calendar()->setSelectedDate(QDate(2025, 3, 7));
    // Return goes to the table inside the calendar widget, which accepts the selected day as a
    // user's key press would.
    QTest::keyClick(date->calendar()->findChild<QAbstractItemView *>(), Qt::Key_Return);
    EXPECT_EQ(date->text(), QStringLiteral("03/07/2025"));
    // the check box ticked at first, and its pictures for a picture column
    click("btnAddCondition");
    choose(in<QComboBox>({1}, "Column"), QStringLiteral("Mgmt Of Chg"));
    auto *box = in<QCheckBox>({1}, "Value0");
    EXPECT_TRUE(box->isChecked());
    // Clicks near the left edge, on the box itself. A click in the middle, the default, can miss
    // when the widget is wider than its box and label. The box starts ticked, so this unticks it
    // and the condition gets "N".
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    click("btnAddCondition");
    choose(in<QComboBox>({2}, "Column"), QStringLiteral("Reply"));
    auto *reply = in<QComboBox>({2}, "Value0");
    EXPECT_EQ(reply->count(), 2);
    // The entry's text is the stored value and its icon is the column's picture for it.
    EXPECT_FALSE(reply->itemIcon(reply->findText(QStringLiteral("1"))).isNull());
    choose(reply, QStringLiteral("1"));
    // the lookup list shows its fields
    click("btnAddCondition");
    choose(in<QComboBox>({3}, "Column"), QStringLiteral("Unit Name"));
    auto *unit = in<omlookup::LookupCombo>({3}, "Value0");
    unit->showPopup();
    EXPECT_EQ(unit->model()->rowCount(), 2);
    EXPECT_EQ(unit->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Site"));
    unit->hidePopup();
    QTest::keyClicks(unit->lineEdit(), QStringLiteral("Boil"));
    // The text typed under "equals" must survive the change of operator, since both take one
    // value: the filter below holds "Boil".
    choose(in<QComboBox>({3}, "Operator"), QStringLiteral("begins with"));
    clickOk();
    EXPECT_EQ(model().filter(),
              group(Group::And, {cond("DateRequested", Op::Equals, {"03/07/2025"}),
                                 cond("MgmtOfChange", Op::Equals, {"N"}), cond("ReviewerChanged", Op::Equals, {"1"}),
                                 cond("UnitName", Op::BeginsWith, {"Boil"})}));
    // No row meets the four conditions together. The test is about the values the editors give,
    // and the empty result follows from them.
    EXPECT_EQ(units(), QStringList{});
}

TEST_F(FilterBuilderTest, ListsTakeAndGiveBackValues)
{
    open("WorkOrder");
    click("btnAddCondition");
    choose(in<QComboBox>({0}, "Operator"), QStringLiteral("is not in list"));
    QTest::keyClicks(in<QLineEdit>({0}, "Value0"), QStringLiteral("7"));
    // A list keeps at least one editor, so removing is off while there is only one.
    EXPECT_FALSE(in({0}, "btnRemoveValue")->isEnabled());
    QTest::mouseClick(in<QToolButton>({0}, "btnAddValue"), Qt::LeftButton);
    QTest::keyClicks(in<QLineEdit>({0}, "Value1"), QStringLiteral("12"));
    QTest::mouseClick(in<QToolButton>({0}, "btnAddValue"), Qt::LeftButton);
    QTest::keyClicks(in<QLineEdit>({0}, "Value2"), QStringLiteral("120"));
    // Removes the last editor, so 120 goes and the list is 7 and 12.
    QTest::mouseClick(in<QToolButton>({0}, "btnRemoveValue"), Qt::LeftButton);
    EXPECT_EQ(in({0}, "Value2"), nullptr);
    // an operator of one value keeps the first
    QTest::mouseClick(dialogButton(QDialogButtonBox::Apply), Qt::LeftButton);
    // Of the five rows, Pump 2 with work order 7 and Boiler with 12 are left out.
    EXPECT_EQ(units(), (QStringList{"chiller", "Air handler", "Boiler room fan"}));
    choose(in<QComboBox>({0}, "Operator"), QStringLiteral("is greater than"));
    EXPECT_EQ(in<QLineEdit>({0}, "Value0")->text(), QStringLiteral("7"));
    // The surplus editor goes with the list operator; 12 is not kept in a hidden editor.
    EXPECT_EQ(in({0}, "Value1"), nullptr);
}

// ---- the filter box -----------------------------------------------------------------

TEST_F(FilterBuilderTest, FilterBoxSwitchesClearsAndOpensTheBuilder)
{
    auto *box = view.findChild<QWidget *>(QStringLiteral("FilterBox"));
    auto *active = view.findChild<QCheckBox *>(QStringLiteral("FilterBoxActive"));
    auto *text = view.findChild<QLabel *>(QStringLiteral("FilterBoxText"));
    ASSERT_TRUE(box && active && text);
    EXPECT_FALSE(box->isVisible());  // shown while there is a filter
    view.setFilterRowVisible(true);
    model().setFilter(group(Group::Or, {cond("Status", Op::Equals, {"Drafts"}), cond("WorkOrder", Op::Equals, {"7"})}));
    // Showing the box is left to event processing, so its visibility is checked only after the
    // events have run.
    QApplication::processEvents();
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(text->text(), QStringLiteral("[Status] = 'Drafts' or [Work Order] = '7'"));
    EXPECT_TRUE(active->isChecked());

    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(4, active->height() / 2));
    EXPECT_FALSE(model().filterActive());
    // Unticking keeps the filter and its text but stops applying it: all five records return and
    // the text is only greyed.
    EXPECT_EQ(model().recordCount(), 5);
    EXPECT_FALSE(text->isEnabled());
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(4, active->height() / 2));
    EXPECT_EQ(units(), (QStringList{"chiller", "Pump 2"}));

    // Customize opens the builder on the same filter, which it changes
    bool opened = false;
    // Queued before the click because the dialog is modal and the click does not return until it
    // closes; the timer fires in the dialog's own event loop. The captured locals are still alive
    // then. Should no builder be open, opened stays false and the check after the click fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<omgrid::FilterBuilderDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        EXPECT_EQ(dialog->editedFilter(), model().filter());
        // Child 0 is the Status condition. Without it only the work order 7 is left, which is Pump
        // 2.
        dialog->tree()->setCurrentItem(dialog->tree()->topLevelItem(0)->child(0));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnRemove")), Qt::LeftButton);
        dialog->accept();
    });
    QTest::mouseClick(view.findChild<QToolButton *>(QStringLiteral("FilterBoxCustomize")), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(units(), QStringList{"Pump 2"});

    // a cell's value joins the filter; Clear empties filter and cells
    auto *cell = view.findChild<QLineEdit *>(QStringLiteral("FilterRowEdit_View1UnitName"));
    cell->setFocus();
    QTest::keyClicks(cell, QStringLiteral("pump"));
    QTest::keyClick(cell, Qt::Key_Return);
    // The filter was an OR group, but with one condition left the cell's condition joins it with
    // "and", so a filter cell narrows the rows. The cell's operator for this text column is
    // "contains".
    EXPECT_EQ(text->text(), QStringLiteral("[Work Order] = '7' and [Unit Name] contains 'pump'"));
    QTest::mouseClick(view.findChild<QToolButton *>(QStringLiteral("FilterBoxClear")), Qt::LeftButton);
    EXPECT_FALSE(model().hasFilter());
    EXPECT_EQ(model().recordCount(), 5);
    // Clearing from the box must reach the filter row too; otherwise the cell would show a
    // condition that no longer applies.
    EXPECT_TRUE(cell->text().isEmpty());
    QApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
}

TEST_F(FilterBuilderTest, FilterCellNamesConditionsItCannotShow)
{
    view.setFilterRowVisible(true);
    model().setFilter(group(Group::And, {cond("WorkOrder", Op::Between, {"1", "12"})}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *cell = view.findChild<QLineEdit *>(QStringLiteral("FilterRowEdit_View1WorkOrder"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->text().isEmpty());
    // A cell has room for one value, so a condition with two leaves its text empty and is spelled
    // out as the placeholder. The user still sees that the column is filtered, and the words
    // cannot be taken for a typed value.
    EXPECT_EQ(cell->placeholderText(), QStringLiteral("is between '1' and '12'"));
}

TEST_F(FilterBuilderTest, FilterBoxOnTopLiesAboveTheHeaders)
{
    // No filter is set here; the mode alone makes the box visible.
    view.setFilterBoxMode(omgrid::FilterBoxMode::Always);
    view.setFilterBoxPosition(omgrid::FilterBoxPosition::Top);
    QApplication::processEvents();
    auto *box = view.findChild<QWidget *>(QStringLiteral("FilterBox"));
    ASSERT_TRUE(box->isVisible());
    EXPECT_GE(box->geometry().top(), 0);
    // QRect::bottom() is the last row inside the box, top + height - 1: a box 24 high at 0 ends at
    // 23, and headers starting at 24 just touch it.
    EXPECT_LE(box->geometry().bottom(), view.header()->geometry().top());
}

// The grid's filter on the rows of a real SQLite file: each operator by the
// column's kind, groups, the filter switched off, and the filter row showing
// and editing the same tree.
#include "tests/platform/grid/FilterRequests.h"
#include "tests/support/omNamedRows.h"

#include "platform/data/omGridFilter.h"
#include "platform/data/omGridModel.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <ostream>

using namespace omdata;
using omtest::cond;
using omtest::group;
using Op = omdata::FilterOperator;
using Group = omdata::FilterGroupOperator;

namespace {

// Applies filter trees to a grid model over five stored requests and checks which rows remain, in
// order. Each test builds a tree with cond and group, hands it to the model and reads back unit
// names, the record count, the filter text or the tree itself. The parameterized suite runs one
// tree per table row, and the single tests cover case, switching off, the filter row, reopening
// and stored layouts. The filter row has no state of its own to compare: its edits are checked in
// the tree that model.filter() returns.
class GridFilterTest : public ::testing::Test {
protected:
    void SetUp() override { rows.addColumns(model); }
    int columnOf(const char *field) { return model.findColumn(QLatin1String(field)); }

    // The model is built on the query inside rows, so rows has to be declared first; it is then
    // also destroyed last.
    omtest::FilterRequests rows;
    GridModel model{&rows.requests};
};

struct MatchCase {
    const char *name;
    // May be a single condition or a whole group; the test wraps a single condition before use.
    FilterNode filter;
    QStringList units;
};
// GoogleTest finds this overload by argument lookup, so it has to stay in MatchCase's namespace.
// Failures then show the case's name instead of the raw bytes of the struct.
void PrintTo(const MatchCase &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface adds GetParam to the ordinary fixture, so the table cases run on the same
// rows and columns as the TEST_F tests.
class FilterMatchTest : public GridFilterTest, public ::testing::WithParamInterface<MatchCase> {};

// Expected units stand in the model's row order, since whole lists are compared. The rows imply
// each other's data: chiller has no work order, as Less, Greater and Between all leave it out, yet
// NotBetween keeps it. In NestedGroups, Submitted leaves Boiler and Air handler; neither name
// contains "fan", and of work orders 12 and 120 only the latter reaches 100. Empty groups are
// skipped, not evaluated: an empty And taken as true would make the NotOr around it hide every
// row.
const MatchCase kMatchCases[] = {
    {"TextEqualsIgnoresCase", cond("Status", Op::Equals, {"submitted"}), {"Boiler", "Air handler"}},
    {"NotEqualsTakesBlanksAndNulls", cond("Priority", Op::NotEquals, {"high"}), {"chiller", "Pump 2", "Air handler"}},
    {"TextLessThan", cond("Status", Op::Less, {"D"}), {"Pump 2", "Boiler room fan"}},
    {"Contains", cond("UnitName", Op::Contains, {"BOILER"}), {"Boiler", "Boiler room fan"}},
    {"DoesNotContain", cond("UnitName", Op::NotContains, {"boiler"}), {"chiller", "Pump 2", "Air handler"}},
    {"BeginsWith", cond("UnitName", Op::BeginsWith, {"pump"}), {"Pump 2"}},
    {"EndsWith", cond("UnitName", Op::EndsWith, {"ER"}), {"Boiler", "chiller", "Air handler"}},
    {"IsBlankTakesNullAndEmpty", cond("Priority", Op::Blank), {"chiller", "Air handler"}},
    {"IsNotBlank", cond("Priority", Op::NotBlank), {"Boiler", "Pump 2", "Boiler room fan"}},
    {"TextInList", cond("Status", Op::InList, {"drafts", "Canceled"}), {"chiller", "Boiler room fan"}},
    {"TextNotInList", cond("Status", Op::NotInList, {"Submitted", "Drafts"}), {"Pump 2", "Boiler room fan"}},
    // numbers compare as numbers ("120" is less than "13" as text), nulls never
    {"NumberGreater", cond("WorkOrder", Op::Greater, {"13"}), {"Air handler"}},
    {"NumberLessLeavesNullsOut", cond("WorkOrder", Op::Less, {"12"}), {"Pump 2"}},
    {"NumberBetweenReversedBounds", cond("WorkOrder", Op::Between, {"13", "7"}), {"Boiler", "Pump 2", "Boiler room fan"}},
    {"NumberNotBetween", cond("WorkOrder", Op::NotBetween, {"7", "12"}), {"chiller", "Air handler", "Boiler room fan"}},
    {"NumberInList", cond("WorkOrder", Op::InList, {"120", "12.0"}), {"Boiler", "Air handler"}},
    // dates compare by the day, whatever the time
    {"DateEqualsTheDay", cond("DateRequested", Op::Equals, {"03/05/2025"}), {"Boiler"}},
    {"DateBetweenTakesBothDays", cond("DateRequested", Op::Between, {"3/1/2025", "03/06/2025"}), {"Boiler", "chiller"}},
    {"DateBefore", cond("DateRequested", Op::Less, {"03/01/2025"}), {"Pump 2"}},
    {"DateOnOrAfter", cond("DateRequested", Op::GreaterOrEqual, {"03/07/2025"}), {"Boiler room fan"}},
    {"DateIsBlank", cond("DateRequested", Op::Blank), {"Air handler"}},
    {"DateInList", cond("DateRequested", Op::InList, {"02/28/2025", "03/07/2025"}), {"Pump 2", "Boiler room fan"}},
    // a null check box is not ticked
    {"CheckTicked", cond("MgmtOfChange", Op::Equals, {"Y"}), {"Boiler", "Air handler"}},
    {"CheckNotTicked", cond("MgmtOfChange", Op::NotEquals, {"Y"}), {"chiller", "Pump 2", "Boiler room fan"}},
    {"PictureValue", cond("ReviewerChanged", Op::Equals, {"1"}), {"Boiler", "Air handler"}},
    {"OrGroup",
     group(Group::Or, {cond("Status", Op::Equals, {"Drafts"}), cond("UnitName", Op::BeginsWith, {"pump"})}),
     {"chiller", "Pump 2"}},
    {"NotAndGroup",
     group(Group::NotAnd, {cond("Status", Op::Equals, {"Submitted"}), cond("MgmtOfChange", Op::Equals, {"Y"})}),
     {"chiller", "Pump 2", "Boiler room fan"}},
    {"NotOrGroup",
     group(Group::NotOr, {cond("Status", Op::Equals, {"Drafts"}), cond("WorkOrder", Op::Greater, {"12"})}),
     {"Boiler", "Pump 2"}},
    {"NestedGroups",
     group(Group::And, {cond("Status", Op::Equals, {"Submitted"}),
                        group(Group::Or, {cond("UnitName", Op::Contains, {"fan"}),
                                          cond("WorkOrder", Op::GreaterOrEqual, {"100"})})}),
     {"Air handler"}},
    {"EmptyGroupsFilterNothing", group(Group::NotOr, {group(Group::And, {})}),
     {"Boiler", "chiller", "Pump 2", "Air handler", "Boiler room fan"}},
    {"UnknownColumnsFilterNothing", cond("NoSuchField", Op::Equals, {"x"}),
     {"Boiler", "chiller", "Pump 2", "Air handler", "Boiler room fan"}},
};

}  // namespace

TEST_P(FilterMatchTest, KeepsTheRowsTheFilterDescribes)
{
    const FilterNode &filter = GetParam().filter;
    // The filter's root is given as a group throughout these tests, so a lone condition becomes
    // the only child of an And, which does not change its meaning.
    model.setFilter(filter.isGroup() ? filter : group(Group::And, {filter}));
    EXPECT_EQ(omtest::FilterRequests::unitNames(model), GetParam().units);
    // The count is asked for separately, so it has to agree with the rows actually listed.
    EXPECT_EQ(model.recordCount(), GetParam().units.size());
}

INSTANTIATE_TEST_SUITE_P(Operators, FilterMatchTest, ::testing::ValuesIn(kMatchCases), omtest::RowName());

TEST_F(GridFilterTest, ComparesCaseAsTheGridDoes)
{
    model.setFilter(group(Group::And, {cond("Status", Op::Equals, {"submitted"})}));
    EXPECT_EQ(model.recordCount(), 2);
    // The filter is not set again: changing the option alone has to re-evaluate the rows, and
    // "submitted" no longer equals the stored "Submitted".
    model.setFilterCaseInsensitive(false);
    EXPECT_EQ(model.recordCount(), 0);
}

TEST_F(GridFilterTest, FilterTextReadsTheWholeTree)
{
    EXPECT_EQ(model.filterText(), QString());
    // Covers each way a part is written: top conditions bare, an inner group in parentheses, a
    // negated one after "not" even with a single condition, and the empty group at the end leaving
    // no text or stray "and". Columns appear by caption, not by field name.
    model.setFilter(group(
        Group::And, {cond("UnitName", Op::Contains, {"boil"}),
                     group(Group::Or, {cond("Status", Op::Equals, {"Drafts"}), cond("Priority", Op::Blank)}),
                     group(Group::NotAnd, {cond("WorkOrder", Op::Between, {"1", "5"})}),
                     cond("Status", Op::InList, {"A", "B"}), group(Group::Or, {})}));
    EXPECT_EQ(model.filterText(), QStringLiteral("[Unit Name] contains 'boil' and ([Status] = 'Drafts' or [Priority] "
                                                 "is blank) and not ([Work Order] is between '1' and '5') and "
                                                 "[Status] is in list ('A', 'B')"));
}

TEST_F(GridFilterTest, SwitchedOffTheFilterIsKeptAndAChangeSwitchesItOn)
{
    const FilterNode filter = group(Group::And, {cond("Status", Op::Equals, {"Submitted"})});
    model.setFilter(filter);
    ASSERT_EQ(model.recordCount(), 2);
    model.setFilterActive(false);
    EXPECT_EQ(model.recordCount(), 5);
    EXPECT_EQ(model.filter(), filter);
    EXPECT_TRUE(model.hasFilter());
    // The new condition joins the kept one. Boiler and Boiler room fan have high priority, Boiler
    // and Air handler are Submitted, so only Boiler meets both; without the old filter two rows
    // would be listed.
    model.setFilterValue(columnOf("Priority"), QStringLiteral("high"));
    EXPECT_TRUE(model.filterActive());
    EXPECT_EQ(omtest::FilterRequests::unitNames(model), QStringList{"Boiler"});
}

// The filter row shows a column's top condition of one value, and a value
// typed into it replaces the column's top conditions, leaving the others.
TEST_F(GridFilterTest, FilterRowShowsAndEditsTheSameTree)
{
    const int unit = columnOf("UnitName"), status = columnOf("Status"), order = columnOf("WorkOrder");
    const FilterNode orGroup =
        group(Group::Or, {cond("Status", Op::Equals, {"Drafts"}), cond("Status", Op::Equals, {"Submitted"})});
    // "er" ends Boiler, chiller and Air handler, and all three pass the Or group. The work order
    // range then drops chiller, which has none.
    model.setFilter(group(Group::And, {cond("UnitName", Op::EndsWith, {"er"}), orGroup,
                                       cond("WorkOrder", Op::Between, {"1", "200"})}));
    EXPECT_EQ(omtest::FilterRequests::unitNames(model), (QStringList{"Boiler", "Air handler"}));
    EXPECT_EQ(model.filterValue(unit), QStringLiteral("er"));
    EXPECT_EQ(model.filterRowOperator(unit), Op::EndsWith);
    EXPECT_EQ(model.filterValue(status), QString());  // its conditions lie in a group
    EXPECT_EQ(model.filterRowHint(status), QString());
    // Two bounds do not fit a cell of one value, so the value stays empty and the hint describes
    // the condition instead.
    EXPECT_EQ(model.filterValue(order), QString());
    EXPECT_EQ(model.filterRowHint(order), QStringLiteral("is between '1' and '200'"));

    // leaving the empty cell of the between condition keeps it
    model.setFilterValue(order, QString());
    EXPECT_EQ(model.filter().children.size(), 3u);
    // the operator chosen in the cell goes to its condition
    model.setFilterOperator(unit, Op::BeginsWith);
    model.setFilterValue(unit, QStringLiteral("boil"));
    // The edited condition is taken out and added at the end, so the Or group moves from index 1
    // to 0 and this one lands at 2.
    EXPECT_EQ(model.filter().children[2], cond("UnitName", Op::BeginsWith, {"boil"}));
    EXPECT_EQ(model.filter().children[0], orGroup);
    // Boiler room fan begins with "boil" too, but it is Canceled and fails the Or group.
    EXPECT_EQ(omtest::FilterRequests::unitNames(model), QStringList{"Boiler"});
    // a value typed over the between condition replaces it
    model.setFilterValue(order, QStringLiteral("2"));
    // No operator was chosen for this cell, so the typed value gets Contains; the operator of the
    // replaced condition is not carried over.
    EXPECT_EQ(model.filter().children.back(), cond("WorkOrder", Op::Contains, {"2"}));
    EXPECT_EQ(model.filterRowHint(order), QString());
    // emptying the cell drops its condition
    model.setFilterValue(unit, QString());
    EXPECT_EQ(model.filter(), group(Group::And, {orGroup, cond("WorkOrder", Op::Contains, {"2"})}));
}

TEST_F(GridFilterTest, FilterRowValueJoinsAnOrFilterByAnd)
{
    const FilterNode orFilter =
        group(Group::Or, {cond("Status", Op::Equals, {"Drafts"}), cond("Status", Op::Equals, {"Submitted"})});
    model.setFilter(orFilter);
    EXPECT_EQ(model.filterValue(columnOf("Status")), QString());  // the top group joins by OR
    // Added as a third alternative, the value would widen the result. The old root becomes a child
    // of a new And instead, so of the two units with "boil" only Boiler, which is Submitted,
    // remains.
    model.setFilterValue(columnOf("UnitName"), QStringLiteral("boil"));
    EXPECT_EQ(model.filter(), group(Group::And, {orFilter, cond("UnitName", Op::Contains, {"boil"})}));
    EXPECT_EQ(omtest::FilterRequests::unitNames(model), QStringList{"Boiler"});
}

TEST_F(GridFilterTest, ASaveOrReopenKeepsTheFilter)
{
    // Drafts brings in chiller and work order 7 brings in Pump 2, so each listed row depends on a
    // different half of the Or.
    model.setFilter(group(Group::Or, {cond("Status", Op::Equals, {"Drafts"}), cond("WorkOrder", Op::Equals, {"7"})}));
    ASSERT_EQ(model.recordCount(), 2);
    rows.requests.close();
    rows.requests.open();
    EXPECT_EQ(omtest::FilterRequests::unitNames(model), (QStringList{"chiller", "Pump 2"}));
    // a row stored while current stays listed until the dataset leaves it
    rows.requests.setRecNo(2);
    rows.requests.edit();
    // chiller passed only as a draft, so with this value it matches neither condition.
    rows.requests.fieldByName(QStringLiteral("Status")).setValue(QStringLiteral("Submitted"));
    rows.requests.post();
    EXPECT_EQ(omtest::FilterRequests::unitNames(model), (QStringList{"chiller", "Pump 2"}));
    rows.requests.setRecNo(1);
    // The stored row may leave the list only once pending events have run, so they are processed
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(omtest::FilterRequests::unitNames(model), QStringList{"Pump 2"});
}

// A stored layout holds the columns' arrangement only: restoring one at
// start never hides rows behind a filter the user did not set in this run,
// and restoring keeps the filter set now.
TEST_F(GridFilterTest, LayoutTextLeavesTheFilterOut)
{
    model.setFilter(group(Group::And, {cond("Status", Op::Equals, {"Drafts"})}));
    const QString layout = model.storeLayoutToText();
    EXPECT_FALSE(layout.contains(QStringLiteral("Drafts"))) << layout.toStdString();
    const FilterNode now = group(Group::Or, {cond("WorkOrder", Op::Less, {"10"})});
    // A filter different from the one set when the layout was stored shows that restoring neither
    // brings back the old one nor clears the present one.
    model.setFilter(now);
    ASSERT_TRUE(model.restoreLayoutFromText(layout));
    EXPECT_EQ(model.filter(), now);
    EXPECT_EQ(omtest::FilterRequests::unitNames(model), QStringList{"Pump 2"});
}

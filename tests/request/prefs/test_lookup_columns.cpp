// Lookup-list column lines, their built-in defaults and stored rows, and the
// rebuilding of a lookup combo's list columns.
#include "tests/request/prefs/PrefsFixture.h"

#include "request/prefs/LookupColumns.h"

#include "platform/lookup/omLookupCombo.h"

#include <QHeaderView>
#include <QTreeView>

using namespace omtest;

// The width falls back to 50 when it is not a number, is missing or lacks its closing semicolon:
// "DisplayWidth=25" at the end of a line gives 50, not 25. A caption is less strict, as
// "DisplayName=Model" without the semicolon still yields "Model". An empty caption stays empty
// here and is not replaced by the field name.
TEST(LookupColumnLines, ReadsTheThreePartsOfALine)
{
    const struct {
        const char *line;
        const char *field;
        const char *caption;
        int width;
    } cases[] = {
        {"FieldName=Name;DisplayName=Unit Name;DisplayWidth=60;", "Name", "Unit Name", 60},
        {"FieldName=Unit;DisplayName=;DisplayWidth=7;", "Unit", "", 7},
        {"FieldName=Make;DisplayName=Make;DisplayWidth=wide;", "Make", "Make", 50},
        {"FieldName=Make;DisplayName=Make;DisplayWidth=25", "Make", "Make", 50},
        {"FieldName=Model;DisplayName=Model", "Model", "Model", 50},
        {"", "", "", 50},
    };
    for (const auto &c : cases) {
        const QString line = QLatin1String(c.line);
        EXPECT_EQ(FieldNameOf(line), QLatin1String(c.field)) << c.line;
        EXPECT_EQ(DisplayNameOf(line), QLatin1String(c.caption)) << c.line;
        EXPECT_EQ(DisplayWidthOf(line), c.width) << c.line;
    }
}

TEST(LookupColumnLines, BuiltInDefaultsAndLabelsByExactName)
{
    const QString companies = QStringLiteral("FieldName=FullName;DisplayName=Company Name;DisplayWidth=50;\r\n"
                                             "FieldName=City;DisplayName=City;DisplayWidth=25;\r\n"
                                             "FieldName=State;DisplayName=State;DisplayWidth=10;\r\n");
    EXPECT_EQ(DefaultLookupColumns(QStringLiteral("SelectCustomers")), companies);
    EXPECT_EQ(DefaultLookupColumns(QStringLiteral("SelectVendors")), companies);
    EXPECT_EQ(DefaultLookupColumns(QStringLiteral("SelectPartsP")),
              DefaultLookupColumns(QStringLiteral("SelectParts")));
    EXPECT_EQ(DefaultLookupColumns(QStringLiteral("SelectServices")),
              QStringLiteral("FieldName=Service;DisplayName=Service;DisplayWidth=50;\r\n"));
    // Four line ends stand for four columns, since every built-in line closes with one.
    EXPECT_EQ(DefaultLookupColumns(QStringLiteral("SelectUnits")).count(QStringLiteral("\r\n")), 4);
    // "selectunits" shows that the lookup is case-sensitive, and "SelectUnitsR" that a list can
    // have a label of its own and still no built-in columns.
    for (const char *none : {"SelectUnitsR", "selectunits", "Other"})
        EXPECT_TRUE(DefaultLookupColumns(QLatin1String(none)).isEmpty()) << none;

    EXPECT_EQ(LookupListLabel(QStringLiteral("SelectUnitsR")), QStringLiteral("Lookup List: Units"));
    EXPECT_EQ(LookupListLabel(QStringLiteral("SelectPartsP")), QStringLiteral("Lookup List: Parts Purchases"));
    // The reverse case: this list has built-in columns but no label, so it gets the same text as
    // an unknown name.
    EXPECT_EQ(LookupListLabel(QStringLiteral("SelectServices")), QStringLiteral("Grid:"));
    EXPECT_EQ(LookupListLabel(QStringLiteral("Other")), QStringLiteral("Grid:"));
}

using LookupDefinitions = PrefsTest;

// With no row present, the call returns the built-in lines and also writes them under the form
// "frmOpen". Later calls read that row, so a changed row takes precedence over the defaults.
TEST_F(LookupDefinitions, FirstUseStoresTheBuiltInLinesAndTheStoredRowWinsAfterwards)
{
    EXPECT_EQ(GetLookupColumnDefinitions(QStringLiteral("SelectServices")),
              DefaultLookupColumns(QStringLiteral("SelectServices")));
    EXPECT_EQ(storedDefinition(QStringLiteral("frmOpen"), QStringLiteral("SelectServices")),
              DefaultLookupColumns(QStringLiteral("SelectServices")));

    // An empty default is stored too, once.
    EXPECT_TRUE(GetLookupColumnDefinitions(QStringLiteral("SelectUnitsR")).isEmpty());
    // This call has to recognise the empty row from the first one as stored. If empty text were
    // taken for a missing row, a second insert would make the count below 2.
    EXPECT_TRUE(GetLookupColumnDefinitions(QStringLiteral("SelectUnitsR")).isEmpty());
    EXPECT_EQ(storedRows(QStringLiteral("frmOpen"), QStringLiteral("SelectUnitsR")), 1);

    // The stored text mixes a blank first line, leading spaces, a bare line feed and a trailing
    // blank line. What comes back is trimmed, has no blank lines and ends both remaining lines
    // with CR LF.
    storeDefinition(
        QStringLiteral("frmOpen"), QStringLiteral("SelectUnits"),
        QStringLiteral(
            "\r\n  "
            "FieldName=Unit;DisplayName=No;DisplayWidth=9;\nFieldName=Name;DisplayName=N;DisplayWidth=8;\r\n\r\n"));
    EXPECT_EQ(GetLookupColumnDefinitions(QStringLiteral("SelectUnits")),
              QStringLiteral(
                  "FieldName=Unit;DisplayName=No;DisplayWidth=9;\r\nFieldName=Name;DisplayName=N;DisplayWidth=8;\r\n"));
}

// A first use normally inserts a row through the user definitions, which is impossible while they
// are closed and would disturb a record being edited. In both states the function returns nothing,
// even for a list that has built-in columns.
TEST_F(LookupDefinitions, NothingWhileTheUserDefinitionsAreClosedOrBeingEdited)
{
    dm->sqlUserDefs->close();
    EXPECT_TRUE(GetLookupColumnDefinitions(QStringLiteral("SelectServices")).isEmpty());
    reloadUserDefs();
    // Leaves the dataset with a new record pending, which the lookup must not post or discard.
    ASSERT_TRUE(dm->sqlUserDefs->append());
    EXPECT_TRUE(GetLookupColumnDefinitions(QStringLiteral("SelectServices")).isEmpty());
    dm->sqlUserDefs->cancel();
    // Counted in the database through a separate query: neither refused call may have stored the
    // default.
    EXPECT_EQ(storedRows(QStringLiteral("frmOpen"), QStringLiteral("SelectServices")), 0);
}

namespace {

// The unit lookup as the detail page designs it.
struct UnitCombo {
    // The designed columns leave out the key field RecordNumber, so the tests can tell when
    // SetupLookupColumns has added it.
    explicit UnitCombo(omdata::Query *units)
    {
        combo.setListSource(units);
        combo.setKeyFieldNames(QStringLiteral("RecordNumber"));
        for (const char *field : {"Site", "Name", "Unit", "Make", "Model"})
            combo.addListColumn({QLatin1String(field), QLatin1String(field), 80, 20, false});
    }
    QStringList fields() const { return combo.listFieldNames().split(u';'); }
    omlookup::LookupCombo combo;
};

}  // namespace

// "SelectUnitsR" has no built-in lines, so the definitions come back empty and the five designed
// columns stay. The key column is appended after them.
TEST_F(LookupDefinitions, WithoutStoredLinesTheDesignedColumnsGetRecNumOnce)
{
    UnitCombo unit(dm->sqlUnits);
    ASSERT_TRUE(SetupLookupColumns(QStringLiteral("SelectUnitsR"), unit.combo));
    // The second run meets the RecordNumber column added by the first and must not append another,
    // because the columns are set up again on each opening of the list.
    ASSERT_TRUE(SetupLookupColumns(QStringLiteral("SelectUnitsR"), unit.combo));
    EXPECT_EQ(unit.fields(), QStringList({"Site", "Name", "Unit", "Make", "Model", "RecordNumber"}));
    const omlookup::ListColumn recNum = unit.combo.listColumns().last();
    EXPECT_EQ(recNum.caption, QStringLiteral("Rec Num"));
    EXPECT_EQ(recNum.width, 60);
    EXPECT_EQ(recNum.minWidth, 30);
    EXPECT_EQ(storedRows(QStringLiteral("frmOpen"), QStringLiteral("SelectUnitsR")), 1);
}

// Stored lines replace the designed columns altogether: Site, Make and Model disappear, and the
// key column is appended because no line names it.
TEST_F(LookupDefinitions, StoredLinesBecomeTheListColumns)
{
    storeDefinition(QStringLiteral("frmOpen"), QStringLiteral("SelectUnitsR"),
                    QStringLiteral("FieldName=Name;DisplayName=Unit Name;DisplayWidth=60;\r\n"
                                   "FieldName=Unit;DisplayName=Unit Number;DisplayWidth=abc;\r\n"));
    UnitCombo unit(dm->sqlUnits);
    // Starts away from 0 so that the reset checked below cannot pass by accident.
    unit.combo.setListFieldIndex(3);
    ASSERT_TRUE(SetupLookupColumns(QStringLiteral("SelectUnitsR"), unit.combo));

    const QList<omlookup::ListColumn> columns = unit.combo.listColumns();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0].caption, QStringLiteral("Unit Name"));
    // A stored width counts five pixels per unit: 60 gives 300. The unreadable "abc" below first
    // becomes the default 50 and then 250.
    EXPECT_EQ(columns[0].width, 300);
    // The first column alone carries the sort mark, which is why the filled list further down is
    // expected in name order.
    EXPECT_TRUE(columns[0].sortedAscending);
    EXPECT_EQ(columns[1].caption, QStringLiteral("Unit Number"));
    EXPECT_EQ(columns[1].width, 250);
    EXPECT_FALSE(columns[1].sortedAscending);
    EXPECT_EQ(columns[2].fieldName, QStringLiteral("RecordNumber"));
    EXPECT_EQ(unit.combo.keyFieldNames(), QStringLiteral("RecordNumber"));
    EXPECT_EQ(unit.combo.listFieldIndex(), 0);

    // The open list shows the units by name with their numbers, each keeping
    // its record number.
    unit.combo.fillList();
    const QAbstractItemModel *rows = unit.combo.model();
    // At least the three units of site "North": the one from the fixture database and the two
    // added in SetUp.
    ASSERT_GE(rows->rowCount(), 3);
    QStringList names;
    for (int r = 0; r < rows->rowCount(); ++r)
        names << rows->index(r, 0).data().toString();
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    const int chiller = int(names.indexOf(QStringLiteral("Chiller")));
    ASSERT_GE(chiller, 0);
    EXPECT_EQ(rows->index(chiller, 1).data().toString(), QStringLiteral("C7"));
    // The key travels in the user role of the first column as well as in the visible RecordNumber
    // column, so both must name the same record.
    EXPECT_EQ(rows->index(chiller, 0).data(Qt::UserRole).toLongLong(), rows->index(chiller, 2).data().toLongLong());
    EXPECT_GT(rows->index(chiller, 2).data().toLongLong(), 0);
    EXPECT_EQ(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Unit Number"));
}

// When a stored line names the key field itself, nothing is appended and the line keeps its own
// place and caption. The box then shows that column, index 1 here, instead of the first one.
TEST_F(LookupDefinitions, TheKeyFieldColumnIsShownInTheEditBox)
{
    storeDefinition(QStringLiteral("frmOpen"), QStringLiteral("SelectUnitsR"),
                    QStringLiteral("FieldName=Name;DisplayName=Unit Name;DisplayWidth=60;\r\n"
                                   "FieldName=RecordNumber;DisplayName=No;DisplayWidth=10;\r\n"));
    UnitCombo unit(dm->sqlUnits);
    ASSERT_TRUE(SetupLookupColumns(QStringLiteral("SelectUnitsR"), unit.combo));
    EXPECT_EQ(unit.fields(), QStringList({"Name", "RecordNumber"}));
    EXPECT_EQ(unit.combo.listFieldIndex(), 1);
}

TEST_F(LookupDefinitions, TheDropDownRebuildsTheColumnsAndCanRefuseToOpen)
{
    UnitCombo unit(dm->sqlUnits);
    bool readOnly = true;
    // While readOnly is true the condition stops before SetupLookupColumns, so a refused opening
    // neither changes the columns nor stores a row.
    unit.combo.onDropDown = [&] { return !readOnly && SetupLookupColumns(QStringLiteral("SelectUnitsR"), unit.combo); };
    unit.combo.showPopup();
    // A false result from onDropDown keeps the list from being filled at all.
    EXPECT_EQ(unit.combo.model()->rowCount(), 0);
    readOnly = false;
    storeDefinition(QStringLiteral("frmOpen"), QStringLiteral("SelectUnitsR"),
                    QStringLiteral("FieldName=Unit;DisplayName=Unit Number;DisplayWidth=20;\r\n"));
    unit.combo.showPopup();
    EXPECT_EQ(unit.fields(), QStringList({"Unit", "RecordNumber"}));
    EXPECT_GE(unit.combo.model()->rowCount(), 3);
    // The width reaches the header of the real list view: 20 units times five pixels.
    EXPECT_EQ(unit.combo.listView()->header()->sectionSize(0), 100);
    unit.combo.hidePopup();
}

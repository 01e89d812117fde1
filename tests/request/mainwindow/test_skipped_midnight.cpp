// Requests stored at a midnight the local clock skipped (the clock going
// from 00:00 straight to 01:00): the list finds them from their day, shows
// their day and sorts them by the instant they stand for; the detail page
// shows each one's own dates; a save that leaves the dates alone stores them
// as they were, and a request saved on such a day is desired from its
// midnight.
#include "tests/request/mainwindow/WindowFixture.h"
#include "tests/support/omLocalZone.h"
#include "tests/support/omNamedRows.h"

#include "request/data/RequestDataModule.h"

#include "common/forms/NavigatorBar.h"
#include "common/forms/NullableDateEdit.h"

#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>

namespace omtest {
namespace {

struct SkippedMidnight {
    const char *name;
    const char *zone;
    QDate day;  // its clock goes from 00:00 to 01:00
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SkippedMidnight. Without it, a failing case would be printed as raw bytes.
void PrintTo(const SkippedMidnight &c, std::ostream *os)
{
    *os << c.name;
}

// The day has to be one on which the named zone skips midnight; on an ordinary day the tests would
// no longer exercise the gap.
const SkippedMidnight zones[] = {
    {"Santiago", kSantiago, QDate(2024, 9, 8)},
    {"Havana", kHavana, QDate(2024, 3, 10)},
    {"Beirut", kBeirut, QDate(2024, 3, 31)},
};

// Runs each test once per zone, with requests placed around the gap: the day before, 00:00, 00:30,
// 01:00 and the day after.
class SkippedMidnightTest : public WindowTest, public ::testing::WithParamInterface<SkippedMidnight> {
public:
    // The zone is set up in the constructor, hence before SetUp() stores the rows and opens the
    // window.
    SkippedMidnightTest() : zone(GetParam().zone) {}

    // Wall-clock times are built as UTC, which has no gaps. As local times, 00:00 and 00:30 would
    // not exist on this day and could not be written out unchanged. All rows share the skipped
    // midnight as their desired date.
    void SetUp() override
    {
        WindowTest::SetUp();
        // unit name, requested at
        const QList<QPair<QString, QDateTime>> rows = {
            {"Day before", QDateTime(day().addDays(-1), QTime(12, 0), Qt::UTC)},
            {"At 00:00", QDateTime(day(), QTime(0, 0), Qt::UTC)},
            {"At 00:30", QDateTime(day(), QTime(0, 30), Qt::UTC)},
            {"At 01:00", QDateTime(day(), QTime(1, 0), Qt::UTC)},
            {"Day after", QDateTime(day().addDays(1), QTime(12, 0), Qt::UTC)},
        };
        for (const auto &[unit, requested] : rows)
            exec("insert into Requests (UnitName, Requester, Status, Site, DateRequested, DateDesired) "
                 "values (:p0, 'Ann Smith', 'Submitted', 'North', :p1, :p2)",
                 {unit, stored(requested), stored(QDateTime(day(), QTime(0, 0), Qt::UTC))});
        start();
        // The range is set by hand, as the rows lie on the zone's own date and not near the test
        // clock's.
        window->editFromDate->setDate(day().addDays(-1));
        window->editThruDate->setDate(day().addDays(1));
        window->RunSearch(QStringLiteral("All"));
    }

    static QDate day() { return GetParam().day; }
    // The stored text of a wall-clock date and time.
    static QString stored(const QDateTime &wall) { return wall.toString("yyyy-MM-dd HH:mm:ss.zzz"); }
    omdata::Query &requests() { return *DataModule1->sqlRequests; }
    // Lists the units in the order displayed, reading each through its dataset row, so the current
    // request does not move.
    QStringList shownUnits()
    {
        omdata::GridModel &model = *window->View1->gridModel();
        const int unit = requests().fieldByName("UnitName").index();
        QStringList units;
        for (int r = 0; r < model.rowCount(); ++r)
            units << requests().rowValue(model.dataSetRow(model.index(r, 0)), unit).toString();
        return units;
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void show(const char *unit)
    {
        ASSERT_TRUE(requests().locate("UnitName", QLatin1String(unit)));
        named<QTabWidget>("PageControl1")->setCurrentWidget(named<QWidget>("tabData"));
    }

    LocalZone zone;
};

TEST_P(SkippedMidnightTest, TheListFindsThemFromTheirDayShowsTheDayAndSortsThemByInstant)
{
    // The range reaches back to the midnight one day before From, here the skipped one. "At 00:00"
    // lies exactly on that limit and must be found, while noon of the day before must not.
    window->editFromDate->setDate(day().addDays(1));
    window->editThruDate->setDate(day().addDays(1));
    window->RunSearch(QStringLiteral("All"));
    QStringList listed = shownUnits();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"At 00:00", "At 00:30", "At 01:00", "Day after"}));

    // Moves the lower limit back by a day, which brings in "Day before" and gives the display and
    // sort checks all five rows.
    window->editFromDate->setDate(day());
    window->RunSearch(QStringLiteral("All"));
    omdata::GridModel &model = *window->View1->gridModel();
    const int requested = model.findColumn("View1DateRequested");
    const int unit = requests().fieldByName("UnitName").index();
    for (int r = 0; r < model.rowCount(); ++r) {
        const QString name = requests().rowValue(model.dataSetRow(model.index(r, 0)), unit).toString();
        SCOPED_TRACE(name.toStdString());
        const QDate shownDay = name == "Day before" ? day().addDays(-1) : name == "Day after" ? day().addDays(1) : day();
        EXPECT_EQ(model.data(model.index(r, requested)).toString(), shownDay.toString("MM/dd/yyyy"));
    }

    // 00:30 is the instant the clock showed as 01:30, after 01:00
    model.setSort(requested, Qt::AscendingOrder);
    EXPECT_EQ(shownUnits(), (QStringList{"Day before", "At 00:00", "At 01:00", "At 00:30", "Day after"}));
    // 00:00 and 01:00 stand for the same instant, so they tie and keep their order in both
    // directions. A mere reversal of the ascending list would put 01:00 ahead of 00:00.
    model.setSort(requested, Qt::DescendingOrder);
    EXPECT_EQ(shownUnits(), (QStringList{"Day after", "At 00:30", "At 00:00", "At 01:00", "Day before"}));
}

TEST_P(SkippedMidnightTest, TheDetailPageShowsEachRequestsOwnDatesAndASaveKeepsThem)
{
    auto *requested = named<QLineEdit>("editDateRequested");
    const struct {
        const char *unit;
        QString requested;
    } visits[] = {
        {"At 00:00", day().toString("MM/dd/yyyy")},
        {"At 00:30", day().toString("MM/dd/yyyy") + " 12:30:00 AM"},
        {"At 01:00", day().toString("MM/dd/yyyy") + " 1:00:00 AM"},  // the instant of 00:00
        {"At 00:00", day().toString("MM/dd/yyyy")},
    };
    for (const auto &v : visits) {
        SCOPED_TRACE(v.unit);
        show(v.unit);
        EXPECT_EQ(requested->text(), v.requested);
        EXPECT_EQ(named<NullableDateEdit>("editDateDesired")->date(), day());
    }

    // Typing starts an edit on the last request visited, "At 00:00". Only the sub-requester
    // changes, so both dates must be saved as 00:00 and not moved to 01:00, the first time that
    // the clock really showed.
    named<QComboBox>("editRequestor")->setEditText("Carl");
    ASSERT_EQ(requests().state(), omdata::DataSetState::Edit);
    named<NavigatorBar>("navData")->click(NavigatorBar::Post);
    ASSERT_EQ(requests().state(), omdata::DataSetState::Browse);
    EXPECT_EQ(scalar("select SubRequester || ' ' || DateRequested || ' ' || DateDesired from Requests "
                     "where UnitName='At 00:00'")
                  .toString(),
              "Carl " + stored(QDateTime(day(), QTime(0, 0), Qt::UTC)) + ' ' +
                  stored(QDateTime(day(), QTime(0, 0), Qt::UTC)));
}

// No desired date is entered, so the save has to supply it: the day's 00:00 as written, although
// the local clock at 09:30 never passed through it.
TEST_P(SkippedMidnightTest, ARequestSavedOnTheDayIsDesiredFromItsMidnight)
{
    clock.time = QDateTime(day(), QTime(9, 30));
    named<NavigatorBar>("navData")->click(NavigatorBar::Insert);
    ASSERT_EQ(requests().state(), omdata::DataSetState::Insert);
    requests().fieldByName("UnitName").setAsString(QStringLiteral("Boiler 1"));
    ASSERT_TRUE(requests().post());
    // The cast returns the stored text itself, so a shift to 01:00 could not be hidden by a
    // conversion to a date.
    EXPECT_EQ(scalar("select cast(DateDesired as text) from Requests where UnitName='Boiler 1'").toString(),
              stored(QDateTime(day(), QTime(0, 0), Qt::UTC)));
}

INSTANTIATE_TEST_SUITE_P(Zones, SkippedMidnightTest, ::testing::ValuesIn(zones), omtest::RowName());

}  // namespace
}  // namespace omtest

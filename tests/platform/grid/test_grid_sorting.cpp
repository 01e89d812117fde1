// The grid sorts by keys taken once per row, in the order the stored values
// compare in: numbers as numbers, date-times as date-times, texts without
// regard to case, nulls first, and columns of mixed kinds value by value.
#include "tests/platform/grid/GridRequests.h"
#include "tests/support/omLocalZone.h"
#include "tests/support/omNamedRows.h"

#include "platform/data/omConnection.h"
#include "platform/data/omFilterText.h"
#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace omdata;

namespace {

struct SortCase {
    const char *name;
    QList<std::pair<const char *, Qt::SortOrder>> keys;
    bool mixUnitNumbers = false;  // two unit numbers stored as texts by edits
};
void PrintTo(const SortCase &c, std::ostream *os)
{
    *os << c.name;
}

// The dataset's rows in the order compareValues puts them in by the keys,
// rows that compare equal in their dataset order.
std::vector<int> orderAsCompared(Query &requests, const QList<std::pair<const char *, Qt::SortOrder>> &keys)
{
    std::vector<int> rows(size_t(requests.recordCount()));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = int(i);
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        for (const auto &[field, order] : keys) {
            const int f = requests.fieldByName(QLatin1String(field)).index();
            const int r = compareValues(requests.rowValue(a, f), requests.rowValue(b, f), true);
            if (r != 0)
                return order == Qt::DescendingOrder ? r > 0 : r < 0;
        }
        return false;
    });
    return rows;
}

// The dataset rows the model shows, top to bottom.
std::vector<int> shownRows(const GridModel &model)
{
    std::vector<int> rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows.push_back(model.dataSetRow(model.index(r, 0)));
    return rows;
}

class GridSorting : public ::testing::TestWithParam<SortCase> {
protected:
    void SetUp() override
    {
        omtest::openRequests(
            db, conn, requests,
            QStringLiteral(
                "insert into Requests (Requester, UnitNumber, UnitName, DateRequested) values "
                "('Ann', 12, 'boiler', '2026-03-04 05:06:07.089'), ('Bob', null, 'Boiler', '2026-03-04 05:06:07.089'),"
                "('ann', 3, 'BOILER 2', null), ('Cy', 12, null, '2025-12-31 23:59:59.999'),"
                "('Bob', -1.5, 'air handler', '2026-01-01 00:00:00.000'), ('Ann', 100, 'Air', '2024-02-29 "
                "12:00:00.000'),"
                "('Di', 3, 'chiller', null), ('Bob', 2.25, 'Chiller', '2026-03-04 05:06:07.088')"),
            QStringLiteral("select RecordNumber, Requester, UnitNumber, UnitName, DateRequested from Requests "
                           "order by RecordNumber"));
    }

    omtest::TestDatabase db;
    Connection conn;
    Query requests;
};

TEST_P(GridSorting, OrdersRowsAsTheStoredValuesCompare)
{
    const SortCase &c = GetParam();
    // two texts compare as texts ("10" before "7"), a text and a number as numbers
    for (const auto &[row, text] : {std::pair{5, "7"}, std::pair{6, "10"}}) {
        if (!c.mixUnitNumbers)
            break;
        requests.setRecNo(row);
        ASSERT_TRUE(requests.edit());
        requests.fieldByName(QStringLiteral("UnitNumber")).setValue(QString::fromLatin1(text));
        ASSERT_TRUE(requests.post());
        ASSERT_EQ(requests.rowValue(row - 1, requests.fieldByName(QStringLiteral("UnitNumber")).index()).typeId(),
                  QMetaType::QString);
    }
    GridModel model(&requests);
    model.createDefaultColumns(QStringLiteral("View1"));
    for (const auto &[field, order] : c.keys)
        model.setSort(model.findColumn(QLatin1String(field)), order, true);

    EXPECT_EQ(shownRows(model), orderAsCompared(requests, c.keys));
}

// Around the clock's changes a stored local time sorts by the instant it
// stands for, a time the clock skipped as the instant the clock showed once
// it moved on (02:30 as 03:30); an edit's UTC date-time among the local ones
// sorts by its instant too.
TEST(GridSortingLocalTime, DateTimesAroundClockChangesSortAsTheirInstants)
{
    const omtest::LocalZone zone(omtest::kCentralEurope);
    omtest::TestDatabase db;
    Connection conn;
    Query requests;
    omtest::openRequests(
        db, conn, requests,
        QStringLiteral("insert into Requests (Requester, DateRequested) values "
                       "('gap', '2024-03-31 02:30:00.000'), ('after gap', '2024-03-31 03:15:00.000'),"
                       "('before gap', '2024-03-31 01:59:00.000'), ('day before', '2024-03-30 23:00:00.000'),"
                       "('overlap', '2024-10-27 02:30:00.000'), ('in overlap', '2024-10-27 02:10:00.000'),"
                       "('before overlap', '2024-10-27 01:50:00.000'), ('day after', '2024-10-28 00:00:00.000'),"
                       "('summer', '2024-07-01 12:00:00.000'), ('edited', '2024-07-01 12:00:00.000'),"
                       "('winter', '2024-01-15 08:00:00.000'), ('none', null)"),
        QStringLiteral("select RecordNumber, Requester, DateRequested from Requests order by RecordNumber"));
    requests.setRecNo(10);  // 10:30 UTC, before the summer noon (10:00 UTC) no more
    ASSERT_TRUE(requests.edit());
    requests.fieldByName(QStringLiteral("DateRequested"))
        .setValue(QDateTime(QDate(2024, 7, 1), QTime(10, 30), Qt::UTC));
    ASSERT_TRUE(requests.post());

    const auto sortedAsCompared = [&]() {
        QStringList ascending;
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            GridModel model(&requests);
            model.createDefaultColumns(QStringLiteral("View1"));
            model.setSort(model.findColumn(QStringLiteral("DateRequested")), order);
            const std::vector<int> rows = shownRows(model);
            EXPECT_EQ(rows, orderAsCompared(requests, {{"DateRequested", order}}));
            for (int r : rows)
                if (order == Qt::AscendingOrder)
                    ascending << requests.rowValue(r, 1).toString();
        }
        return ascending.join(QStringLiteral(", "));
    };
    EXPECT_EQ(sortedAsCompared(),
              QStringLiteral("none, winter, day before, before gap, after gap, gap, summer, edited, "
                             "before overlap, in overlap, overlap, day after"));

    // the skipped time cleared sorts among the nulls
    requests.setRecNo(1);
    ASSERT_TRUE(requests.edit());
    requests.fieldByName(QStringLiteral("DateRequested")).clear();
    ASSERT_TRUE(requests.post());
    EXPECT_EQ(sortedAsCompared(),
              QStringLiteral("gap, none, winter, day before, before gap, after gap, summer, edited, "
                             "before overlap, in overlap, overlap, day after"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GridSorting,
    ::testing::Values(SortCase{"numbers", {{"UnitNumber", Qt::AscendingOrder}}},
                      SortCase{"date_times_descending_with_nulls", {{"DateRequested", Qt::DescendingOrder}}},
                      SortCase{"texts_ignoring_case", {{"UnitName", Qt::AscendingOrder}}},
                      SortCase{"already_in_order", {{"RecordNumber", Qt::AscendingOrder}}},
                      SortCase{"two_keys", {{"Requester", Qt::AscendingOrder}, {"DateRequested", Qt::DescendingOrder}}},
                      SortCase{"numbers_and_texts", {{"UnitNumber", Qt::DescendingOrder}}, true}),
    omtest::RowName());

}  // namespace

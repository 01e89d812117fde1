// The grid sorts by keys taken once per row, in the order the stored values
// compare in: numbers as numbers, date-times as date-times, texts without
// regard to case, nulls first, and columns of mixed kinds value by value.
#include "tests/platform/grid/GridRequests.h"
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

    std::vector<int> expected(size_t(requests.recordCount()));
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = int(i);
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
        for (const auto &[field, order] : c.keys) {
            const int f = requests.fieldByName(QLatin1String(field)).index();
            const int r = compareValues(requests.rowValue(a, f), requests.rowValue(b, f), true);
            if (r != 0)
                return order == Qt::DescendingOrder ? r > 0 : r < 0;
        }
        return false;
    });
    std::vector<int> shown;
    for (int r = 0; r < model.rowCount(); ++r)
        shown.push_back(model.dataSetRow(model.index(r, 0)));
    EXPECT_EQ(shown, expected);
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

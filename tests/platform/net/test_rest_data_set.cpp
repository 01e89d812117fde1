// The rows a REST answer fills a dataset with: date-times read as the local
// clock reads them, a time it skipped as it sprang forward included.
#include "tests/support/omLocalZone.h"

#include "platform/net/omRestClient.h"
#include "platform/net/omRestDataSet.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace omnet;

TEST(RestDataSet, DateTimesKeepTheTimesTheLocalClockSkipped)
{
    const omtest::LocalZone zone("EST5EDT,M3.2.0,M11.1.0");  // 2024-03-10 has no 02:00 to 03:00
    RestResponse response;
    response.setResult(200, QStringLiteral("OK"), {},
                       R"([{"At":"2024-03-10T02:30:00"},{"At":"2024-03-10T02:30:00.250"},)"
                       R"({"At":"2024-03-10T07:30:00Z"},{"At":"2024-03-10"},{"At":null}])");
    RestDataSet rows;
    rows.addField({QStringLiteral("At"), FieldType::DateTime, 0});
    RestDataSetAdapter adapter;
    adapter.setResponse(&response);
    adapter.setDataSet(&rows);
    adapter.setActive(true);
    ASSERT_EQ(rows.rowCount(), 5);
    const auto at = [&rows](int row) { return rows.value(row, QStringLiteral("At")).toDateTime(); };
    EXPECT_TRUE(at(0).isValid());
    EXPECT_EQ(at(0).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), QStringLiteral("2024-03-10 02:30:00.000"));
    EXPECT_EQ(at(1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), QStringLiteral("2024-03-10 02:30:00.250"));
    EXPECT_EQ(at(2), QDateTime(QDate(2024, 3, 10), QTime(3, 30))) << "07:30 UTC is 03:30 of the local clock";
    EXPECT_EQ(at(3), QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    EXPECT_TRUE(rows.value(4, QStringLiteral("At")).isNull());
}

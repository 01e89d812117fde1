// Local date-times read without a QDateTime: the clock's offset day by day,
// none on the days it changes, and the instants and texts that come of it
// the same as the QDateTimes the cells read back as, in a zone with
// daylight time.
#include "tests/support/omLocalZone.h"

#include "platform/data/omField.h"
#include "platform/data/omLocalDays.h"
#include "platform/data/omRowCache.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace omdata;

TEST(LocalDays, GiveTheOffsetOfDaysWithoutAClockChange)
{
    const omtest::LocalZone zone(omtest::kCentralEurope);
    LocalDays days;
    const struct {
        QDate day;
        std::optional<int> offset;
    } cases[] = {
        {QDate(2024, 1, 15), 3600},  {QDate(2024, 3, 30), 3600}, {QDate(2024, 3, 31), std::nullopt},
        {QDate(2024, 4, 1), 7200},   {QDate(2024, 6, 1), 7200},  {QDate(2024, 10, 27), std::nullopt},
        {QDate(2024, 10, 28), 3600}, {QDate(1, 1, 1), 3600},     {QDate(9999, 12, 31), 3600},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(days.offsetSeconds(c.day.toJulianDay()), c.offset);
        EXPECT_EQ(days.offsetSeconds(c.day.toJulianDay()), c.offset);  // and the same when kept
    }
}

// Every quarter of an hour over both clock changes and the days around
// them, and odd moments of ordinary days: a cell read in place is the
// QDateTime it reads back as, in instant and in text; on the change days
// nothing is read in place.
TEST(LocalDays, CellsReadInPlaceAreTheirQDateTimes)
{
    const omtest::LocalZone zone(omtest::kCentralEurope);
    std::vector<QDateTime> stamps;
    for (const QDate first : {QDate(2024, 3, 30), QDate(2024, 10, 26)})
        for (int quarter = 0; quarter < 3 * 96; ++quarter)
            stamps.emplace_back(first.addDays(quarter / 96), QTime::fromMSecsSinceStartOfDay(quarter % 96 * 900'000));
    stamps.emplace_back(QDate(2024, 7, 1), QTime(23, 59, 59, 999));
    stamps.emplace_back(QDate(1, 1, 1), QTime(0, 0));
    stamps.emplace_back(QDate(9999, 12, 31), QTime(12, 34, 56, 789));

    RowCache cache;
    cache.reset({RowCache::Kind::DateTime});
    for (const QDateTime &s : stamps)
        cache.storeDateTime(cache.appendRow(), 0, s.date(), s.time());
    int readInPlace = 0;
    for (int r = 0; r < cache.rowCount(); ++r) {
        const QDateTime value = cache.value(r, 0).toDateTime();
        SCOPED_TRACE(value.toString(Qt::ISODateWithMs).toStdString());
        const auto local = cache.localDateTime(r, 0);
        const bool changeDay = value.date() == QDate(2024, 3, 31) || value.date() == QDate(2024, 10, 27) ||
                               stamps[size_t(r)].date() == QDate(2024, 3, 31);
        ASSERT_EQ(local.has_value(), !changeDay);
        if (!local)
            continue;
        ++readInPlace;
        EXPECT_EQ(local->date, value.date());
        EXPECT_EQ(local->msecsOfDay, value.time().msecsSinceStartOfDay());
        EXPECT_EQ(local->msecsSinceEpoch, value.toMSecsSinceEpoch());
        char16_t inPlace[23], made[23];
        const int length = dateTimeString(local->date, local->msecsOfDay, inPlace);
        ASSERT_EQ(length, localDateTimeString(value, made));
        EXPECT_EQ(QStringView(inPlace, length), QStringView(made, length));
    }
    EXPECT_EQ(readInPlace, 4 * 96 + 3);

    // a null, a value kept aside and a column of another kind are read as values
    cache.setValue(0, 0, QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));
    EXPECT_FALSE(cache.localDateTime(0, 0));
    cache.setValue(1, 0, QVariant(QMetaType::fromType<QDateTime>()));
    EXPECT_FALSE(cache.localDateTime(1, 0));
    RowCache texts;
    texts.reset({RowCache::Kind::Text});
    texts.appendRow();
    EXPECT_FALSE(texts.localDateTime(0, 0));
    EXPECT_FALSE(texts.localDateTime(5, 0));
}

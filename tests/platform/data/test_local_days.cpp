// Local date-times read without a QDateTime: the clock's offset day by day,
// none on the days it changes, and the instants and texts that come of it
// the same as the QDateTimes the cells read back as, in zones whose clocks
// change at different hours of the day.
#include "tests/support/omLocalZone.h"

#include "platform/data/omField.h"
#include "platform/data/omLocalDays.h"
#include "platform/data/omRowCache.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>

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

// Every quarter of an hour from the day before each clock change to the day
// after it, and odd moments of ordinary days: a cell read in place is the
// QDateTime it reads back as, in instant and in text; a day on which some
// local time is skipped or repeated is not read in place, wherever in the
// day the clock changes (at 00:00, 01:00, 02:00 or 24:00), and every other
// day is.
TEST(LocalDays, CellsReadInPlaceAreTheirQDateTimes)
{
    for (const auto &z : omtest::clockChangeZones()) {
        SCOPED_TRACE(z.zone);
        const omtest::LocalZone zone(z.zone);
        std::vector<std::pair<QDate, QTime>> stamps = omtest::quarterHoursAround(z.changeDays);
        stamps.emplace_back(QDate(2024, 7, 1), QTime(23, 59, 59, 999));
        stamps.emplace_back(QDate(1, 1, 1), QTime(0, 0));
        stamps.emplace_back(QDate(9999, 12, 31), QTime(12, 34, 56, 789));

        RowCache cache;
        cache.reset({RowCache::Kind::DateTime});
        for (const auto &[date, time] : stamps)
            cache.storeDateTime(cache.appendRow(), 0, date, time);
        int readInPlace = 0;
        for (int r = 0; r < cache.rowCount(); ++r) {
            const auto &[date, time] = stamps[size_t(r)];
            const QDateTime value = cache.value(r, 0).toDateTime();
            SCOPED_TRACE((date.toString(Qt::ISODate) + u' ' + time.toString(Qt::ISODateWithMs)).toStdString());
            const auto local = cache.localDateTime(r, 0);
            ASSERT_EQ(local.has_value(), std::count(z.changeDays.begin(), z.changeDays.end(), date) == 0);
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
    }

    RowCache cache;
    cache.reset({RowCache::Kind::DateTime});
    for (int r = 0; r < 2; ++r)
        cache.storeDateTime(cache.appendRow(), 0, QDate(2024, 7, 1), QTime(12, 0));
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

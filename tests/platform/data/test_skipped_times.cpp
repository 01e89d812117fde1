// Stored date-times that name a time the local clock skipped as it sprang
// forward: read as valid date-times that keep their date and time, shown,
// sorted by the instant the clock reached, found by a search from their day
// and written back as the text they were read from, in zones whose clocks
// change at different hours of the day.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omLocalZone.h"

#include "platform/data/omConnection.h"
#include "platform/data/omField.h"
#include "platform/data/omLocalDateTime.h"
#include "platform/data/omQuery.h"
#include "platform/data/omSortKeys.h"
#include "platform/data/omSqlDialect.h"
#include "platform/data/omTransaction.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <numeric>

using namespace omdata;

namespace {

QString storedText(QDate date, QTime time)
{
    return QDateTime(date, time, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// The instant each stamp stands for: a valid local time's own; a time the
// clock skipped lies as far after the instant the clock moved on as it lies
// after the first skipped time, as the clock would read it had it not
// changed. The stamps are quarter hours, so each skipped run ends at a stamp
// the clock shows.
std::vector<qint64> expectedInstants(const std::vector<std::pair<QDate, QTime>> &stamps)
{
    std::vector<qint64> instants(stamps.size());
    const auto wall = [&](size_t i) { return QDateTime(stamps[i].first, stamps[i].second, Qt::UTC).toMSecsSinceEpoch(); };
    for (size_t i = 0; i < stamps.size(); ++i) {
        const QDateTime local(stamps[i].first, stamps[i].second);
        if (local.isValid()) {
            instants[i] = local.toMSecsSinceEpoch();
            continue;
        }
        size_t first = i, after = i;
        while (first > 0 && !QDateTime(stamps[first - 1].first, stamps[first - 1].second).isValid())
            --first;
        while (!QDateTime(stamps[after].first, stamps[after].second).isValid())
            ++after;
        instants[i] = QDateTime(stamps[after].first, stamps[after].second).toMSecsSinceEpoch() + wall(i) - wall(first);
    }
    return instants;
}

class SkippedTimes : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn.setConnectionString(db.connectionString());
        conn.open();
    }
    void exec(const QString &sql)
    {
        Query q(&conn);
        q.setSql(sql);
        q.execSql();
    }

    omtest::TestDatabase db;
    Connection conn;
};

}  // namespace

TEST_F(SkippedTimes, AreReadShownSortedSearchedAndWrittenBackAsStored)
{
    for (const auto &z : omtest::clockChangeZones()) {
        SCOPED_TRACE(z.zone);
        const omtest::LocalZone zone(z.zone);
        exec(QStringLiteral("delete from Requests"));
        const std::vector<std::pair<QDate, QTime>> stamps = omtest::quarterHoursAround(z.changeDays);
        QStringList rows;
        for (const auto &[date, time] : stamps)
            rows << QStringLiteral("('%1')").arg(storedText(date, time));
        exec(QStringLiteral("insert into Requests (DateRequested) values ") + rows.join(u','));

        Query q(&conn);
        q.setSql(QStringLiteral("select RecordNumber, DateRequested, DateDesired, cast(DateRequested as text) as raw, "
                                "replace(cast(DateRequested as text), ' ', 'T') as iso "
                                "from Requests order by RecordNumber"));
        q.setUpdateTable(QStringLiteral("Requests"));
        q.setAutoIncField(QStringLiteral("RecordNumber"));
        q.open();
        ASSERT_EQ(q.recordCount(), int(stamps.size()));
        const std::vector<qint64> instants = expectedInstants(stamps);
        int skipped = 0;
        q.first();
        for (int r = 0; r < q.recordCount(); ++r, q.next()) {
            const auto &[date, time] = stamps[size_t(r)];
            SCOPED_TRACE(storedText(date, time).toStdString());
            const QVariant value = q.fieldByName(QStringLiteral("DateRequested")).value();
            const QDateTime t = value.toDateTime();
            skipped += !QDateTime(date, time).isValid();
            ASSERT_TRUE(t.isValid());
            EXPECT_EQ(t.date(), date);
            EXPECT_EQ(t.time(), time);
            EXPECT_EQ(t.toMSecsSinceEpoch(), instants[size_t(r)]);
            EXPECT_TRUE(isLocalDateTime(t));
            const QDateTime wall(date, time, Qt::UTC);
            EXPECT_EQ(variantText(value), wall.toString(time == QTime(0, 0) ? QStringLiteral("MM/dd/yyyy")
                                                                             : QStringLiteral("MM/dd/yyyy h:mm:ss AP")));
            EXPECT_EQ(valueString(value), wall.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
            EXPECT_EQ(bindValueFor(value, Dialect::Sqlite).toString(), storedText(date, time));
            // the same stored text read from a text column, and in ISO form
            for (const char *column : {"raw", "iso"}) {
                const QDateTime fromText = q.fieldByName(QLatin1String(column)).asDateTime();
                EXPECT_EQ(fromText, t) << column;
                EXPECT_TRUE(sameValue(fromText, t)) << column;
            }
        }
        EXPECT_EQ(skipped, 4) << "the hour the clock skipped";

        // sorted by the instants they stand for
        std::vector<int> all(stamps.size());
        std::iota(all.begin(), all.end(), 0);
        const SortKeys keys(q, all, {q.fieldByName(QStringLiteral("DateRequested")).index()});
        for (size_t a = 0; a < all.size(); ++a)
            for (size_t b = a + 1; b < all.size(); b += 7) {
                const int expected = instants[a] < instants[b] ? -1 : (instants[b] < instants[a] ? 1 : 0);
                ASSERT_EQ(keys.compare(0, int(a), int(b)), expected) << a << " " << b;
            }

        // written back unchanged, as the value of another column too
        Transaction writes(conn);
        for (q.first(); !q.eof(); q.next()) {
            ASSERT_TRUE(q.edit());
            q.fieldByName(QStringLiteral("DateDesired")).setValue(q.fieldByName(QStringLiteral("DateRequested")).value());
            ASSERT_TRUE(q.post());
        }
        writes.commit();
        Query back(&conn);
        back.setSql(QStringLiteral("select count(*) as n from Requests where DateDesired = DateRequested"));
        back.open();
        EXPECT_EQ(back.fieldByName(QStringLiteral("n")).asInteger(), int(stamps.size()));

        // a search from a day on takes its skipped first hour
        for (const QDate day : z.changeDays) {
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
            const QDateTime start = localStartOfDay(day);
            EXPECT_TRUE(start.isValid());
            EXPECT_EQ(start.date(), day);
            EXPECT_EQ(start.time(), QTime(0, 0));
            for (const QVariant &from : {QVariant(start), QVariant(day)}) {
                Query range(&conn);
                range.setSql(QStringLiteral("select count(*) as n from Requests where DateRequested >= :d"));
                range.paramByName(QStringLiteral("d")).setValue(from);
                range.open();
                const auto later = std::count_if(stamps.begin(), stamps.end(),
                                                 [day](const auto &s) { return s.first >= day; });
                EXPECT_EQ(range.fieldByName(QStringLiteral("n")).asInteger(), int(later));
            }
        }
    }
}

TEST(SameValue, AskTheSameDateAndTimeOfDateTimes)
{
    const omtest::LocalZone zone(omtest::kSantiago);
    const QDateTime skipped = localDateTime(QDate(2024, 9, 8), QTime(0, 30));
    const QDateTime shown(QDate(2024, 9, 8), QTime(1, 30));  // the same instant
    ASSERT_EQ(skipped, shown);
    const struct {
        const char *name;
        QVariant a, b;
        bool same;
    } cases[] = {
        {"a skipped time and the time the clock showed", skipped, shown, false},
        {"a skipped time and itself", skipped, localDateTime(QDate(2024, 9, 8), QTime(0, 30)), true},
        {"two skipped times", skipped, localDateTime(QDate(2024, 9, 8), QTime(0, 0)), false},
        {"a local time and itself", shown, QDateTime(QDate(2024, 9, 8), QTime(1, 30)), true},
        {"nulls of two types", QVariant(QMetaType::fromType<QDateTime>()), QVariant(), true},
        {"a null and a value", QVariant(QMetaType::fromType<QDateTime>()), shown, false},
        {"numbers", 1, 1.0, true},
        {"texts", QStringLiteral("a"), QStringLiteral("b"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sameValue(c.a, c.b), c.same);
        EXPECT_EQ(sameValue(c.b, c.a), c.same);
    }
    EXPECT_FALSE(isLocalDateTime(QDateTime(QDate(2024, 9, 8), QTime(0, 30), Qt::OffsetFromUTC, -3 * 3600)));
    EXPECT_FALSE(isLocalDateTime(QDateTime(QDate(2024, 9, 8), QTime(0, 30), Qt::UTC)));
}

// The one reader of date-times held as text reads every form they are
// stored, shown and sent in, around each clock change: a time the clock
// skipped keeps its date and time, as the database's own values do.
TEST(LocalDateTimeReader, ReadsEveryFormAroundTheClockChanges)
{
    for (const auto &z : omtest::clockChangeZones()) {
        SCOPED_TRACE(z.zone);
        const omtest::LocalZone zone(z.zone);
        for (const auto &[date, time] : omtest::quarterHoursAround(z.changeDays)) {
            const QDateTime wall(date, time, Qt::UTC);
            SCOPED_TRACE(wall.toString(Qt::ISODate).toStdString());
            const QDateTime expected = localDateTime(date, time);
            ASSERT_TRUE(expected.isValid());
            const QDateTime read[] = {
                readLocalDateTime(wall.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                  QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                readLocalDateTime(wall.toString(QStringLiteral("MM/dd/yyyy h:mm:ss AP")),
                                  QStringLiteral("MM/dd/yyyy h:mm:ss AP")),
                readLocalIsoDateTime(wall.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))),
                readLocalIsoDateTime(wall.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))),
            };
            for (const QDateTime &t : read) {
                EXPECT_TRUE(isLocalDateTime(t));
                EXPECT_EQ(t.date(), date);
                EXPECT_EQ(t.time(), time);
                if (!QDateTime(date, time).isValid()) {  // skipped: the instant the clock moved on to
                    EXPECT_EQ(t, expected);
                }
            }
        }
        for (const QDate day : z.changeDays) {
            const QDateTime start = readLocalIsoDateTime(day.toString(Qt::ISODate));
            EXPECT_EQ(start, localStartOfDay(day));
            EXPECT_EQ(start.time(), QTime(0, 0)) << "a date alone is its 00:00";
        }
    }
    const omtest::LocalZone zone(omtest::kHavana);
    EXPECT_EQ(readLocalIsoDateTime(QStringLiteral("2024-03-10T00:30:00Z")),
              QDateTime(QDate(2024, 3, 10), QTime(0, 30), Qt::UTC))
        << "a text with its offset is read at it";
    for (const char *text : {"", "2024-13-01", "2024-03-10 25:00", "yesterday"}) {
        EXPECT_FALSE(readLocalIsoDateTime(QLatin1String(text)).isValid()) << text;
        EXPECT_FALSE(readLocalDateTime(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm")).isValid()) << text;
    }
}

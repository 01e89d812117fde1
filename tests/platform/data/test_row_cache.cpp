// The typed row cache gives back exactly what was stored in a cell: a value
// of the column's type, the driver's null of that kind, and any other value
// an edit stores (another type, another null, no value at all).
#include "tests/support/omNamedRows.h"

#include "platform/data/omRowCache.h"

#include <QDateTime>

#include <gtest/gtest.h>

using omdata::RowCache;

namespace {

struct KindCase {
    const char *name;
    RowCache::Kind kind;
    QVariant typed;  // a value of the column's own type
    QVariant null;   // the null the driver gives for the kind
};
void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.name;
}

bool same(const QVariant &a, const QVariant &b)
{
    return a.metaType() == b.metaType() && a.isNull() == b.isNull() && a == b;
}

class RowCacheKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(RowCacheKinds, CellsReadBackWhatWasStored)
{
    const KindCase &c = GetParam();
    for (const int reserved : {0, 2, 100}) {  // rows grown one batch after another, or room made beforehand
        SCOPED_TRACE(reserved);
        RowCache cache;
        cache.reset({c.kind, RowCache::Kind::Text});
        cache.reserve(reserved);
        const QList<QVariant> values = {c.typed,
                                        c.null,
                                        QVariant(),
                                        QVariant(QStringLiteral("7")),
                                        QVariant(qint64(7)),
                                        QVariant(QMetaType::fromType<bool>()),
                                        QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4)))};
        for (int i = 0; i < values.size(); ++i)
            EXPECT_EQ(cache.appendRow(), i);
        EXPECT_TRUE(same(cache.value(0, 0), c.null)) << "a new row is null";
        for (int i = 0; i < values.size(); ++i)
            cache.setValue(i, 0, values[i]);
        for (int i = 0; i < values.size(); ++i)
            EXPECT_TRUE(same(cache.value(i, 0), values[i])) << "row " << i << ": " << qPrintable(values[i].toString());

        // an odd value replaced by a typed one, a typed one by an odd one
        cache.setValue(3, 0, c.typed);
        cache.setValue(0, 0, QVariant(QStringLiteral("odd")));
        EXPECT_TRUE(same(cache.value(3, 0), c.typed));
        EXPECT_TRUE(same(cache.value(0, 0), QVariant(QStringLiteral("odd"))));

        // rows as edit buffers, a deleted row, rows added after the cache was squeezed
        cache.setRow(1, {c.typed, QStringLiteral("text")});
        const QList<QVariant> row = cache.row(1);
        ASSERT_EQ(row.size(), 2);
        EXPECT_TRUE(same(row[0], c.typed));
        EXPECT_TRUE(same(row[1], QVariant(QStringLiteral("text"))));
        cache.releaseRow(1);
        EXPECT_TRUE(same(cache.value(1, 0), c.null));
        EXPECT_TRUE(same(cache.value(1, 1), QVariant()));
        cache.squeeze();
        const int added = cache.appendRow();
        EXPECT_EQ(added, int(values.size()));
        EXPECT_TRUE(same(cache.value(added, 0), c.null));
        EXPECT_TRUE(same(cache.value(4, 0), values[4]));
        EXPECT_FALSE(cache.value(added + 1, 0).isValid());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RowCacheKinds,
    ::testing::Values(
        KindCase{"int", RowCache::Kind::Int, QVariant(-5), QVariant(QMetaType::fromType<int>())},
        KindCase{"uint", RowCache::Kind::UInt, QVariant(5u), QVariant(QMetaType::fromType<int>())},
        KindCase{"longlong", RowCache::Kind::LongLong, QVariant(qlonglong(1) << 40),
                 QVariant(QMetaType::fromType<qlonglong>())},
        KindCase{"ulonglong", RowCache::Kind::ULongLong, QVariant(qulonglong(1) << 63),
                 QVariant(QMetaType::fromType<qlonglong>())},
        KindCase{"double", RowCache::Kind::Double, QVariant(2.5), QVariant(QMetaType::fromType<double>())},
        KindCase{"date", RowCache::Kind::Date, QVariant(QDate(2024, 2, 29)), QVariant(QMetaType::fromType<QDate>())},
        KindCase{"time", RowCache::Kind::Time, QVariant(QTime(13, 45, 10)), QVariant(QMetaType::fromType<QTime>())},
        KindCase{"datetime", RowCache::Kind::DateTime, QVariant(QDateTime(QDate(2024, 3, 31), QTime(2, 30, 0, 5))),
                 QVariant(QMetaType::fromType<QDateTime>())},
        KindCase{"text", RowCache::Kind::Text, QVariant(QStringLiteral("Kältemaschine")), QVariant()},
        KindCase{"bytes", RowCache::Kind::Bytes, QVariant(QByteArray("\x00\x01\xff", 3)),
                 QVariant(QMetaType::fromType<QByteArray>())}),
    omtest::RowName());

}  // namespace

namespace {

void storeText(RowCache &cache, int row, int column, const QString &text)
{
    std::copy(text.utf16(), text.utf16() + text.size(), cache.textRoom(text.size()));
    cache.storeText(row, column, text.size());
}

// Texts written in place lie in one store for all columns: each cell reads
// back its own text (the same text down a column, a text the one before
// begins with, an empty one, a long one that makes the store move), and an
// edit or the squeeze after reading changes no other cell.
TEST(RowCacheTexts, EachCellReadsItsOwnText)
{
    const QString longText = QString(5000, u'ä') + QStringLiteral("end");
    const QList<QList<QVariant>> rows = {
        {QStringLiteral("North"), QStringLiteral("Submitted")},
        {QStringLiteral("North"), QStringLiteral("Submit")},
        {QStringLiteral("South"), QStringLiteral("Submit")},
        {QStringLiteral("North Plant"), QVariant()},
        {QString(u""_qs), QString(u""_qs)},
        {QString(u""_qs), longText},
        {QVariant(), longText},
        {QStringLiteral("Kältemaschine 😀"), QStringLiteral("North")},
    };
    RowCache cache;
    cache.reset({RowCache::Kind::Text, RowCache::Kind::Int, RowCache::Kind::Text});
    for (const QList<QVariant> &values : rows) {
        const int row = cache.appendRow();
        for (int c : {0, 1})
            if (values[c].isValid())
                storeText(cache, row, c * 2, values[c].toString());
    }
    const auto expectRows = [&](const QList<QList<QVariant>> &want) {
        for (int r = 0; r < want.size(); ++r) {
            for (int c : {0, 1}) {
                const QVariant got = cache.value(r, c * 2);
                EXPECT_EQ(got.metaType(), want[r][c].metaType()) << r << " " << c;
                EXPECT_EQ(got, want[r][c]) << r << " " << c;
                const QStringView text = cache.storedText(r, c * 2);
                EXPECT_EQ(text.isNull(), !want[r][c].isValid()) << r << " " << c;
                EXPECT_EQ(text, want[r][c].toString()) << r << " " << c;
            }
        }
    };
    expectRows(rows);
    EXPECT_TRUE(cache.storedText(0, 1).isNull());  // a column of numbers

    cache.squeeze();
    QList<QList<QVariant>> edited = rows;
    cache.setValue(1, 0, QStringLiteral("South"));
    edited[1][0] = QStringLiteral("South");
    cache.setValue(2, 2, QStringLiteral("Done"));
    edited[2][1] = QStringLiteral("Done");
    cache.setValue(3, 0, QVariant(7));  // kept aside: no text in place
    edited[3][0] = QVariant(7);
    const int added = cache.appendRow();
    storeText(cache, added, 0, QStringLiteral("North"));
    edited.append({QStringLiteral("North"), QVariant()});
    EXPECT_TRUE(cache.storedText(3, 0).isNull());
    for (int r = 0; r < edited.size(); ++r) {
        for (int c : {0, 1}) {
            const QVariant got = cache.value(r, c * 2);
            EXPECT_EQ(got.metaType(), edited[r][c].metaType()) << r << " " << c;
            EXPECT_EQ(got, edited[r][c]) << r << " " << c;
        }
    }
}

// A date-time stored as the driver's date and time reads back as the local
// date-time Qt's driver makes of them, whatever they are: a date-time the
// clock skips or repeats, milliseconds, an invalid date or time, a moment
// repeated in a row.
TEST(RowCacheDateTimes, ReadBackAsTheDateTimeOfTheirDateAndTime)
{
    const std::pair<QDate, QTime> cases[] = {
        {QDate(2024, 3, 31), QTime(2, 30)},   // skipped where clocks go forward
        {QDate(2024, 10, 27), QTime(2, 30)},  // repeated where they go back
        {QDate(2024, 2, 29), QTime(23, 59, 59, 999)},
        {QDate(2024, 2, 29), QTime(23, 59, 59, 999)},
        {QDate(1, 1, 1), QTime(0, 0)},
        {QDate(2024, 2, 30), QTime(1, 2, 3)},  // no such date
        {QDate(2024, 1, 1), QTime(25, 0, 0)},  // no such time
        {QDate(-100, 3, 1), QTime(12, 0)},
    };
    RowCache cache;
    cache.reset({RowCache::Kind::DateTime, RowCache::Kind::DateTime});
    for (const auto &[date, time] : cases) {
        const int row = cache.appendRow();
        cache.storeDateTime(row, 0, date, time);
        cache.storeDateTime(row, 1, date, time);
    }
    cache.appendRow();
    for (int read = 0; read < 2; ++read) {  // a second time from the date-times kept
        for (int r = 0; r < int(std::size(cases)); ++r) {
            const QDateTime want(cases[r].first, cases[r].second);
            for (int c : {0, 1}) {
                const QVariant got = cache.value(r, c);
                ASSERT_EQ(got.metaType(), QMetaType::fromType<QDateTime>());
                EXPECT_EQ(got.toDateTime().isValid(), want.isValid()) << r;
                EXPECT_EQ(got.toDateTime(), want) << r;
                EXPECT_EQ(got.toDateTime().date(), want.date()) << r;
                EXPECT_EQ(got.toDateTime().time(), want.time()) << r;
                EXPECT_EQ(got.toDateTime().timeSpec(), Qt::LocalTime) << r;
            }
        }
    }
    EXPECT_TRUE(same(cache.value(int(std::size(cases)), 0), QVariant(QMetaType::fromType<QDateTime>())));
}

}  // namespace

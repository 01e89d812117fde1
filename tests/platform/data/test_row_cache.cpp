// The typed row cache gives back exactly what was stored in a cell: a value
// of the column's type, the driver's null of that kind, and any other value
// an edit stores (another type, another null, no value at all).
#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/data/omRowCache.h"
#include "tests/support/omNamedRows.h"

using omdata::RowCache;

namespace {

struct KindCase {
    const char *name;
    RowCache::Kind kind;
    QVariant typed;        // a value of the column's own type
    QVariant null;         // the null the driver gives for the kind
};
void PrintTo(const KindCase &c, std::ostream *os) { *os << c.name; }

bool same(const QVariant &a, const QVariant &b)
{
    return a.metaType() == b.metaType() && a.isNull() == b.isNull() && a == b;
}

class RowCacheKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(RowCacheKinds, CellsReadBackWhatWasStored)
{
    const KindCase &c = GetParam();
    for (const int reserved : {0, 2, 100}) {   // rows grown one batch after another, or room made beforehand
        SCOPED_TRACE(reserved);
        RowCache cache;
        cache.reset({c.kind, RowCache::Kind::Text});
        cache.reserve(reserved);
        const QList<QVariant> values = {c.typed, c.null, QVariant(), QVariant(QStringLiteral("7")), QVariant(qint64(7)),
                                        QVariant(QMetaType::fromType<bool>()), QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4)))};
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
        KindCase{"longlong", RowCache::Kind::LongLong, QVariant(qlonglong(1) << 40), QVariant(QMetaType::fromType<qlonglong>())},
        KindCase{"ulonglong", RowCache::Kind::ULongLong, QVariant(qulonglong(1) << 63), QVariant(QMetaType::fromType<qlonglong>())},
        KindCase{"double", RowCache::Kind::Double, QVariant(2.5), QVariant(QMetaType::fromType<double>())},
        KindCase{"date", RowCache::Kind::Date, QVariant(QDate(2024, 2, 29)), QVariant(QMetaType::fromType<QDate>())},
        KindCase{"time", RowCache::Kind::Time, QVariant(QTime(13, 45, 10)), QVariant(QMetaType::fromType<QTime>())},
        KindCase{"datetime", RowCache::Kind::DateTime, QVariant(QDateTime(QDate(2024, 3, 31), QTime(2, 30, 0, 5))),
                 QVariant(QMetaType::fromType<QDateTime>())},
        KindCase{"text", RowCache::Kind::Text, QVariant(QStringLiteral("Kältemaschine")), QVariant()},
        KindCase{"bytes", RowCache::Kind::Bytes, QVariant(QByteArray("\x00\x01\xff", 3)),
                 QVariant(QMetaType::fromType<QByteArray>())}),
    omtest::RowName());

} // namespace

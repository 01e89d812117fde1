// The texts of stored date-times, written digit by digit, are the texts Qt's
// formatter gives: as the grid shows them and as QVariant::toString() gives
// them to the exports.
#include "tests/support/omNamedRows.h"

#include "platform/data/omField.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace omdata;

namespace {

struct TextCase {
    const char *name;
    QVariant value;
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TextCase. With it a failing row is shown by its name.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class ValueTexts : public ::testing::TestWithParam<TextCase> {};

// Qt's own formatter supplies the expected texts at run time, so no row carries a written-out
// result.
TEST_P(ValueTexts, AreTheTextsQtsFormatterGives)
{
    const QVariant &v = GetParam().value;
    QString shown;
    // An invalid QDateTime still has this type, so the "invalid" row comes here and Qt gives it an
    // empty text. Only plain QDate rows go to the other branch.
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime t = v.toDateTime();
        // Midnight is shown as the date alone, and the comparison counts milliseconds:
        // 00:00:00.000 gives "03/04/2026", while 00:00:00.001 gives "03/04/2026 12:00:00 AM".
        shown = t.time() == QTime(0, 0) ? t.toString(QStringLiteral("MM/dd/yyyy"))
                                        : t.toString(QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
    } else {
        shown = v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    }
    EXPECT_EQ(variantText(v), shown);
    // Unlike the shown text, this one keeps the milliseconds, padded to three digits: 89 ms ends
    // in ".089".
    EXPECT_EQ(valueString(v), v.toString());
}

// With no time zone given, Qt takes the value as local time.
QDateTime local(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// The rows sit where digit-by-digit writing can slip: the hour as 12 at noon, years shorter than
// four digits, the step from 9999 to 10000, a negative year, and UTC or offset times, whose
// toString() text also carries the zone.
INSTANTIATE_TEST_SUITE_P(Values, ValueTexts,
                         ::testing::Values(TextCase{"midnight", local(2026, 3, 4, 0, 0, 0)},
                                           TextCase{"just_after_midnight", local(2026, 3, 4, 0, 0, 0, 1)},
                                           TextCase{"morning", local(2026, 3, 4, 5, 6, 7, 89)},
                                           TextCase{"noon", local(2026, 12, 31, 12, 0, 0)},
                                           TextCase{"afternoon", local(2026, 12, 31, 13, 59, 59, 999)},
                                           TextCase{"late_evening", local(2026, 1, 9, 23, 5, 0)},
                                           TextCase{"ten_in_the_morning", local(2026, 1, 9, 10, 10, 10)},
                                           TextCase{"early_year", local(999, 1, 2, 3, 4, 5, 6)},
                                           TextCase{"first_year", local(1, 1, 1, 1, 1, 1)},
                                           TextCase{"last_year", local(9999, 12, 31, 23, 59, 59, 999)},
                                           TextCase{"after_the_last_year", local(10000, 1, 1, 1, 0, 0)},
                                           TextCase{"before_the_first_year", local(-44, 3, 15, 11, 0, 0)},
                                           TextCase{"utc", QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC)},
                                           TextCase{"offset", QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7),
                                                                        Qt::OffsetFromUTC, 3600)},
                                           TextCase{"invalid", QDateTime()}, TextCase{"date", QDate(2024, 2, 29)},
                                           TextCase{"early_date", QDate(12, 2, 29)}),
                         omtest::RowName());

}  // namespace

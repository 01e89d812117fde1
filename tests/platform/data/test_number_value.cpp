// Which values are numbers, by their type: every integer and floating-point
// type of any width, never a truth value, a character or a text of digits.
// compareValues compares exactly those as numbers.
#include "tests/support/omNamedRows.h"

#include "platform/data/omFilterText.h"
#include "platform/data/omNumberValue.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace omdata;

namespace {

struct NumberCase {
    const char *name;
    QVariant nine;  // the value 9, or what stands for it
    bool number;
};
void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << c.name;
}

class NumberValues : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberValues, CountByTheirTypeAndCompareAsNumbersExactlyWhenCounted)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(isNumber(c.nine), c.number);
    // 9 is less than 10 as a number and more than "10" as a text.
    EXPECT_EQ(compareValues(c.nine, QVariant(QStringLiteral("10")), true) < 0, c.number);
}

INSTANTIATE_TEST_SUITE_P(
    Types, NumberValues,
    ::testing::Values(NumberCase{"int", QVariant(9), true}, NumberCase{"uint", QVariant(9u), true},
                      NumberCase{"long", QVariant::fromValue(9L), true},
                      NumberCase{"ulong", QVariant::fromValue(9UL), true},
                      NumberCase{"qlonglong", QVariant(qlonglong(9)), true},
                      NumberCase{"qulonglong", QVariant(qulonglong(9)), true},
                      NumberCase{"short", QVariant::fromValue(short(9)), true},
                      NumberCase{"ushort", QVariant::fromValue(ushort(9)), true},
                      NumberCase{"qint8", QVariant::fromValue(qint8(9)), true},
                      NumberCase{"quint8", QVariant::fromValue(quint8(9)), true},
                      NumberCase{"float", QVariant(9.0f), true}, NumberCase{"double", QVariant(9.0), true},
                      NumberCase{"text of digits", QVariant(QStringLiteral("9")), false},
                      NumberCase{"bytes of digits", QVariant(QByteArray("9")), false},
                      NumberCase{"truth value", QVariant(true), false},
                      NumberCase{"char", QVariant::fromValue('9'), false},
                      NumberCase{"QChar", QVariant(QChar(u'9')), false},
                      NumberCase{"date", QVariant(QDate(2009, 9, 9)), false}),
    omtest::RowName());

// A truth value is no number, yet a filter that compares it with a number
// ("Active=1") still compares it as 0 or 1.
TEST(TruthValues, ComparedWithANumberCompareAsZeroOrOne)
{
    EXPECT_EQ(compareValues(QVariant(true), QVariant(1.0), true), 0);
    EXPECT_EQ(compareValues(QVariant(false), QVariant(0), true), 0);
    EXPECT_LT(compareValues(QVariant(false), QVariant(1), true), 0);
    EXPECT_GT(compareValues(QVariant(2.0), QVariant(true), true), 0);
}

}  // namespace

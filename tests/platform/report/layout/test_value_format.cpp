// A number format applies to a value of every number type (omdata::isNumber)
// and to nothing else: a truth value or a text of digits prints as it is.
#include "platform/report/layout/omValueFormat.h"

#include <gtest/gtest.h>

TEST(ValueFormat, ANumberFormatAppliesToEveryNumberTypeAndToNothingElse)
{
    const struct {
        const char *name;
        QVariant value;
        const char *printed;
    } cases[] = {
        {"int", QVariant(1234), "1234.00"},
        {"long", QVariant::fromValue(1234L), "1234.00"},
        {"ulong", QVariant::fromValue(1234UL), "1234.00"},
        {"qint8", QVariant::fromValue(qint8(-12)), "-12.00"},
        {"quint8", QVariant::fromValue(quint8(12)), "12.00"},
        {"double", QVariant(1234.5), "1234.50"},
        {"truth value", QVariant(true), "True"},
        {"text of digits", QVariant(QStringLiteral("1234")), "1234"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(omreport::formatValue(c.value, QStringLiteral("0.00")), QString::fromUtf8(c.printed)) << c.name;
}

/*
 * Checks small text helpers on their edge cases: cutting by position, shortening, reading
 * "name=value" lines and converting between bool and int. Positions and lengths out of range give
 * a shorter or empty text, not an error.
 */
#include "common/forms/TextRoutines.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(TextRoutines, CopyFromTo)
{
    const struct {
        // Positions count from 1 and both ends are included, so 3 to 3 gives "c". A start below 1
        // counts as 1, and an end past the text stops at its last character.
        int start;
        int end;
        QString result;
    } cases[] = {
        {1, 3, "abc"}, {0, 3, "abc"}, {-5, 2, "ab"}, {4, 6, "def"}, {4, 2, ""}, {5, 99, "ef"}, {7, 9, ""}, {3, 3, "c"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CopyFromTo("abcdef", c.start, c.end), c.result) << c.start << ".." << c.end;
    EXPECT_EQ(CopyFromTo("", 1, 5), "");
}

TEST(TextRoutines, TruncateWithEllipsis)
{
    const QString long140(140, u'x');
    // The dots count towards the limit: 132 - 3 = 129 characters stay.
    const QString result = TruncateWithEllipsis(long140, 132);
    EXPECT_EQ(result.size(), 132);
    EXPECT_EQ(result, QString(129, u'x') + "...");
    const QString exact(132, u'y');
    EXPECT_EQ(TruncateWithEllipsis(exact, 132), exact);
    EXPECT_EQ(TruncateWithEllipsis("abcdef", 3), "...");
    // Too short for three dots, so the text is just cut.
    EXPECT_EQ(TruncateWithEllipsis("abcdef", 2), "ab");
    EXPECT_EQ(TruncateWithEllipsis("abcdef", -1), "");
}

TEST(TextRoutines, ValueAfterEquals)
{
    EXPECT_EQ(ValueAfterEquals("Top=12"), "12");
    EXPECT_EQ(ValueAfterEquals("AppStyle= a=b "), " a=b ");  // untrimmed, after the first "="
    EXPECT_EQ(ValueAfterEquals("DefaultTab="), "");
    EXPECT_EQ(ValueAfterEquals("no key here"), "");
}

TEST(TextRoutines, DefinitionLinesAcceptEveryLineBreak)
{
    // A final break adds no empty line.
    EXPECT_EQ(DefinitionLines("a=1\r\nb=2\r\n"), QStringList({"a=1", "b=2"}));
    EXPECT_EQ(DefinitionLines("a=1\nb=2\rc=3"), QStringList({"a=1", "b=2", "c=3"}));
    EXPECT_EQ(DefinitionLines("a=1\r\n\r\nb=2"), QStringList({"a=1", "", "b=2"}));
    EXPECT_TRUE(DefinitionLines("").isEmpty());
}

TEST(TextRoutines, BoolIntConversions)
{
    EXPECT_EQ(BoolToInt(true), 1);
    EXPECT_EQ(BoolToInt(false), 0);
    EXPECT_TRUE(IntToBool(-1));
    EXPECT_TRUE(IntToBool(2));
    EXPECT_FALSE(IntToBool(0));
}

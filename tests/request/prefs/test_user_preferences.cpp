/*
 * Checks the text form of the preference record, one "key=value" line per preference.
 * ApplyUserPreferenceLines() reads such text into a TAppInfo and UserPreferenceLines() writes it
 * out again. Each test starts from a reset record, because reading only overwrites the fields it
 * finds lines for and leaves the rest at their reset values.
 */
#include "request/prefs/UserPreferences.h"

#include <gtest/gtest.h>

namespace {

// A preference row as the client writes it and as rows of earlier versions
// of the program are stored.
const QString kStoredRow = QStringLiteral("AppStyle=Office2019Black\r\n"
                                          "GridFont=Segoe UI\r\n"
                                          "GridFontSize=10\r\n"
                                          "GridRowHeight=120\r\n"
                                          "Rap=0\r\n"
                                          "DockPosition=2\r\n"
                                          "ButtonDisplay=1\r\n"
                                          "ImagePosition=3\r\n"
                                          "DropDownArrows=0\r\n"
                                          "ShowName=1\r\n"
                                          "HideImages=1\r\n"
                                          "Tabs=4\r\n"
                                          "PromptClose=1\r\n"
                                          "FormFont=Tahoma\r\n"
                                          "FormFontSize=9\r\n"
                                          "DefaultTab=tabData\r\n");

TAppInfo resetInfo()
{
    TAppInfo info;
    ResetUserPreferences(info);
    return info;
}

}  // namespace

TEST(UserPreferences, StoredRowLoadsAndWritesBackByteForByte)
{
    // Apart from FormFont, every value in the row differs from its reset value, so a line that was
    // skipped would show.
    TAppInfo info = resetInfo();
    ASSERT_TRUE(ApplyUserPreferenceLines(kStoredRow, info));
    EXPECT_EQ(info.AppStyle, "Office2019Black");
    EXPECT_EQ(info.GridFont, "Segoe UI");
    EXPECT_EQ(info.GridFontSize, 10);
    EXPECT_EQ(info.GridRowHeight, 120);
    EXPECT_EQ(info.Rap, 0);
    EXPECT_EQ(info.DockPosition, 2);
    EXPECT_EQ(info.ButtonDisplay, 1);
    EXPECT_EQ(info.ImagePosition, 3);
    EXPECT_EQ(info.DropDownArrows, 0);
    EXPECT_EQ(info.ShowName, 1);
    EXPECT_EQ(info.HideImages, 1);
    EXPECT_EQ(info.Tabs, 4);
    EXPECT_EQ(info.PromptClose, 1);
    EXPECT_EQ(info.FormFont, "Tahoma");
    EXPECT_EQ(info.FormFontSize, 9);
    EXPECT_EQ(info.DefaultTab, "tabData");
    // Holds only while the writer keeps this key order and ends each line, the last one included,
    // with "\r\n".
    EXPECT_EQ(UserPreferenceLines(info), kStoredRow);
}

TEST(UserPreferences, ResetValuesWriteTheDefaultRow)
{
    const TAppInfo info = resetInfo();
    EXPECT_EQ(info.PromptClose, 0);
    // The memo and report fonts are reset too but are not part of the written row below.
    EXPECT_EQ(info.MemoFont, "Tahoma");
    EXPECT_EQ(info.MemoFontSize, 9);
    EXPECT_EQ(info.RptFont, "Tahoma");
    EXPECT_EQ(info.RptFontSize, 8);
    // An empty DefaultTab still gets its line, with nothing after the equals sign.
    EXPECT_EQ(UserPreferenceLines(info),
              "AppStyle=TheAsphaltWorld\r\nGridFont=Tahoma\r\nGridFontSize=8\r\nGridRowHeight=100\r\nRap=1\r\n"
              "DockPosition=0\r\nButtonDisplay=0\r\nImagePosition=0\r\nDropDownArrows=1\r\nShowName=0\r\n"
              "HideImages=0\r\nTabs=0\r\nPromptClose=0\r\nFormFont=Tahoma\r\nFormFontSize=8\r\nDefaultTab=\r\n");
}

TEST(UserPreferences, OrderExtraLinesAndLineBreaksDoNotMatter)
{
    TAppInfo info = resetInfo();
    // The unknown key and the blank line are passed over without failing, and the last line needs
    // no line break.
    ASSERT_TRUE(ApplyUserPreferenceLines("Unknown=5\nFormFontSize=11\r\n\r\nGridFontSize=12\rTabs=2", info));
    EXPECT_EQ(info.FormFontSize, 11);
    EXPECT_EQ(info.FormFont, "Tahoma");  // the size line does not touch the font name
    EXPECT_EQ(info.GridFontSize, 12);
    EXPECT_EQ(info.GridFont, "Tahoma");
    EXPECT_EQ(info.Tabs, 2);
}

TEST(UserPreferences, KeysMatchAnywhereAndValuesStayUntrimmed)
{
    TAppInfo info = resetInfo();
    // The value is everything after the key's own equals sign. "Dark=Blue " therefore keeps its
    // second equals sign and its trailing space, and " Noto Sans" its leading one.
    ASSERT_TRUE(
        ApplyUserPreferenceLines("  AppStyle=Dark=Blue \r\nxGridFont= Noto Sans\r\nDefaultTab=Ünïcødé\r\n", info));
    EXPECT_EQ(info.AppStyle, "Dark=Blue ");
    EXPECT_EQ(info.GridFont, " Noto Sans");
    EXPECT_EQ(info.DefaultTab, "Ünïcødé");
}

TEST(UserPreferences, ValueThatIsNoNumberStopsAtThatLine)
{
    TAppInfo info = resetInfo();
    // A false result does not mean an unchanged record: the lines before the bad one have already
    // been applied.
    EXPECT_FALSE(ApplyUserPreferenceLines("Rap=0\r\nGridRowHeight=tall\r\nTabs=3\r\n", info));
    EXPECT_EQ(info.Rap, 0);              // before the bad line: applied
    EXPECT_EQ(info.GridRowHeight, 100);  // the bad line: reset value kept
    EXPECT_EQ(info.Tabs, 0);             // after it: not applied
    // An empty value is no number either, so a numeric key with nothing after it fails as well.
    EXPECT_FALSE(ApplyUserPreferenceLines("PromptClose=\r\n", info));
}

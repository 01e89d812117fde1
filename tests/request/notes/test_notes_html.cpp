/*
 * Checks the text functions behind the notes editor: dropping checkbox values and page rules from
 * HTML, building checkbox markup, forming image addresses and reading the direction setting. The
 * functions are called directly with strings, so no window is opened and the tests share no state.
 * Three of the tests loop over a table of inputs with the exact result wanted, and SCOPED_TRACE
 * adds the row to a failure so that the loop can run on past it.
 */
#include "request/notes/AddImageDialog.h"
#include "request/notes/NotesHtml.h"

#include <gtest/gtest.h>

namespace {
struct TextCase {
    const char *given;
    const char *expected;
};
}  // namespace

TEST(StripCheckboxValues, RemovesOnlyAValueRightAfterTheCheckboxType)
{
    // Just the value goes and the spaces on both sides stay, so the first row ends up with two
    // spaces before id. The match is exact: TYPE in capitals is left alone, and so is a value
    // whose quote never closes.
    const TextCase cases[] = {
        {R"(<input type="checkbox" value="Pump ok" id="a">)", R"(<input type="checkbox"  id="a">)"},
        {R"(<input id="L" name="L" type="checkbox" />)", R"(<input id="L" name="L" type="checkbox" />)"},
        {R"(<input type="checkbox" value="x" name="n"><input type="checkbox" value="" id="y">)",
         R"(<input type="checkbox"  name="n"><input type="checkbox"  id="y">)"},
        {R"(<input TYPE="checkbox" value="x">)", R"(<input TYPE="checkbox" value="x">)"},
        {R"(<input type="checkbox" value="open>)", R"(<input type="checkbox" value="open>)"},
        {"plain text", "plain text"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(StripCheckboxValues(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected));
    }
}

TEST(CleanEditorHtml, RemovesPageRulesWithMarginsUpToTheFirstWithout)
{
    // Removal stops at the first rule without a margin: in the fourth row the first rule goes,
    // "size:A4" ends the run and the later margin rule stays. Capitals do not matter here, and a
    // rule with no brace is cut to the end of the text.
    const TextCase cases[] = {
        {"<style>@page { margin: 1in } p {}</style>", "<style> p {}</style>"},
        {"<style>@Page {MARGIN:0}@PAGE{Margin-left:2cm}</style>", "<style></style>"},
        {"@page {size: A4} @page {margin:0}", "@page {size: A4} @page {margin:0}"},
        {"@page {margin:0}@page {size:A4}@page{margin:1}", "@page {size:A4}@page{margin:1}"},
        {"x @page margin without brace", "x "},
        {R"(<input type="checkbox" value="v" id="c">)", R"(<input type="checkbox"  id="c">)"},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(CleanEditorHtml(QString::fromUtf8(c.given)), QString::fromUtf8(c.expected));
    }
}

TEST(CheckboxMarkup, DescriptionNamesEveryPartAndLinesMakeTableRows)
{
    EXPECT_EQ(CheckboxMarkup(QStringLiteral("Check oil")),
              QStringLiteral("<input type=\"checkbox\" name=\"Check oil\" value=\"Check oil\" id=\"Check oil\"> "
                             "<label for=\"Check oil\">Check oil</label>"));
    // Quotes and brackets stay text and cannot end the attribute.
    EXPECT_EQ(CheckboxMarkup(QStringLiteral("a\"><b>")),
              QStringLiteral(
                  "<input type=\"checkbox\" name=\"a&quot;&gt;&lt;b&gt;\" value=\"a&quot;&gt;&lt;b&gt;\" "
                  "id=\"a&quot;&gt;&lt;b&gt;\"> <label for=\"a&quot;&gt;&lt;b&gt;\">a&quot;&gt;&lt;b&gt;</label>"));
    const QString table = CheckboxTableMarkup({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    EXPECT_TRUE(table.startsWith(QStringLiteral("<table class=\"CheckboxWizTable\"><tr class=\"CheckboxWizRow\">"
                                                "<td class=\"CheckboxWizCheck\"><input id=\"One\" name=\"One\" "
                                                "type=\"checkbox\" /></td><td class=\"CheckboxWizCell\">"
                                                "<label for=\"One\">One</label></td></tr>")));
    // The checks on start and end hold the first and last row; the count rules out a lost or
    // doubled one between them.
    EXPECT_EQ(table.count(QStringLiteral("<tr class=\"CheckboxWizRow\">")), 3);
    EXPECT_TRUE(table.endsWith(QStringLiteral("<label for=\"Three\">Three</label></td></tr></table>")));
}

TEST(ImageAddress, FilesGetForwardSlashesAndAddressesAScheme)
{
    const struct {
        const char *file;
        const char *url;
        const char *address;
    } cases[] = {
        {R"(C:\Pics\pump 1.png)", "", "file://C:/Pics/pump 1.png"},
        {"/home/ann/pump.png", "", "file:///home/ann/pump.png"},
        {"FILE://server/pics/a.png", "", "FILE://server/pics/a.png"},
        {"/a.png", "http://ignored", "file:///a.png"},
        {"", "example.com/a.png", "http://example.com/a.png"},
        {"", "HTTPS://example.com/a.png", "HTTPS://example.com/a.png"},
        {"", "http://example.com/a.png", "http://example.com/a.png"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(ImageAddress(QString::fromUtf8(c.file), QString::fromUtf8(c.url)), QString::fromUtf8(c.address));
    }
}

TEST(EditorDirection, UnspecifiedCountsAsRightToLeft)
{
    EXPECT_TRUE(EditorDirectionIsRightToLeft(QStringLiteral("Right to Left")));
    EXPECT_TRUE(EditorDirectionIsRightToLeft(QStringLiteral("Unspecified")));
    // The comparison is exact: "right to left" in small letters does not count, nor does the empty
    // string.
    for (const char *other : {"", "Left to Right", "right to left", "Other"})
        EXPECT_FALSE(EditorDirectionIsRightToLeft(QString::fromUtf8(other))) << other;
}

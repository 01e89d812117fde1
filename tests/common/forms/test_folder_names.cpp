/*
 * Checks how a folder setting becomes a usable path and how file names are split at their first
 * dot. Blank and keyword settings lead to the Documents folder, Windows drives and shares fall
 * back to it with a log line, and other folders are kept apart from light trimming. The expected
 * Documents folder is asked of Qt, so no path of one account is fixed in the tests.
 */
#include "tests/support/omLogCapture.h"

#include "common/forms/FolderNames.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace

TEST(FolderNames, ResolveFolderNameGivesDocumentsForEmptyAndKeywords)
{
    // An empty location would let the comparisons below pass with two empty texts.
    ASSERT_FALSE(documents().isEmpty());
    // The list varies what the match ignores: letter case, outer blanks, a leading "$", the blank
    // inside "my documents" and a trailing separator.
    for (const QString setting : {"", "   ", "Documents", "$documents", "MyDocuments", "$MYDOCUMENTS",
                                  "  my documents  ", "$My Documents", "THIS PC/", "this pc"})
        EXPECT_EQ(ResolveFolderName(setting), documents()) << setting.toStdString();
    EXPECT_EQ(DocumentsFolder(), documents());
}

TEST(FolderNames, ResolveFolderNameKeepsOtherFolders)
{
    const struct {
        QString setting;
        QString folder;
    } cases[] = {
        {"/srv/exports", "/srv/exports"},
        {"/srv/exports/", "/srv/exports"},           // a trailing separator is dropped
        {"  /srv/exports  ", "/srv/exports"},        // blanks are trimmed
        {"/srv/exports/ ", "/srv/exports/"},         // but a separator before a blank stays
        {"/srv/My Documents", "/srv/My Documents"},  // a keyword only counts as the whole setting
        {"/", "/"},                                  // the root folder stays a folder
    };
    for (const auto &c : cases)
        EXPECT_EQ(ResolveFolderName(c.setting), c.folder) << c.setting.toStdString();
}

// The settings row and the settings file are shared with the programs on
// Windows: a drive or a network share names no folder here, and the setting
// gives the Documents folder, with a line in the log that names it.
TEST(FolderNames, AWindowsDriveOrShareGivesDocumentsAndALogLine)
{
    const struct {
        QString setting;
        // True for a single letter and a colon at the start, after blanks, or for two leading
        // backslashes. "CC:\x" has two letters and "/srv/C:\x" has its drive further in, so
        // neither counts.
        bool windowsOnly;
    } cases[] = {
        {"C:\\OrvaneTech\\Exports", true},  {" c:/exports/ ", true},   {"D:", true},
        {"C:\\", true},                      {"\\\\server\\share\\Exports", true}, {"\\\\?\\C:\\x", true},
        {"/srv/exports", false},              {"exports\\daily", false}, {"CC:\\x", false},
        {"/srv/C:\\x", false},               {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        EXPECT_EQ(IsWindowsOnlyFolder(c.setting), c.windowsOnly);
        omtest::LogCapture log;
        // The captured lines are static and would otherwise still hold those of the previous case.
        omtest::LogCapture::lines.clear();
        const QString resolved = ResolveFolderName(c.setting);
        // This call is given a name for the setting and puts it in its log line. ResolveFolderName
        // logs without one, so the order of the two calls decides which text is in lines[0] and
        // which in lines[1].
        const QString usable = UsableFolderSetting(c.setting, QStringLiteral("FolderName of [Install]"));
        if (!c.windowsOnly) {
            // A usable setting comes back unchanged, so an empty one stays empty here although
            // ResolveFolderName turns it into Documents.
            EXPECT_EQ(usable, c.setting);
            EXPECT_TRUE(omtest::LogCapture::lines.isEmpty());
            continue;
        }
        EXPECT_EQ(resolved, documents());
        EXPECT_EQ(usable, documents());
        ASSERT_EQ(omtest::LogCapture::lines.size(), 2);
        EXPECT_EQ(omtest::LogCapture::lines[0], "om.forms.folders: The folder setting \"" + c.setting.trimmed() +
                                                    "\" names a Windows drive or network share, which cannot be "
                                                    "used here; the Documents folder " +
                                                    documents() + " is used instead.");
        EXPECT_TRUE(omtest::LogCapture::lines[1].startsWith("om.forms.folders: The folder setting FolderName of "
                                                            "[Install] \"" +
                                                            c.setting.trimmed() + "\" names"));
    }
}

TEST(FolderNames, WithTrailingSeparator)
{
    // No folder must stay no folder: an added separator would make it the root folder.
    EXPECT_EQ(WithTrailingSeparator(""), "");
    EXPECT_EQ(WithTrailingSeparator("/opt/om"), "/opt/om/");
    EXPECT_EQ(WithTrailingSeparator("/opt/om/"), "/opt/om/");
}

TEST(FolderNames, DotTexts)
{
    const struct {
        QString text;
        QString before;
        // Keeps the dot, so before and after joined give the text again; blank text instead gives
        // two empty parts.
        QString after;
        // The part before the first dot, then "." and the new extension, so ".hidden" gives
        // ".pdf". Blank text is the exception and gives an empty name.
        QString asPdf;
    } cases[] = {
        {"report.xlsx", "report", ".xlsx", "report.pdf"},
        {"report.data.xlsx", "report", ".data.xlsx", "report.pdf"},  // both extensions replaced
        {"report", "report", "", "report.pdf"},
        {".hidden", "", ".hidden", ".pdf"},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TextBeforeFirstDot(c.text), c.before) << c.text.toStdString();
        EXPECT_EQ(TextAfterFirstDot(c.text), c.after) << c.text.toStdString();
        EXPECT_EQ(ChangeExtAtFirstDot(c.text, "pdf"), c.asPdf) << c.text.toStdString();
    }
}

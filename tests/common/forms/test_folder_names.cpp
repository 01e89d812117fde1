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
    ASSERT_FALSE(documents().isEmpty());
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

TEST(FolderNames, WithTrailingSeparator)
{
    EXPECT_EQ(WithTrailingSeparator(""), "");
    EXPECT_EQ(WithTrailingSeparator("/opt/om"), "/opt/om/");
    EXPECT_EQ(WithTrailingSeparator("/opt/om/"), "/opt/om/");
}

TEST(FolderNames, DotTexts)
{
    const struct {
        QString text;
        QString before;
        QString after;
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

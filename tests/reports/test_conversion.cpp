// Rewriting older templates, alone and on the current row of the list.
#include "reports/manager/RBuilderConversion.h"
#include "tests/reports/ReportsFixture.h"

using namespace omtest;

// A line gets the first rule that matches and no other: in "GIF PNG" the GIF is replaced and PNG
// stays. That rule replaces each occurrence of its word, as with Bitmap and Bitmap1, and compares
// with case.
TEST(ConvertReportStrings, RewritesLineByLineWithTheFirstMatchingRule)
{
    struct Case { QString in, out; };
    // CR, LF and CR LF all end a line and come out as CR LF. The last line gets one even if it had
    // none, blank lines are kept, and empty input stays empty.
    const Case cases[] = {
        {"object Q: TdaADOQueryDataView", "object Q: TdaFireDacQueryDataView\r\n"},
        {"daADOQueryDataView Bitmap", "daFireDacQueryDataView Bitmap\r\n"},
        {"GraphicType = 'Bitmap' Bitmap1", "GraphicType = 'AutoDetect' AutoDetect1\r\n"},
        {"A = GIF\nB = JPEG\r\nC = PNG\rD = MetaFile", "A = AutoDetect\r\nB = AutoDetect\r\nC = AutoDetect\r\nD = AutoDetect\r\n"},
        {"GIF PNG", "AutoDetect PNG\r\n"},
        {"gif png bitmap", "gif png bitmap\r\n"},
        {"a\r\n\r\nb\n", "a\r\n\r\nb\r\n"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConvertReportStrings(c.in), c.out) << c.in.toStdString();
}

TEST_F(ReportsTest, ConvertRebuildsTheRowFromItsImportedTemplate)
{
    addReport("Costs", "A", "old");
    addReport("Costs", "B", "other");
    // Just the row of group A gets this imported template, so the text found in group B at the end
    // must have come from A.
    exec("update Reports set NewDef = 'x: TdaADOQueryDataView', Converted = 'N' where ReportGroup = 'A'");
    createBuilder();
    rb->sqlReports->last();   // Costs/B: the template comes from the first row of that name
    rb->dxBarButton4Click();
    EXPECT_EQ(messages.texts(), QStringList{"The report has been converted to latest version."});
    EXPECT_EQ(rb->dataViewShown, 0);
    EXPECT_EQ(rb->sqlReports->tag(), 0);
    // The line break before the bar comes from the conversion, which ends the single line with CR
    // LF.
    EXPECT_EQ(scalar("select fdDef || '|' || Converted from Reports where ReportGroup = 'B'").toString(),
              "x: TdaFireDacQueryDataView\r\n|Y");
}

// A missing imported template counts as empty and not as a failure: the old fdDef is replaced by
// nothing and the row is flagged as converted. The coalesce is needed because joining null in SQL
// gives null.
TEST_F(ReportsTest, ConvertWithEmptyImportedTemplateLeavesAnEmptyTemplate)
{
    addReport("Costs", "A", "old");
    exec("update Reports set NewDef = null, Converted = 'N'");
    createBuilder();
    EXPECT_TRUE(rb->ConvertReportFD());
    EXPECT_EQ(scalar("select coalesce(fdDef, '') || '|' || Converted from Reports").toString(), "|Y");
}

TEST_F(ReportsTest, UnconvertFlagsEveryRow)
{
    addReport("a", "A", "x");
    addReport("b", "A", "x");
    createBuilder();
    rb->btnUnconvertClick();
    EXPECT_EQ(scalar("select count(*) from Reports where Converted = 'N'").toInt(), 2);
    EXPECT_EQ(messages.texts(), QStringList{"All reports have been flagged as unconverted."});
}

TEST_F(ReportsTest, ConvertFailureIsShownAndKeepsTheStoredTemplate)
{
    addReport("Costs", "A", "kept");
    createBuilder();
    // The trigger makes the database reject any update of the table, so the failure arises when
    // the row is stored. It is created after the row and the builder are set up.
    exec("create trigger RefuseUpdate before update on Reports begin select raise(abort, 'locked'); end");
    EXPECT_FALSE(rb->ConvertReportFD());
    EXPECT_EQ(messages.texts(), QStringList{"Failed to convert report to new FD format."});
    EXPECT_EQ(reportValue("Costs", "fdDef").toString(), "kept");
}

namespace {

struct RefusedCase {
    const char *name;
    // A plain function pointer, so the lambdas in the list of cases cannot capture; they work on
    // the running fixture through t.
    void (*prepare)(ReportsTest &t);   // leaves the list with nothing a post could store
};
void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class ConvertRefused : public ReportsTest, public ::testing::WithParamInterface<RefusedCase> {};

}  // namespace

TEST_P(ConvertRefused, IsAFailureAndChangesNothing)
{
    GetParam().prepare(*this);
    // Counted after prepare, and by SQL, so a row that is appended but not yet posted is not
    // included. A conversion that stored it would raise the count.
    const int rows = scalar("select count(*) from Reports").toInt();
    messages.shown.clear();
    rb->dxBarButton4Click();
    EXPECT_EQ(messages.texts(), QStringList{"Failed to convert report to new FD format."});
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), rows);
    EXPECT_EQ(rb->sqlReports->tag(), 0);
    // The pending new row must be given up, because a list left in editing could still post it
    // later.
    EXPECT_FALSE(rb->sqlReports->isEditing());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ConvertRefused,
    ::testing::Values(RefusedCase{"EmptyList", [](ReportsTest &t) { t.createBuilder(); }},
                      RefusedCase{"UnnamedNewRow",
                                  [](ReportsTest &t) {
                                      t.addReport("Costs", "A", "kept");
                                      t.createBuilder();
                                      // The appended row becomes the current one and has no name
                                      // by which an imported template could be found; the stored
                                      // "Costs" row must not be converted in its place.
                                      t.rb->sqlReports->append();
                                  }}),
    [](const ::testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

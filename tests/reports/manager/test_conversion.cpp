// Rewriting older templates, alone and on the current row of the list.
#include "tests/reports/manager/ReportsFixture.h"
#include "tests/support/omNamedRows.h"

#include "reports/manager/RBuilderConversion.h"

using namespace omtest;

// A line takes one rule at most, and that rule replaces each of its matches in the line. GIF PNG
// therefore becomes AutoDetect PNG, as the GIF rule fires first and the PNG rule is not tried,
// while both Bitmaps of the third case change.
TEST(ConvertReportStrings, RewritesLineByLineWithTheFirstMatchingRule)
{
    struct Case {
        QString in, out;
    };
    // Matching respects letter case, so gif png bitmap stays as it is. The line ends \n, \r\n and
    // \r come out as \r\n, and a last line without one gets it, but empty text stays empty.
    const Case cases[] = {
        {"object Q: TdaADOQueryDataView", "object Q: TdaFireDacQueryDataView\r\n"},
        {"daADOQueryDataView Bitmap", "daFireDacQueryDataView Bitmap\r\n"},
        {"GraphicType = 'Bitmap' Bitmap1", "GraphicType = 'AutoDetect' AutoDetect1\r\n"},
        {"A = GIF\nB = JPEG\r\nC = PNG\rD = MetaFile",
         "A = AutoDetect\r\nB = AutoDetect\r\nC = AutoDetect\r\nD = AutoDetect\r\n"},
        {"GIF PNG", "AutoDetect PNG\r\n"},
        {"gif png bitmap", "gif png bitmap\r\n"},
        {"a\r\n\r\nb\n", "a\r\n\r\nb\r\n"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConvertReportStrings(c.in), c.out) << c.in.toStdString();
}

// Two rows share the name Costs, so the update has to find its row by more than the name. The
// result is built from NewDef, not from the old fdDef, and the flag goes to Y.
TEST_F(ReportsTest, ConvertRebuildsTheRowFromItsOwnImportedTemplate)
{
    addReport("Costs", "A", "old");
    addReport("Costs", "B", "other");
    exec("update Reports set NewDef = 'a: TdaADOQueryDataView', Converted = 'N' where ReportGroup = 'A'");
    exec("update Reports set NewDef = 'b: TdaADOQueryDataView', Converted = 'N' where ReportGroup = 'B'");
    createBuilder();
    rb->sqlReports->last();  // Costs/B: its own template, not the first row of that name
    rb->dxBarButton4Click();
    EXPECT_EQ(messages.texts(), QStringList{"The report has been converted to latest version."});
    // The test window counts calls of showDataView instead of acting on them; a conversion must
    // not make that call.
    EXPECT_EQ(rb->dataViewShown, 0);
    EXPECT_EQ(rb->sqlReports->tag(), 0);
    EXPECT_EQ(scalar("select fdDef || '|' || Converted from Reports where ReportGroup = 'B'").toString(),
              "b: TdaFireDacQueryDataView\r\n|Y");
    EXPECT_EQ(scalar("select fdDef || '|' || Converted from Reports where ReportGroup = 'A'").toString(), "old|N");
}

TEST_F(ReportsTest, ConvertWithoutImportedTemplateKeepsTheStoredOne)
{
    // A null, an empty and a blank NewDef, here a line break between spaces, count as no imported
    // template. Copying one of them into fdDef would wipe the report, so the row is just flagged
    // as converted.
    for (const char *newDef : {"null", "''", "' \r\n '"}) {
        exec("delete from Reports");
        addReport("Costs", "A", "kept");
        exec(QStringLiteral("update Reports set NewDef = %1, Converted = 'N'").arg(QLatin1String(newDef)));
        createBuilder();
        EXPECT_TRUE(rb->ConvertReportFD()) << newDef;
        EXPECT_EQ(scalar("select fdDef || '|' || Converted from Reports").toString(), "kept|Y") << newDef;
    }
}

TEST_F(ReportsTest, OpeningConvertsOnlyTheRowAskedForAndOnlyFromAnImportedTemplate)
{
    // Rows saved by the designer hold no imported template.
    const QString saved = QStringLiteral("OrvaneReportTemplate 1\r\n");
    addReport("Requests Item", "Requests", saved);
    addReport("Requests List", "Requests", saved);
    addReport("Archive", "Work Orders", saved);
    exec("update Reports set NewDef = null");
    exec("update Reports set NewDef = 'x: TdaADOQueryDataView' where ReportName = 'Archive'");
    createBuilder();
    // The rows start at N, so a Y found later comes from an OpenReport call.
    rb->btnUnconvertClick();
    rb->RunSearch();
    const auto row = [this](const char *name) {
        return scalar("select fdDef || '|' || Converted from Reports where ReportName = :p0", {QLatin1String(name)})
            .toString();
    };

    // The failed lookup below leaves the list on this row, which makes a conversion of the wrong
    // row visible.
    ASSERT_TRUE(rb->sqlReports->locate(QStringLiteral("ReportName"), QStringLiteral("Requests Item")));
    rb->OpenReport(QStringLiteral("Archive"), QStringLiteral("Costs"));  // not in that group
    EXPECT_EQ(row("Requests Item"), saved + "|N") << "the row the list stayed on is not converted";
    EXPECT_EQ(row("Archive"), saved + "|N") << "nor the report of that name in another group";
    EXPECT_TRUE(rb->ppReport1->definition().dataViews.empty()) << "a new report of that name";

    rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    EXPECT_EQ(row("Requests List"), saved + "|Y") << "nothing imported: the template is kept";
    rb->OpenReport(QStringLiteral("Archive"), QStringLiteral("Work Orders"));
    EXPECT_EQ(row("Archive"), "x: TdaFireDacQueryDataView\r\n|Y");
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
    // An update of Reports now aborts, so the converted row cannot be stored. ConvertReportFD must
    // turn that into its message and a false result instead of letting the error out.
    exec("create trigger RefuseUpdate before update on Reports begin select raise(abort, 'locked'); end");
    EXPECT_FALSE(rb->ConvertReportFD());
    EXPECT_EQ(messages.texts(), QStringList{"Failed to convert report to new FD format."});
    EXPECT_EQ(reportValue("Costs", "fdDef").toString(), "kept");
}

namespace {

struct RefusedCase {
    const char *name;
    void (*prepare)(ReportsTest &t);  // leaves the list with nothing a post could store
};
// Googletest finds this by name and prints the case's name in place of the raw bytes of the
// struct.
void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConvertRefused : public ReportsTest, public ::testing::WithParamInterface<RefusedCase> {};

}  // namespace

// The edit state is checked as well as the rows: a refused conversion must give up a half-entered
// new row, or the list would stay in editing.
TEST_P(ConvertRefused, IsAFailureAndChangesNothing)
{
    GetParam().prepare(*this);
    // Counted after prepare, which may store a row of its own; the appended row has not been
    // posted and is not in the count.
    const int rows = scalar("select count(*) from Reports").toInt();
    messages.shown.clear();
    rb->dxBarButton4Click();
    EXPECT_EQ(messages.texts(), QStringList{"Failed to convert report to new FD format."});
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), rows);
    EXPECT_EQ(rb->sqlReports->tag(), 0);
    EXPECT_FALSE(rb->sqlReports->isEditing());
}

INSTANTIATE_TEST_SUITE_P(Lists, ConvertRefused,
                         ::testing::Values(RefusedCase{"EmptyList", [](ReportsTest &test) { test.createBuilder(); }},
                                           RefusedCase{"UnnamedNewRow",
                                                       [](ReportsTest &test) {
                                                           test.addReport("Costs", "A", "kept");
                                                           test.createBuilder();
                                                           test.rb->sqlReports->append();
                                                       }}),
                         omtest::RowName());

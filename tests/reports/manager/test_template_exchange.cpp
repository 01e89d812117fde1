// Templates in our format travel through the exchange files and the
// conversion of older templates without a byte changing.
#include "tests/reports/manager/ReportsFixture.h"
#include "tests/support/omNamedRows.h"
#include "tests/support/report/omReportSamples.h"

#include "reports/manager/RBuilderConversion.h"

#include "platform/report/model/omTemplateFormat.h"

using namespace omtest;

namespace {

// The name becomes the test's suffix, and the text is what everyKindTemplate places in the
// template.
struct TemplateText {
    const char *name;
    QString text;
};

// GoogleTest calls this to describe the parameter, so it shows the short name instead of the
// awkward text.
void PrintTo(const TemplateText &t, std::ostream *os)
{
    *os << t.name;
}

class TemplateExchange : public ReportsTest, public ::testing::WithParamInterface<TemplateText> {};

TEST_P(TemplateExchange, ExportAndImportKeepTheStoredTemplateByteForByte)
{
    const QString definition = omreport::writeReportTemplate(everyKindTemplate(GetParam().text));
    // Text in our format has to pass the conversion untouched, although its line rules would
    // rewrite words such as GIF or Bitmap in an older template.
    ASSERT_EQ(ConvertReportStrings(definition), definition);

    addReport(QStringLiteral("Round Trip"), QStringLiteral("Requests"), definition);
    // A second row makes the file of all reports hold more than one template, so the import has to
    // find where one ends and the next begins.
    addReport(QStringLiteral("Neighbour"), QStringLiteral("Requests"), definition);
    createBuilder();
    const QString single = tempFile(QStringLiteral("single.rtm"));
    ASSERT_EQ(rb->ExportReportToFile(QStringLiteral("Round Trip"), QStringLiteral("Requests"), single), single);
    dialogs.answer = tempFile(QStringLiteral("all.rtm"));
    rb->ExportAllReportsToFile1Click();

    for (const QString &file : {single, dialogs.answer}) {
        // The list is closed before its rows are changed by SQL. Both columns are then overwritten
        // with 'x', so a match afterwards can only come from the imported file.
        rb->sqlReports->close();
        omdata::Query wipe(seed.get());
        wipe.setSql(QStringLiteral("update Reports set fdDef = 'x', NewDef = 'x'"));
        wipe.execSql();
        EXPECT_NE(rb->ImportReportFromFile(file, false), QStringLiteral("0"));
        EXPECT_EQ(reportValue(QStringLiteral("Round Trip"), "fdDef").toString().toUtf8(), definition.toUtf8())
            << file.toStdString();
        EXPECT_EQ(reportValue(QStringLiteral("Round Trip"), "NewDef").toString(), definition);
    }
    // Equal text is not enough if the writer lost something at the start, so the template read
    // back is also compared with the original model.
    EXPECT_TRUE(omreport::readReportTemplate(reportValue(QStringLiteral("Round Trip"), "fdDef").toString()) ==
                everyKindTemplate(GetParam().text));
}

// Some texts look like lines of the exchange file or like words the conversion replaces; others
// test quotes, mixed line ends, characters outside ASCII and empty text.
INSTANTIATE_TEST_SUITE_P(
    AwkwardTexts, TemplateExchange,
    ::testing::Values(TemplateText{"Apostrophes", QStringLiteral("O'Brien's 'quoted'")},
                      TemplateText{"EqualsAndHeaders", QStringLiteral("a = b\r\nReportName = x\r\nReportGroup = y")},
                      TemplateText{"CaptionWithPictureWords", QStringLiteral("Logo PNG, GIF, JPEG, Bitmap, MetaFile")},
                      TemplateText{"LineBreaks", QStringLiteral("one\r\ntwo\nthree\r\n")},
                      TemplateText{"NonLatin", QStringLiteral("Grüße, Проверка, 検査, €")},
                      TemplateText{"Empty", QString()}),
    omtest::RowName());

}  // namespace

// Exchange files: header values, encodings, export, import and round trips.
#include "tests/reports/manager/ReportsFixture.h"
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omNamedRows.h"

#include "reports/manager/RBuilderExchange.h"

#include <QDir>

#include <cerrno>
#include <cstring>

using namespace omtest;

namespace {

QString dataFile(const char *name)
{
    return QDir(QStringLiteral(REPORTS_TEST_DATA)).filePath(QLatin1String(name));
}

}  // namespace

// Two rules are at work. A value quoted throughout, with its inner quotes and backslashes escaped,
// gives back exactly what is between the quotes. Another value is bare: leading blanks, equals
// signs and quotes go, and so does a closing quote, so == ' Group gives Group. If nothing is left,
// the report counts as untitled.
TEST(ExtractReportInfo, TakesTheValueAfterTheFirstEqualsSign)
{
    struct Case {
        QString line, value;
    };
    const Case cases[] = {
        {"ReportName = Work Orders", "Work Orders"},
        {"ReportName = 'Costs'", "Costs"},
        {"ReportName =", "<Untitled>"},
        {"ReportName = ''", "<Untitled>"},
        {"ReportGroup = == ' Group", "Group"},
        {"ReportName = O'Brien's list ", "O'Brien's list "},
        {"  Template.DatabaseSettings.Name = 'Engine Saved'", "Engine Saved"},
        {"ReportName = a = b", "a = b"},
        // Values written quoted give back every character between the quotes.
        {"ReportName = 'Owners\\''", "Owners'"},
        {"ReportGroup = ' == \\'x\\' '", " == 'x' "},
        {"ReportName = 'C:\\\\Temp R\\u{65}portName = x'", "C:\\Temp ReportName = x"},
        // Quoted in appearance only: the bare value's rule.
        {"ReportName = 'O'Brien'", "O'Brien"},
        {"ReportName = 'C:\\Temp'", "C:\\Temp"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtractReportInfo(c.line), c.value) << c.line.toStdString();
}

// Each name is also used as the group, and a second entry follows it. A name that broke out of its
// quoted line, such as one with a line break, would change the number of reports or spill into a
// neighbouring field.
TEST(ExchangeHeaders, EveryNameAndGroupReadsBackAsWritten)
{
    const QString names[] = {
        "Owners'",    "'Quoted'",           "  leading blanks",    "trailing blank ", "== equals",  "O'Brien's",
        "C:\\Temp\\", "ReportName = inner", "ReportGroup = inner", "two\r\nlines",    "PNG Labels", "Caf\u00e9 \u65e5",
    };
    for (const QString &name : names) {
        QString text = exchangeEntry(name, name, "first\r\n") + exchangeEntry("Next", QString(), "second\r\n");
        text.chop(2);
        const std::vector<ExchangeReport> reports = exchangeReports(text.split("\r\n"), "Other");
        ASSERT_EQ(reports.size(), 2u) << name.toStdString();
        EXPECT_EQ(reports[0].name, name);
        EXPECT_EQ(reports[0].group, name);
        EXPECT_EQ(reports[0].definition, "first\r\n");
        EXPECT_EQ(reports[1].name, "Next");
        // The group was written, though empty, so it must not be replaced by the Other passed to
        // exchangeReports.
        EXPECT_EQ(reports[1].group, "");
    }
}

TEST(ExchangeEncoding, MarksChooseTheEncodingAndPlainBytesAreReadSensibly)
{
    const QString text = QStringLiteral("ReportName = Caf\u00e9 \u20ac");
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    QByteArray utf16 = QByteArray("\xFF\xFE");
    // Writes the low byte first, as the FF FE mark says: the euro sign U+20AC becomes AC 20.
    for (QChar c : text)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    // The four byte forms stand for the same text. In the last one, E9 followed by a blank is not
    // valid UTF-8, so without a mark the bytes are read as Windows-1252, where 80 is the euro
    // sign.
    const Case cases[] = {
        {"utf-8 mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf-16 mark", utf16},
        {"utf-8 without mark", text.toUtf8()},
        {"windows-1252", QByteArray("ReportName = Caf\xE9 \x80")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decodeExchangeText(c.bytes), text) << c.what;

    // Text that fits Windows-1252 is written in it without a mark; text that does not, such as the
    // two characters below, is written as UTF-8 with a mark.
    EXPECT_EQ(encodeExchangeText(text), QByteArray("ReportName = Caf\xE9 \x80"));
    const QString wide = QStringLiteral("\u65e5\u672c");
    EXPECT_EQ(encodeExchangeText(wide), QByteArray("\xEF\xBB\xBF") + wide.toUtf8());
}

namespace {

struct EncodingCase {
    const char *name;
    QString text;
    bool ansi;  // written as Windows-1252 without a mark
};
void PrintTo(const EncodingCase &c, std::ostream *os)
{
    *os << c.name;
}

class ExchangeRoundTrip : public ::testing::TestWithParam<EncodingCase> {};

}  // namespace

TEST_P(ExchangeRoundTrip, TextReadsBackAsWritten)
{
    const EncodingCase &c = GetParam();
    const QByteArray bytes = encodeExchangeText(c.text);
    EXPECT_EQ(decodeExchangeText(bytes), c.text);
    EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), !c.ansi);
}

// Plain Windows-1252 is used only if the bytes cannot be taken for something else. The second text
// would begin with C3 A9, which is also valid UTF-8 for an accented e, so it gets a mark. The same
// holds for text whose first bytes would be EF BB BF, FF FE or FE FF. A leading U+FEFF gets a
// second mark in front, of which reading removes one.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExchangeRoundTrip,
    ::testing::Values(EncodingCase{"Accents", QStringLiteral("ReportName = Caf\u00e9 \u20ac"), true},
                      EncodingCase{"AnsiThatIsAlsoUtf8", QStringLiteral("ReportName = \u00c3\u00a9cole"), false},
                      EncodingCase{"Utf8MarkLookalike", QStringLiteral("\u00ef\u00bb\u00bfReportName = A"), false},
                      EncodingCase{"Utf16MarkLookalike", QStringLiteral("\u00ff\u00feReportName = A"), false},
                      EncodingCase{"Utf16BigEndianMarkLookalike", QStringLiteral("\u00fe\u00ffReportName = A"), false},
                      EncodingCase{"OutsideWindows1252", QStringLiteral("\u65e5\u672c"), false},
                      EncodingCase{"LeadingMarkCharacter", QStringLiteral("\ufeffReportName = A"), false}),
    omtest::RowName());

TEST_F(ReportsTest, ImportReadsHeadersAnywhereAndDropsEmptyLines)
{
    addReport("Seed", "A", "x");
    createBuilder();
    EXPECT_EQ(rb->ImportReportFromFile(dataFile("three_reports.rtm"), false), "Reports Imported: 3");
    EXPECT_EQ(reportValue("Work Order List", "ReportGroup").toString(), "WO");
    EXPECT_EQ(reportValue("Work Order List", "NewDef").toString(),
              "object ppReport1: TppReport\r\n  Caption = 'List'\r\nend\r\n");
    EXPECT_EQ(reportValue("Costs", "ReportGroup").toString(), "Requests");
    EXPECT_EQ(reportValue("Costs", "fdDef").toString(),
              "object ppReport2: TppReport\r\n  object Q: TdaFireDacQueryDataView\r\nend\r\n");
    // The group may be stored as null or as empty text; coalesce accepts both.
    EXPECT_EQ(reportValue("<Untitled>", "coalesce(ReportGroup, '')").toString(), "");
}

TEST_F(ReportsTest, EngineTemplateTakesItsNameAndTheOpenReportsGroup)
{
    addReport("Seed", "A", "x");
    createBuilder();
    // Seed is stored in group A but set as the open report in group Requests. The expected
    // Requests therefore shows that the group comes from the open report and not from the row in
    // the list.
    rb->setCurrentReport("Seed", "Requests");
    EXPECT_EQ(rb->ImportReportFromFile(dataFile("engine_template.rtm"), true), "Report: Engine Saved");
    EXPECT_EQ(reportValue("Engine Saved", "ReportGroup").toString(), "Requests");
    EXPECT_EQ(reportValue("Engine Saved", "fdDef").toString(),
              "object ppReport1: TppReport\r\n  Template.DatabaseSettings.Name = 'Engine Saved'\r\n"
              "  Picture = AutoDetect\r\nend\r\n");
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The existing row is found by name alone, since its group Old differs from New in the file. Both
// entries count towards the 2, but they write to the same row and the second wins. The flag must
// be N afterwards, so that opening the report converts the new template.
TEST_F(ReportsTest, ReimportOverwritesByNameAndCountsDuplicates)
{
    addReport("Costs", "Old", "before");
    exec("update Reports set Converted = 'N'");
    createBuilder();
    const QString file = tempFile("dup.rtm");
    writeBytes(
        file,
        "ReportName = Costs\r\nReportGroup = New\r\nfirst\r\nReportName = Costs\r\nReportGroup = New\r\nsecond\r\n");
    EXPECT_EQ(rb->ImportReportFromFile(file, false), "Reports Imported: 2");
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), 1);
    EXPECT_EQ(scalar("select ReportGroup || '|' || NewDef || '|' || Converted from Reports").toString(),
              "New|second\r\n|N");
}

TEST_F(ReportsTest, ImportCommandAsksBeforeSeveralReportsAndReportsOutcomes)
{
    addReport("Seed", "A", "x");
    createBuilder();
    dialogs.answer = dataFile("three_reports.rtm");
    // Declining is reported just as a failed import is, and nothing is stored: the count below
    // stays at the one Seed row.
    messages.answers = {omui::Button::No};
    rb->ImportFromFileMenu2Click();
    EXPECT_EQ(messages.texts(), (QStringList{"3 Reports found in this file.\r\nWould you like to proceed with import?",
                                             "Unable to Import report from file."}));
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), 1);

    messages.shown.clear();
    rb->ImportFromFileMenu2Click();  // default answer: Yes
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[1].text, "Reports Imported: 3\r\n\r\nImport Completed.");
    EXPECT_EQ(rb->sqlReports->recordCount(), 4);

    messages.shown.clear();
    dialogs.answer.clear();  // cancelled
    rb->ImportFromFileMenu2Click();
    EXPECT_TRUE(messages.shown.isEmpty());

    dialogs.answer = tempFile("missing.rtm");
    rb->ImportFromFileMenu2Click();
    EXPECT_EQ(messages.texts(), (QStringList{"The specified file was not found.\r" + dialogs.answer,
                                             "Unable to Import report from file."}));
}

TEST_F(ReportsTest, ImportFailingPartWayKeepsAndReportsWhatWasStored)
{
    addReport("Seed", "A", "x");
    // Refuses only the row named Bad. Good is stored before it and stays, and Later is not reached
    // because the import stops at the error. Hence one report in the message and two rows with
    // Seed.
    exec("create trigger RefuseBad before insert on Reports when new.ReportName = 'Bad' "
         "begin select raise(abort, 'refused'); end");
    createBuilder();
    dialogs.answer = tempFile("partial.rtm");
    writeBytes(dialogs.answer,
               "ReportName = Good\r\nReportGroup = A\r\ng\r\nReportName = Bad\r\nb\r\nReportName = Later\r\nl\r\n");
    messages.answers = {omui::Button::Yes};
    rb->ImportFromFileMenu2Click();
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[1].text.contains("1 Reports imported before the error."))
        << messages.shown[1].text.toStdString();
    EXPECT_EQ(scalar("select group_concat(ReportName) from Reports order by ReportName").toString(), "Seed,Good");
    EXPECT_EQ(rb->sqlReports->recordCount(), 2);
}

TEST_F(ReportsTest, SingleExportWritesExactBytesAndCanBeCancelled)
{
    addReport("Costs", "Requests", "object A\r\nend\r\n");
    addReport("Costs", "Other", "object B\r\nend\r\n");
    createBuilder();
    dialogs.answer = tempFile("costs.rtm");
    rb->setCurrentReport("Costs", "Requests");
    rb->sqlReports->locate("ReportGroup", "Requests");
    rb->ExportToFileMenu2Click();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].request.kind, omui::FileDialogKind::Save);
    EXPECT_EQ(dialogs.asked[0].request.start, "Costs.rtm");
    EXPECT_EQ(dialogs.asked[0].request.defaultSuffix, "rtm");
    // The export adds \r\n after the stored text, which already ends in one, so the file closes
    // with an empty line. Import drops empty lines, so it does not come back with the template.
    EXPECT_EQ(readBytes(dialogs.answer), "ReportName = 'Costs'\r\nReportGroup = 'Requests'\r\nobject A\r\nend\r\n\r\n");
    EXPECT_EQ(messages.texts(),
              QStringList{"Report: Costs\r\nFile Name: " + dialogs.answer + "\r\n\r\nExport Completed."});

    // Two rows of the name and no group of an opened report: not exported.
    messages.shown.clear();
    rb->setCurrentReport(QString(), QString());
    EXPECT_EQ(rb->ExportReportToFile("Costs", "", tempFile("two.rtm")), "0");
    EXPECT_FALSE(QFile::exists(tempFile("two.rtm")));
    dialogs.answer.clear();  // cancelled
    // An empty file name makes the export ask for one, and a cancelled dialog gives Cancel; the 0
    // above is the answer when the report cannot be told apart from another.
    EXPECT_EQ(rb->ExportReportToFile("Costs", "Requests", QString()), "Cancel");
}

TEST_F(ReportsTest, ExportAllThenImportRestoresEveryReport)
{
    addReport("Work Order A", "WO", "object A\r\n  Caption = 'Caf\u00e9'\r\nend\r\n");
    addReport("Purchase Order B", "PO", "object B\r\nend");
    addReport("Summary", "", "object C\r\nend\r\n");
    createBuilder();
    dialogs.answer = tempFile("all.xrtm");
    rb->ExportAllReportsToFile1Click();
    EXPECT_EQ(messages.texts(),
              QStringList{"Reports Exported: 3\r\nFile Name: " + dialogs.answer + "\r\n\r\nExport Complete."});
    // Sorting in the inner query puts the rows in name order for group_concat, so the two strings
    // can be compared even if the rows were stored in another order.
    const QString before =
        scalar("select group_concat(ReportName || '/' || coalesce(ReportGroup,'') || '/' || fdDef, '#') "
               "from (select * from Reports order by ReportName)")
            .toString();

    exec("delete from Reports");
    EXPECT_EQ(rb->ImportReportFromFile(dialogs.answer, false), "Reports Imported: 3");
    const QString after =
        scalar("select group_concat(ReportName || '/' || coalesce(ReportGroup,'') || '/' || NewDef, '#') "
               "from (select * from Reports order by ReportName)")
            .toString();
    // The export wrote fdDef and the import put it into NewDef. The one difference is report B,
    // whose text had no closing line break and has one after the trip.
    EXPECT_EQ(after, QString(before).replace("object B\r\nend", "object B\r\nend\r\n"));
}

TEST_F(ReportsTest, ExportThenImportKeepsANameEndingInAnApostrophe)
{
    addReport("Owners", "Requests", "plain\r\n");
    addReport("Owners'", "Requests", "apostrophe\r\n");
    createBuilder();
    const QString file = tempFile("owners.rtm");
    ASSERT_EQ(rb->ExportReportToFile("Owners'", "Requests", file), file);
    // Only the exported report is removed. If the quote at the end of its name were lost on the
    // way, the import would find the row Owners and write to that one instead of creating the
    // report anew.
    exec("delete from Reports where ReportName <> 'Owners'");
    EXPECT_EQ(rb->ImportReportFromFile(file, false), "Report: Owners'");
    EXPECT_EQ(reportValue("Owners'", "NewDef").toString(), "apostrophe\r\n");
    EXPECT_EQ(reportValue("Owners", "fdDef").toString(), "plain\r\n");
}

TEST_F(ReportsTest, WorkOrderExportStartsAtTheCurrentRow)
{
    addReport("Work Order 1", "WO", "one");
    addReport("Work Order 2", "WO", "two");
    addReport("Purchase Order", "PO", "po");
    createBuilder();
    dialogs.answer = tempFile("wo.rtm");
    // The export goes from the current row to the end of the list. From the last row only Work
    // Order 2 is left, and afterwards the list stands on row 1.
    rb->sqlReports->last();
    rb->ExportAllWorkOrderReports1Click();
    EXPECT_EQ(readBytes(dialogs.answer), "ReportName = 'Work Order 2'\r\nReportGroup = 'WO'\r\ntwo\r\n");
    EXPECT_EQ(rb->sqlReports->recNo(), 1);

    rb->sqlReports->first();
    rb->ExportAllPurchaseOrderReports1Click();
    EXPECT_EQ(readBytes(dialogs.answer), "ReportName = 'Purchase Order'\r\nReportGroup = 'PO'\r\npo\r\n");
}

TEST_F(ReportsTest, ExportToFolderSkipsVarnholdAndKeepsNamesInsideTheFolder)
{
    addReport("Costs", "Requests", "c");
    addReport("Private", "Varnhold", "p");
    // The slashes and the leading dot each become an underscore, so ../Escape/Me gives
    // _._Escape_Me and the file stays in the chosen folder. The header inside keeps the real name,
    // which is what an import reads.
    addReport("../Escape/Me", "Requests", "e");
    createBuilder();
    dialogs.answer = tempFile("out");
    ASSERT_TRUE(QDir().mkpath(dialogs.answer));
    rb->btnExportAllClick();
    EXPECT_EQ(messages.texts(), QStringList{"Finished: 2 Reports exported."});
    QStringList files = QDir(dialogs.answer).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{"Costs.rtm", "_._Escape_Me.rtm"}));
    EXPECT_EQ(readBytes(dialogs.answer + "/_._Escape_Me.rtm"),
              "ReportName = '../Escape/Me'\r\nReportGroup = 'Requests'\r\ne\r\n");
}

// A report gets its plain file name if that is free. If it is taken, ignoring letter case, the
// group is added, or a number where there is no group: A/B takes A_B, so the report A_B becomes
// A_B (G), and Y_ becomes Y_ (2). Ten rows less the two named Dup make the 8.
TEST_F(ReportsTest, ExportToFolderGivesEveryReportItsOwnFileAndCountsWhatWasWritten)
{
    addReport("Costs", "A", "costs a");
    addReport("Costs", "B", "costs b");
    addReport("A/B", "G", "slash");
    addReport("A_B", "G", "underscore");
    addReport("Q", "A", "upper");
    addReport("q", "C", "lower");  // the same file name where letter case is ignored
    addReport("Y/", "G", "slash again");
    addReport("Y_", "", "no group");
    addReport("Dup", "D", "first");
    addReport("Dup", "D", "second");  // not told apart from the first: neither is written
    createBuilder();
    dialogs.answer = tempFile("out");
    ASSERT_TRUE(QDir().mkpath(dialogs.answer));
    rb->btnExportAllClick();
    EXPECT_EQ(messages.texts(), QStringList{"Finished: 8 Reports exported."});
    const struct {
        const char *file, *name, *text;
    } expected[] = {
        {"A_B.rtm", "A/B", "slash"},       {"A_B (G).rtm", "A_B", "underscore"},
        {"Costs.rtm", "Costs", "costs a"}, {"Costs (B).rtm", "Costs", "costs b"},
        {"Q.rtm", "Q", "upper"},           {"q (C).rtm", "q", "lower"},
        {"Y_.rtm", "Y/", "slash again"},   {"Y_ (2).rtm", "Y_", "no group"},
    };
    QStringList files = QDir(dialogs.answer).entryList(QDir::Files);
    EXPECT_EQ(files.size(), int(std::size(expected))) << files.join(", ").toStdString();
    // The first line and the end of each file are compared, so a report stored under another's
    // file name is noticed.
    for (const auto &e : expected)
        EXPECT_TRUE(
            readBytes(dialogs.answer + "/" + e.file).startsWith(QByteArray("ReportName = '") + e.name + "'\r\n"))
            << e.file;
    for (const auto &e : expected)
        EXPECT_TRUE(readBytes(dialogs.answer + "/" + e.file).endsWith(QByteArray(e.text) + "\r\n")) << e.file;
}

TEST_F(ReportsTest, FailedExportIsShownAndNoFileAppears)
{
    addReport("Costs", "Requests", "c");
    createBuilder();
    // The parent folders do not exist, so the file cannot be opened; the one message is the error,
    // with no completion notice.
    dialogs.answer = tempFile("no/such/folder/costs.rtm");
    rb->ExportAllReportsToFile1Click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Cannot write")) << messages.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(dialogs.answer));
}

TEST_F(ReportsTest, ExportOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
    // Both templates are larger than the 1000 bytes allowed below, so the bundle cannot be written
    // in full.
    addReport("Costs", "Requests", QString(3000, QLatin1Char('c')));
    addReport("Work Orders", "WO", QString(30000, QLatin1Char('w')));
    createBuilder();
    dialogs.answer = tempFile("all.xrtm");
    writeBytes(dialogs.answer, "old bundle");
    {
        omtest::FileSizeLimit full(1000);
        rb->ExportAllReportsToFile1Click();
    }
    ASSERT_EQ(messages.shown.size(), 1);
    // Going over a file size limit gives the system error EFBIG, and the message must carry that
    // error's own text.
    EXPECT_EQ(messages.shown[0].text,
              "Cannot write " + dialogs.answer + ": " + QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(readBytes(dialogs.answer), "old bundle");
    // Hidden files are listed too, so a temporary file left by the failed write would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"all.xrtm"});
}

// The grid export writers: what each format holds for a grid with hidden
// columns, a caption, a filter and texts that need quoting or escaping.
#include "tests/reports/ExportGridFixture.h"
#include "reports/GridExportWriters.h"
#include "platform/data/omGridModel.h"
#include "tests/support/omFileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

using omtest::ExportGridTest;

// Quoting depends on the separator: "Boiler, east" is enclosed in quotes in the comma file but
// stands bare in the tab file, while the text with a line break is quoted in both. A text starting
// with an equals sign gets an apostrophe in front, so a spreadsheet takes it as text and not as a
// formula; -12.5 also starts with a sign but stays as it is.
TEST_F(ExportGridTest, DelimitedFilesHoldTheVisibleColumnsAndFilteredRowsQuoted)
{
    const ExportTable table = TableFromGrid(grid);
    struct Case { QChar separator; QString expected; };
    const Case cases[] = {
        {QLatin1Char(','), QStringLiteral("Requester,Eqp Name,Status\r\n"
                                          "Ann,\"Boiler, east\",Submitted\r\n"
                                          "Zoë,\"Line one\nline two\",Submitted\r\n"
                                          "Cy,<b>bold</b> & co,Submitted\r\n"
                                          "Di,'=cmd|calc,Submitted\r\n"
                                          "Ed,-12.5,Submitted\r\n")},
        {QLatin1Char('\t'), QStringLiteral("Requester\tEqp Name\tStatus\r\n"
                                           "Ann\tBoiler, east\tSubmitted\r\n"
                                           "Zoë\t\"Line one\nline two\"\tSubmitted\r\n"
                                           "Cy\t<b>bold</b> & co\tSubmitted\r\n"
                                           "Di\t'=cmd|calc\tSubmitted\r\n"
                                           "Ed\t-12.5\tSubmitted\r\n")},
    };
    for (const Case &c : cases) {
        // For this grid both values of the flag must give the same file. All passes write to the
        // same name, so from the second pass on the writer also has to replace an existing file.
        for (bool formatted : {true, false}) {
            const QString out = file(QStringLiteral("out.txt"));
            // The writers return the error text; an empty string means success.
            EXPECT_EQ(WriteDelimitedFile(out, table, c.separator, formatted), QString());
            // These three bytes are the UTF-8 byte order mark, which tells spreadsheet programs
            // how the file is encoded. It is checked on the raw bytes because the expected texts
            // do not include it.
            EXPECT_TRUE(readBytes(out).startsWith("\xEF\xBB\xBF"));
            EXPECT_EQ(readText(out), c.expected) << "separator " << int(c.separator.unicode()) << " formatted " << formatted;
        }
    }
    // a quote inside a field is doubled
    ExportTable quoted{QString(), {QStringLiteral("A")}, {{ExportCell{QStringLiteral("x"), QStringLiteral("Say \"hi\"")}}}};
    const QString out = file(QStringLiteral("q.csv"));
    ASSERT_EQ(WriteDelimitedFile(out, quoted, QLatin1Char(','), true), QString());
    // The inner quotes are doubled and the whole field is enclosed once more, so Say "hi" becomes
    // "Say ""hi""" in the file.
    EXPECT_EQ(readText(out), QStringLiteral("A\r\n\"Say \"\"hi\"\"\"\r\n"));
}

// A file larger than a megabyte comes whole and in order, empty fields keep
// their separators.
TEST_F(ExportGridTest, LargeDelimitedFilesComeWholeAndInOrder)
{
    ExportTable table{QString(), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {}};
    QString expected = QStringLiteral("A;B;C\r\n");
    for (int i = 0; i < 60000; ++i) {
        // Row 0 has an empty first field and a;b as the second, row 1 has "Zeile 1 – ü 😀" and 7.
        // The dash, the umlaut and the emoji take three, two and four bytes in UTF-8, so a
        // character torn at a buffer boundary would show as a difference.
        const QString first = i % 3 == 0 ? QString() : QStringLiteral("Zeile %1 – ü 😀").arg(i);
        const QString second = i % 5 == 0 ? QStringLiteral("a;b") : QString::number(i * 7);
        table.rows.append({ExportCell{first, first}, ExportCell{second, second}, ExportCell{QString(), QString()}});
        // The third field is empty in every row, so each line ends with a separator before the
        // line break. Only a;b needs quotes, because it holds the separator.
        expected += first + u';' + (i % 5 == 0 ? QStringLiteral("\"a;b\"") : second) + QStringLiteral(";\r\n");
    }
    const QString out = file(QStringLiteral("large.txt"));
    ASSERT_EQ(WriteDelimitedFile(out, table, QLatin1Char(';'), true), QString());
    // Guards the test data itself: with fewer or shorter rows the file could drop below 1,048,576
    // bytes and the test would no longer cover large output.
    EXPECT_GT(QFileInfo(out).size(), 1 << 20);
    // A plain comparison keeps a failure short; EXPECT_EQ would print both texts, each more than a
    // megabyte long.
    EXPECT_TRUE(readText(out) == expected);
}

TEST_F(ExportGridTest, HtmlEscapesCellTextAndKeepsLineBreaks)
{
    const QString out = file(QStringLiteral("out.html"));
    ASSERT_EQ(WriteHtmlFile(out, TableFromGrid(grid), true), QString());
    const QString html = readText(out);
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><th>Requester</th><th>Eqp Name</th><th>Status</th></tr>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>&lt;b&gt;bold&lt;/b&gt; &amp; co</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Line one<br>line two</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Zoë</td>")));
    // The search covers the whole page, so the writer's own markup may not use this tag either.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Bob")));     // filtered out
    EXPECT_FALSE(html.contains(QStringLiteral("North")));   // hidden column
    // One header row and five data rows. The count matches only bare row tags, so an attribute on
    // a row would change it.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 6);
}

TEST_F(ExportGridTest, XlsxWorkbookHoldsCaptionsAndCells)
{
    const QString out = file(QStringLiteral("out.xlsx"));
    ASSERT_EQ(WriteXlsxFile(out, TableFromGrid(grid), true), QString());
    // An xlsx file is a ZIP archive, and these four bytes open its first entry.
    EXPECT_TRUE(readBytes(out).startsWith("PK\x03\x04"));
    // Hidden files are listed too, so a temporary file left behind after a successful write would
    // be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.xlsx")});
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // The checks above run on any machine; only the look inside the archive needs the tool, so its
    // absence skips the rest and does not fail the test.
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    QProcess p;
    // With -p the entry goes to standard output and nothing is unpacked into the folder. The
    // workbook keeps its cell texts in this shared table, in XML, which is why markup characters
    // are expected as entities below.
    p.start(unzip, {QStringLiteral("-p"), out, QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(p.waitForFinished());
    const QString strings = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *text : {"Requester", "Eqp Name", "Zoë", "Boiler, east", "&lt;b&gt;bold&lt;/b&gt; &amp; co", "=cmd|calc"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(strings.contains(QStringLiteral("Bob")));
    EXPECT_FALSE(strings.contains(QStringLiteral("North")));
}

// Here the target folder does not exist, so no writer can create its file, and each must report
// that through its return value. The case of an existing file that must survive is covered by
// GridWriterOnFullDisk.
TEST_F(ExportGridTest, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    const ExportTable table = TableFromGrid(grid);
    const QString missing = file(QStringLiteral("no such folder/out"));
    EXPECT_FALSE(WriteDelimitedFile(missing + QStringLiteral(".csv"), table, QLatin1Char(','), true).isEmpty());
    EXPECT_FALSE(WriteHtmlFile(missing + QStringLiteral(".html"), table, true).isEmpty());
    EXPECT_FALSE(WriteXlsxFile(missing + QStringLiteral(".xlsx"), table, true).isEmpty());
}

namespace {

// Brings the writers, which take different arguments, under one signature. The member is a plain
// function pointer, so a lambda given for it cannot capture anything. The name becomes part of the
// test name and may hold only letters, digits and underscores.
struct WriterCase {
    const char *name;
    const char *file;
    QString (*write)(const QString &fileName, const ExportTable &table);
};
// GoogleTest finds this through the namespace of WriterCase, so the two must stay together.
// Without it a failure would show the bytes of the struct.
void PrintTo(const WriterCase &c, std::ostream *os) { *os << c.name; }

// ExportGridTest already brings the GoogleTest base class, so the parameter is added through
// WithParamInterface; TestWithParam would bring that base a second time.
class GridWriterOnFullDisk : public ExportGridTest, public ::testing::WithParamInterface<WriterCase> {};

}  // namespace

// The old content can survive only if the writer puts the new content elsewhere first and replaces
// the target after everything has been written.
TEST_P(GridWriterOnFullDisk, KeepsTheOldFileAndNamesTheCause)
{
    const QString out = file(QString::fromLatin1(GetParam().file));
    writeBytes(out, "old");
    const ExportTable table = TableFromGrid(grid);
    QString error;
    {
        // The inner block ends the limit before the checks run. 100 bytes is less than the output
        // of any of the formats, so each write fails partway.
        omtest::FileSizeLimit full(100);
        error = GetParam().write(out, table);
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write"))) << error.toStdString();
    // EFBIG is what the system reports when a file would grow past its size limit. The message
    // comes in the local encoding, hence the conversion.
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
    EXPECT_EQ(readBytes(out), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(GetParam().file)});
}

// The lambdas fix the arguments that differ between formats. The tab case passes false for the
// formatted flag, so the failure is tried with both values of it.
INSTANTIATE_TEST_SUITE_P(
    Formats, GridWriterOnFullDisk,
    ::testing::Values(
        WriterCase{"Csv", "out.csv", [](const QString &f, const ExportTable &t) { return WriteDelimitedFile(f, t, QLatin1Char(','), true); }},
        WriterCase{"Tab", "out.txt", [](const QString &f, const ExportTable &t) { return WriteDelimitedFile(f, t, QLatin1Char('\t'), false); }},
        WriterCase{"Html", "out.html", [](const QString &f, const ExportTable &t) { return WriteHtmlFile(f, t, true); }},
        WriterCase{"Xlsx", "out.xlsx", [](const QString &f, const ExportTable &t) { return WriteXlsxFile(f, t, true); }}),
    [](const ::testing::TestParamInfo<WriterCase> &info) { return std::string(info.param.name); });

// A cell holds at most 32,767 characters and the mark " [cut]" takes 6, which leaves 32,761 of the
// text. Cutting is no error: the writer still returns an empty string and tells about it through
// the optional last argument.
TEST_F(ExportGridTest, XlsxCutsTextsLongerThanACellWithAVisibleMark)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    const QString longText(40000, QLatin1Char('x'));
    // where the cut would fall inside a character, the whole character goes
    const QString wide = QString(32760, QLatin1Char('y')) + QString::fromUtf8("😀").repeated(10);
    const ExportTable table{QString(), {QStringLiteral("A"), QStringLiteral("B")},
                            {{ExportCell{longText, longText}, ExportCell{QStringLiteral("short"), QStringLiteral("short")}},
                             {ExportCell{wide, wide}, ExportCell{}}}};
    const QString out = file(QStringLiteral("long.xlsx"));
    QString notice;
    ASSERT_EQ(WriteXlsxFile(out, table, false, &notice), QString());
    EXPECT_TRUE(notice.startsWith(QStringLiteral("2 cell(s) held more than the 32,767 characters"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("\"[cut]\""))) << notice.toStdString();
    QProcess p;
    p.start(unzip, {QStringLiteral("-p"), out, QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(p.waitForFinished());
    const QString strings = QString::fromUtf8(p.readAllStandardOutput());
    // The angle brackets tie the match to both ends of the stored text, so one character more or
    // less fails.
    EXPECT_TRUE(strings.contains(QStringLiteral(">") + QString(32761, QLatin1Char('x')) + QStringLiteral(" [cut]<")));
    EXPECT_TRUE(strings.contains(QStringLiteral(">") + QString(32760, QLatin1Char('y')) + QStringLiteral(" [cut]<")));
    EXPECT_TRUE(strings.contains(QStringLiteral(">short<")));

    // nothing to cut, nothing to say
    notice.clear();
    // The notice was emptied first, so a text found afterwards could come only from this call.
    ASSERT_EQ(WriteXlsxFile(out, TableFromGrid(grid), true, &notice), QString());
    EXPECT_TRUE(notice.isEmpty());
}

TEST_F(ExportGridTest, RowsFollowTheViewsSortingAndGrouping)
{
    omdata::GridModel &model = *grid.gridModel();
    const int requester = model.findColumn(QStringLiteral("Requester"));
    model.setSort(requester, Qt::DescendingOrder);
    // Builds the table anew at each call, so it reflects the sorting, filter and grouping of that
    // moment.
    auto firstColumn = [this] {
        QStringList out;
        for (const auto &row : TableFromGrid(grid).rows)
            out << row.first().text;
        return out;
    };
    // Bob is missing because the fixture's filter is still on.
    EXPECT_EQ(firstColumn(), (QStringList{QStringLiteral("Zoë"), QStringLiteral("Ed"), QStringLiteral("Di"),
                                          QStringLiteral("Cy"), QStringLiteral("Ann")}));

    // grouped: every record once, group by group, without the group rows
    model.clearFilters();
    model.setGroupIndex(model.findColumn(QStringLiteral("Status")), 0);
    const ExportTable table = TableFromGrid(grid);
    // With the filter cleared Bob's record joins the other five. A group row counted as a record
    // would make the number larger.
    ASSERT_EQ(table.rows.size(), 6);
    EXPECT_EQ(table.rows.first()[2].text, QStringLiteral("Drafts"));
    EXPECT_EQ(table.rows.first()[0].text, QStringLiteral("Bob"));
    // Groups come in ascending order, Drafts before Submitted, while the descending order by
    // requester still holds inside a group. Bob, the only draft, is therefore first and is skipped
    // here.
    EXPECT_EQ(firstColumn().mid(1), (QStringList{QStringLiteral("Zoë"), QStringLiteral("Ed"), QStringLiteral("Di"),
                                                 QStringLiteral("Cy"), QStringLiteral("Ann")}));
}

// The grid export writers: what each format holds for a grid with hidden
// columns, a caption, a filter and texts that need quoting or escaping.
#include "tests/reports/exports/ExportGridFixture.h"
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omLocalZone.h"
#include "tests/support/omNamedRows.h"

#include "reports/exports/GridExportWriters.h"

#include "platform/data/omGridColumn.h"
#include "platform/data/omGridModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

using omtest::ExportGridTest;

// Fields are quoted when they hold the separator, a quote or a line break, so "Boiler, east" is
// quoted between commas and bare between tabs. A text that a spreadsheet would read as a formula
// gets an apostrophe in front, as =cmd|calc does, while -12.5 passes because it is a number.
TEST_F(ExportGridTest, DelimitedFilesHoldTheVisibleColumnsAndFilteredRowsQuoted)
{
    const ExportTable table = TableFromGrid(grid);
    struct Case {
        QChar separator;
        QString expected;
    };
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
        // The visible columns are plain text, so both settings must give the same file.
        for (bool formatted : {true, false}) {
            const QString out = file(QStringLiteral("out.txt"));
            EXPECT_EQ(WriteDelimitedFile(out, table, c.separator, formatted), QString());
            // readText drops the byte-order mark, so it is checked on the raw bytes.
            EXPECT_TRUE(readBytes(out).startsWith("\xEF\xBB\xBF"));
            EXPECT_EQ(readText(out), c.expected)
                << "separator " << int(c.separator.unicode()) << " formatted " << formatted;
        }
    }
    // a quote inside a field is doubled
    ExportTable quoted{
        QString(), {QStringLiteral("A")}, {{ExportCell{QStringLiteral("x"), QStringLiteral("Say \"hi\"")}}}};
    // The fixture's own text with quotes is in Bob's row, which the filter hides, so this table is
    // built by hand. Say "hi" becomes "Say ""hi""" in the file.
    const QString out = file(QStringLiteral("q.csv"));
    ASSERT_EQ(WriteDelimitedFile(out, quoted, QLatin1Char(','), true), QString());
    EXPECT_EQ(readText(out), QStringLiteral("A\r\n\"Say \"\"hi\"\"\"\r\n"));
}

// Written straight from the grid, a delimited file holds what the grid's table
// gives, whatever the view does with its columns and rows.
TEST_F(ExportGridTest, DelimitedFilesFromTheGridMatchTheGridsTable)
{
    omdata::GridModel &model = *grid.gridModel();
    struct View {
        const char *name;
        std::function<void()> apply;
    };
    // The steps run in order on one model and build on each other: the filter cleared in the
    // second stays off, and its sorting stays, unless a later step changes them.
    const View views[] = {
        {"filtered", [] {}},
        {"sorted descending, no filter",
         [&] {
             model.clearFilters();
             model.setSort(model.findColumn(QStringLiteral("Requester")), Qt::DescendingOrder);
         }},
        {"grouped, a column moved, the record number shown",
         [&] {
             model.setGroupIndex(model.findColumn(QStringLiteral("Status")), 0);
             model.moveColumn(model.findColumn(QStringLiteral("UnitName")), 0);
             model.setColumnVisible(model.findColumn(QStringLiteral("RecordNumber")), true);
         }},
        {"check box and image columns, one without a field",
         [&] {
             // The three extra columns share one loop: a number as check box, Site as image, and a
             // name the query does not have, which must come out the same both ways.
             for (auto [field, kind] :
                  {std::pair{"RecordNumber", omdata::ColumnKind::CheckBox},
                   std::pair{"Site", omdata::ColumnKind::Image}, std::pair{"NoSuchField", omdata::ColumnKind::Text}}) {
                 omdata::GridColumn column;
                 column.name = QStringLiteral("Extra") + QLatin1String(field);
                 column.fieldName = QLatin1String(field);
                 column.kind = kind;
                 model.addColumn(column);
             }
         }},
        {"a date column, shown and stored",
         [&] {
             omdata::Query update(&conn);
             update.setSql(QStringLiteral(
                 "update Requests set DateRequested = '2026-03-04 13:05:06.000' where Requester <> 'Cy'"));
             update.execSql();
             // The query is closed to take the new SQL, which adds DateRequested and leaves out
             // Site; the columns are then made again from its fields.
             requests.close();
             requests.setSql(
                 QStringLiteral("select RecordNumber, Requester, DateRequested, UnitName, Status from Requests"));
             requests.open();
             model.createDefaultColumns(QStringLiteral("View1"));
         }},
        {"nothing passes the filter",
         [&] { model.setFilterValue(model.findColumn(QStringLiteral("Status")), QStringLiteral("None")); }},
    };
    for (const View &view : views) {
        view.apply();
        // Taken after apply(), since the table is a copy of what the view shows at that moment.
        const ExportTable table = TableFromGrid(grid);
        for (QChar separator : {QLatin1Char(','), QLatin1Char('\t')}) {
            for (bool formatted : {true, false}) {
                const QString fromTable = file(QStringLiteral("table.txt"));
                const QString fromGrid = file(QStringLiteral("grid.txt"));
                ASSERT_EQ(WriteDelimitedFile(fromTable, table, separator, formatted), QString());
                ASSERT_EQ(WriteDelimitedFile(fromGrid, grid, separator, formatted), QString());
                EXPECT_EQ(readBytes(fromGrid), readBytes(fromTable))
                    << view.name << ", separator " << int(separator.unicode()) << ", formatted " << formatted;
            }
        }
    }
    // and the file is replaced only when written whole
    const QString out = file(QStringLiteral("kept.csv"));
    writeBytes(out, "old");
    {
        // The last view lets no row through, but the byte-order mark and the heading line alone
        // are longer than the limit of 10, so the write fails. The limit ends with the block,
        // before the old content is checked.
        omtest::FileSizeLimit full(10);
        EXPECT_TRUE(WriteDelimitedFile(out, grid, QLatin1Char(','), true).startsWith(QStringLiteral("Cannot write")));
    }
    EXPECT_EQ(readBytes(out), QByteArray("old"));
}

// Date-times the grid writes from the stored numbers come out as the
// QDateTimes the table holds, on the days the clock changes too (a time it
// skips, one it passes twice) and at the ends of the years written.
TEST_F(ExportGridTest, DateTimesAroundClockChangesAreWrittenAsTheirValues)
{
    // Sets the zone for this test. In Central Europe clocks went from 02:00 to 03:00 on 2024-03-31
    // and from 03:00 back to 02:00 on 2024-10-27, so 02:30 is missing on the first day and comes
    // twice on the second.
    const omtest::LocalZone zone(omtest::kCentralEurope);
    omdata::Query update(&conn);
    // Six consecutive record numbers meet all six remainders, so with numbers 1 to 6 every value
    // is stored once. Record 6, for example, gets the skipped 02:30 and record 1 the doubled one.
    update.setSql(QStringLiteral("update Requests set DateRequested = case RecordNumber % 6 "
                                 "when 0 then '2024-03-31 02:30:00.000' when 1 then '2024-10-27 02:30:00.000' "
                                 "when 2 then '2024-07-01 23:59:59.999' when 3 then '0001-01-01 00:00:00.000' "
                                 "when 4 then '2024-03-31 12:00:00.000' else '9999-12-31 23:59:59.999' end"));
    update.execSql();
    requests.close();
    requests.setSql(QStringLiteral("select RecordNumber, DateRequested from Requests"));
    requests.open();
    omdata::GridModel &model = *grid.gridModel();
    model.createDefaultColumns(QStringLiteral("View1"));
    // No filter may hide a row, or one of the six values would go untested.
    model.clearFilters();
    ASSERT_GE(model.recordCount(), 6);
    const ExportTable table = TableFromGrid(grid);
    for (bool formatted : {true, false}) {
        const QString fromTable = file(QStringLiteral("table.csv"));
        const QString fromGrid = file(QStringLiteral("grid.csv"));
        ASSERT_EQ(WriteDelimitedFile(fromTable, table, QLatin1Char(','), formatted), QString());
        ASSERT_EQ(WriteDelimitedFile(fromGrid, grid, QLatin1Char(','), formatted), QString());
        EXPECT_EQ(readBytes(fromGrid), readBytes(fromTable)) << "formatted " << formatted;
        if (!formatted) {
            // Unformatted date-times are ISO text with milliseconds, whose exact form is known
            // here; the formatted text is just compared between the two files.
            EXPECT_TRUE(readBytes(fromGrid).contains("2024-07-01T23:59:59.999"));
            EXPECT_TRUE(readBytes(fromGrid).contains("2024-10-27T02:30:00.000"));
        }
    }
}

// A file larger than a megabyte comes whole and in order, empty fields keep
// their separators.
TEST_F(ExportGridTest, LargeDelimitedFilesComeWholeAndInOrder)
{
    // The separator is a semicolon, and the third field is empty in all rows. Row 15 has an empty
    // first field and a second one to quote, giving ;"a;b"; while row 1 gives Zeile 1 – ü 😀;7; as
    // its line.
    ExportTable table{QString(), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {}};
    QString expected = QStringLiteral("A;B;C\r\n");
    for (int i = 0; i < 60000; ++i) {
        // The dash takes three UTF-8 bytes, ü two and 😀 four, so character and byte counts differ
        // along the file.
        const QString first = i % 3 == 0 ? QString() : QStringLiteral("Zeile %1 – ü 😀").arg(i);
        const QString second = i % 5 == 0 ? QStringLiteral("a;b") : QString::number(i * 7);
        table.rows.append({ExportCell{first, first}, ExportCell{second, second}, ExportCell{QString(), QString()}});
        expected += first + u';' + (i % 5 == 0 ? QStringLiteral("\"a;b\"") : second) + QStringLiteral(";\r\n");
    }
    const QString out = file(QStringLiteral("large.txt"));
    ASSERT_EQ(WriteDelimitedFile(out, table, QLatin1Char(';'), true), QString());
    // Makes sure the file is past 1,048,576 bytes; a smaller one would not test the case.
    EXPECT_GT(QFileInfo(out).size(), 1 << 20);
    EXPECT_TRUE(readText(out) == expected);
}

// Lines that grow longer after the first few hundred, and single fields
// larger than the room a delimited text starts with, still come whole.
TEST_F(ExportGridTest, DelimitedLinesLongerThanTheFirstOnesComeWhole)
{
    // The first 280 rows hold short numbers; from row 280 on the first field has over 70,000
    // characters. Row 281, for instance, is 70,281 times ä, which takes 140,562 bytes in UTF-8, so
    // a size estimated from the early lines falls far short.
    ExportTable table{QString(), {QStringLiteral("A"), QStringLiteral("B")}, {}};
    QString expected = QStringLiteral("A,B\r\n");
    for (int i = 0; i < 300; ++i) {
        const QString text = i < 280 ? QString::number(i) : QString(70000 + i, i % 2 ? QChar(u'ä') : QChar(u'x'));
        table.rows.append({ExportCell{text, text}, ExportCell{QStringLiteral("a,b"), QStringLiteral("a,b")}});
        expected += text + QStringLiteral(",\"a,b\"\r\n");
    }
    const QString out = file(QStringLiteral("growing.csv"));
    ASSERT_EQ(WriteDelimitedFile(out, table, QLatin1Char(','), false), QString());
    EXPECT_TRUE(readText(out) == expected);
}

namespace {

// One stored value written without formatting, and the field the file gets
// for it: the value's text (as QVariant::toString() gives it), quoted or
// defused where it must be.
struct FieldCase {
    const char *name;
    QVariant value;
    const char *field;  // UTF-8
    char separator = ',';
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FieldCase; it makes failure messages show the name.
void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class DelimitedField : public ::testing::TestWithParam<FieldCase> {};

// Without a time spec QDateTime takes local time, which is written without a zone suffix; the UTC
// case below ends in Z.
QDateTime localTime(int h, int mi, int s, int ms)
{
    return QDateTime(QDate(2026, 3, 4), QTime(h, mi, s, ms));
}

}  // namespace

TEST_P(DelimitedField, IsWrittenAsTheStoredValuesTextQuotedOrDefused)
{
    const FieldCase &c = GetParam();
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("field.csv"));
    // One row with one cell and no headings, so the file holds the mark, the field and a line end.
    // The display text is empty, which would show if the writer took it instead of the value.
    const ExportTable table{QString(), {}, {{ExportCell{c.value, QString()}}}};
    ASSERT_EQ(WriteDelimitedFile(out, table, QLatin1Char(c.separator), false), QString());
    EXPECT_EQ(ExportGridTest::readBytes(out), QByteArray("\xEF\xBB\xBF") + c.field + "\r\n");
}

// The comma is second in a,b and ninth in abcdefgh,ij, and both must be found. Half a surrogate
// pair has no UTF-8 form and becomes the bytes EF BF BD. A leading =, @, + or - gets an apostrophe
// unless the text is a number, so -2 stays and -x does not. 4000000000 does not fit a signed
// 32-bit int, and -9007199254740993 would be rounded in a double. Doubles take their shortest
// text, so -99999 stays whole and 100000 becomes 1e+05. Null values give an empty field.
INSTANTIATE_TEST_SUITE_P(
    Values, DelimitedField,
    ::testing::Values(
        FieldCase{"plain", QStringLiteral("Boiler"), "Boiler"}, FieldCase{"empty", QString(), ""},
        FieldCase{"separator in a short text", QStringLiteral("a,b"), "\"a,b\""},
        FieldCase{"separator past the eighth character", QStringLiteral("abcdefgh,ij"), "\"abcdefgh,ij\""},
        FieldCase{"other separator", QStringLiteral("a,b;c"), "\"a,b;c\"", ';'},
        FieldCase{"comma under tabs", QStringLiteral("a, b"), "a, b", '\t'},
        FieldCase{"tab under tabs", QStringLiteral("long text\twith a tab"), "\"long text\twith a tab\"", '\t'},
        FieldCase{"quotes doubled", QStringLiteral("say \"hi\" now"), "\"say \"\"hi\"\" now\""},
        FieldCase{"carriage return alone", QStringLiteral("first\rsecond"), "\"first\rsecond\""},
        FieldCase{"line feed in a short text", QStringLiteral("ab\ncd"), "\"ab\ncd\""},
        FieldCase{"line feed late in a long text", QStringLiteral("the first line\nsecond"),
                  "\"the first line\nsecond\""},
        FieldCase{"accent in a short text", QStringLiteral("Zoë"), "Zoë"},
        FieldCase{"accents", QStringLiteral("Überprüfung der Anlage"), "Überprüfung der Anlage"},
        FieldCase{"accents quoted", QStringLiteral("Zoë \"Zed\", Ärger"), "\"Zoë \"\"Zed\"\", Ärger\""},
        FieldCase{"beyond the basic plane", QStringLiteral("pump 😀 noisy"), "pump 😀 noisy"},
        FieldCase{"lone surrogate", QString(QChar(0xD800)) + QStringLiteral("x"), "\xEF\xBF\xBDx"},
        FieldCase{"lone surrogate at the end", QStringLiteral("x") + QChar(0xD83D), "x\xEF\xBF\xBD"},
        FieldCase{"formula", QStringLiteral("=1"), "'=1"},
        FieldCase{"formula with a separator", QStringLiteral("=a,b"), "\"'=a,b\""},
        FieldCase{"at sign", QStringLiteral("@SUM(A1)"), "'@SUM(A1)"},
        FieldCase{"plus text", QStringLiteral("+x"), "'+x"}, FieldCase{"minus text", QStringLiteral("-x"), "'-x"},
        FieldCase{"negative number as text", QStringLiteral("-2"), "-2"},
        FieldCase{"positive number as text", QStringLiteral("+3.5e2"), "+3.5e2"}, FieldCase{"null", QVariant(), ""},
        FieldCase{"null number", QVariant(QMetaType::fromType<int>()), ""},
        FieldCase{"null date time", QVariant(QMetaType::fromType<QDateTime>()), ""}, FieldCase{"int", 42, "42"},
        FieldCase{"negative int", -7, "-7"}, FieldCase{"unsigned int", 4000000000u, "4000000000"},
        FieldCase{"large int", qlonglong(-9007199254740993), "-9007199254740993"},
        FieldCase{"largest unsigned", std::numeric_limits<qulonglong>::max(), "18446744073709551615"},
        FieldCase{"whole double", 5003.0, "5003"}, FieldCase{"largest five digit double", -99999.0, "-99999"},
        FieldCase{"six digit double", 100000.0, "1e+05"}, FieldCase{"negative zero", -0.0, "0"},
        FieldCase{"fraction", 2.5, "2.5"}, FieldCase{"negative fraction", -0.125, "-0.125"},
        FieldCase{"bool", true, "true"},
        FieldCase{"local date time", localTime(13, 5, 6, 7), "2026-03-04T13:05:06.007"},
        FieldCase{"midnight", localTime(0, 0, 0, 0), "2026-03-04T00:00:00.000"},
        FieldCase{"utc date time", QDateTime(QDate(2026, 3, 4), QTime(13, 5, 6), Qt::UTC), "2026-03-04T13:05:06.000Z"},
        FieldCase{"date", QDate(2024, 2, 29), "2024-02-29"}),
    omtest::RowName());

// Markup characters in cells come out as entities, so a browser shows them as text, and a line
// break inside a cell is kept as a break in the markup.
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
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
    EXPECT_FALSE(html.contains(QStringLiteral("Bob")));    // filtered out
    EXPECT_FALSE(html.contains(QStringLiteral("North")));  // hidden column
    // One heading row and the five requests the filter lets through.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 6);
}

TEST_F(ExportGridTest, XlsxWorkbookHoldsCaptionsAndCells)
{
    const QString out = file(QStringLiteral("out.xlsx"));
    ASSERT_EQ(WriteXlsxFile(out, TableFromGrid(grid), true), QString());
    EXPECT_TRUE(readBytes(out).startsWith("PK\x03\x04"));
    // Hidden files are listed too, so a temporary file left next to the result would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.xlsx")});
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // The checks above run without unzip; those below need it to look inside the workbook.
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    QProcess p;
    // With -p unzip writes the entry to standard output. sharedStrings.xml holds the workbook's
    // texts, whatever cells use them.
    p.start(unzip, {QStringLiteral("-p"), out, QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(p.waitForFinished());
    const QString strings = QString::fromUtf8(p.readAllStandardOutput());
    // An entry in the shared strings is the content of a string cell, so =cmd|calc is not
    // evaluated as a formula. The bold text is looked for in its XML form, hence the entities.
    for (const char *text :
         {"Requester", "Eqp Name", "Zoë", "Boiler, east", "&lt;b&gt;bold&lt;/b&gt; &amp; co", "=cmd|calc"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(strings.contains(QStringLiteral("Bob")));
    EXPECT_FALSE(strings.contains(QStringLiteral("North")));
}

TEST_F(ExportGridTest, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    // A writer returns an empty string on success and the reason otherwise. The folder does not
    // exist, so all three have to return a reason.
    const ExportTable table = TableFromGrid(grid);
    const QString missing = file(QStringLiteral("no such folder/out"));
    EXPECT_FALSE(WriteDelimitedFile(missing + QStringLiteral(".csv"), table, QLatin1Char(','), true).isEmpty());
    EXPECT_FALSE(WriteHtmlFile(missing + QStringLiteral(".html"), table, true).isEmpty());
    EXPECT_FALSE(WriteXlsxFile(missing + QStringLiteral(".xlsx"), table, true).isEmpty());
}

namespace {

// One writer with its file name. The pointer takes a lambda without captures, which fixes the
// separator and the formatting, so that the test calls all writers the same way.
struct WriterCase {
    const char *name;
    const char *file;
    QString (*write)(const QString &fileName, const ExportTable &table);
};
void PrintTo(const WriterCase &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test beside the one of ExportGridTest.
class GridWriterOnFullDisk : public ExportGridTest, public ::testing::WithParamInterface<WriterCase> {};

}  // namespace

TEST_P(GridWriterOnFullDisk, KeepsTheOldFileAndNamesTheCause)
{
    const QString out = file(QString::fromLatin1(GetParam().file));
    writeBytes(out, "old");
    // Read before the limit is set, so that the limit meets nothing but the writing.
    const ExportTable table = TableFromGrid(grid);
    QString error;
    {
        // Lasts for the block, so the checks below run without it. A write past the limit fails
        // with EFBIG, whose system text the message must carry.
        omtest::FileSizeLimit full(100);
        error = GetParam().write(out, table);
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
    EXPECT_EQ(readBytes(out), QByteArray("old"));
    // The old file has to be the one entry in the folder, so a half-written temporary file must
    // have been removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QString::fromLatin1(GetParam().file)});
}

INSTANTIATE_TEST_SUITE_P(Formats, GridWriterOnFullDisk,
                         ::testing::Values(WriterCase{"Csv", "out.csv",
                                                      [](const QString &f, const ExportTable &table) {
                                                          return WriteDelimitedFile(f, table, QLatin1Char(','), true);
                                                      }},
                                           WriterCase{"Tab", "out.txt",
                                                      [](const QString &f, const ExportTable &table) {
                                                          return WriteDelimitedFile(f, table, QLatin1Char('\t'), false);
                                                      }},
                                           WriterCase{"Html", "out.html",
                                                      [](const QString &f, const ExportTable &table) {
                                                          return WriteHtmlFile(f, table, true);
                                                      }},
                                           WriterCase{"Xlsx", "out.xlsx",
                                                      [](const QString &f, const ExportTable &table) {
                                                          return WriteXlsxFile(f, table, true);
                                                      }}),
                         omtest::RowName());

TEST_F(ExportGridTest, XlsxCutsTextsLongerThanACellWithAVisibleMark)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    const QString longText(40000, QLatin1Char('x'));
    // where the cut would fall inside a character, the whole character goes
    const QString wide = QString(32760, QLatin1Char('y')) + QString::fromUtf8("😀").repeated(10);
    // Two of the four cells are too long: 40,000 characters and, counting each 😀 as two UTF-16
    // units, 32,760 + 20 = 32,780. The other two are short and empty.
    const ExportTable table{
        QString(),
        {QStringLiteral("A"), QStringLiteral("B")},
        {{ExportCell{longText, longText}, ExportCell{QStringLiteral("short"), QStringLiteral("short")}},
         {ExportCell{wide, wide}, ExportCell{}}}};
    const QString out = file(QStringLiteral("long.xlsx"));
    QString notice;
    ASSERT_EQ(WriteXlsxFile(out, table, false, &notice), QString());
    EXPECT_TRUE(notice.startsWith(QStringLiteral("2 cell(s) held more than the 32,767 characters")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("\"[cut]\""))) << notice.toStdString();
    QProcess p;
    p.start(unzip, {QStringLiteral("-p"), out, QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(p.waitForFinished());
    const QString strings = QString::fromUtf8(p.readAllStandardOutput());
    // The mark with its space takes 6 characters, which leaves 32,767 - 6 = 32,761 for the text.
    EXPECT_TRUE(strings.contains(QStringLiteral(">") + QString(32761, QLatin1Char('x')) + QStringLiteral(" [cut]<")));
    // The 32,761st unit would be the first half of a 😀, so the cut moves back by one to 32,760.
    EXPECT_TRUE(strings.contains(QStringLiteral(">") + QString(32760, QLatin1Char('y')) + QStringLiteral(" [cut]<")));
    EXPECT_TRUE(strings.contains(QStringLiteral(">short<")));

    // nothing to cut, nothing to say
    notice.clear();
    ASSERT_EQ(WriteXlsxFile(out, TableFromGrid(grid), true, &notice), QString());
    EXPECT_TRUE(notice.isEmpty());
}

TEST_F(ExportGridTest, RowsFollowTheViewsSortingAndGrouping)
{
    omdata::GridModel &model = *grid.gridModel();
    const int requester = model.findColumn(QStringLiteral("Requester"));
    // Sorts on top of the filter from SetUp, so Bob is still missing from the first list.
    model.setSort(requester, Qt::DescendingOrder);
    auto firstColumn = [this] {
        QStringList out;
        for (const auto &row : TableFromGrid(grid).rows)
            out << row.first().text;
        return out;
    };
    EXPECT_EQ(firstColumn(), (QStringList{QStringLiteral("Zoë"), QStringLiteral("Ed"), QStringLiteral("Di"),
                                          QStringLiteral("Cy"), QStringLiteral("Ann")}));

    // grouped: every record once, group by group, without the group rows
    model.clearFilters();
    // The sorting by Requester stays and now orders the records within a group. Drafts comes
    // before Submitted, so Bob is first although his name is not the last in the alphabet.
    model.setGroupIndex(model.findColumn(QStringLiteral("Status")), 0);
    const ExportTable table = TableFromGrid(grid);
    // With Bob back there are six records in two groups; group rows, if exported, would make it
    // eight.
    ASSERT_EQ(table.rows.size(), 6);
    EXPECT_EQ(table.rows.first()[2].text, QStringLiteral("Drafts"));
    EXPECT_EQ(table.rows.first()[0].text, QStringLiteral("Bob"));
    EXPECT_EQ(firstColumn().mid(1), (QStringList{QStringLiteral("Zoë"), QStringLiteral("Ed"), QStringLiteral("Di"),
                                                 QStringLiteral("Cy"), QStringLiteral("Ann")}));
}

// Devices by name: PDF files with their fonts, the printer (printing to a
// PDF file here) with its dialog and page range, the offer of a PDF file
// when no printer is installed, and a whole report run from a database.
#include "tests/support/db/omTestDatabase.h"
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/omNamedRows.h"
#include "tests/support/omRecordingMessages.h"
#include "tests/support/report/omReportSamples.h"

#include "platform/report/devices/omPdfDevice.h"
#include "platform/report/devices/omReport.h"
#include "platform/report/view/omPrintDialogs.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace omreport;

namespace {

// Three pages of rows, "Row 1" ... with one row a page.
std::shared_ptr<const RenderedReport> threePages()
{
    const ReportTemplate t =
        omtest::fieldTemplate(QStringLiteral("Three Pages"), QStringLiteral("Rows"), QStringLiteral("Name"), 200000);
    // Static because addPipeline below takes only its address: the rows stay alive after this
    // function has returned its rendered report, and later calls use the same ones.
    static const omtest::RowsPipeline rows({QStringLiteral("Name")}, {{"Row 1"}, {"Row 2"}, {"Row 3"}});
    Report report;
    report.setDefinition(t);
    report.addPipeline(QStringLiteral("Rows"), &rows);
    return report.run();
}

// Each test gets a fixture of its own, so it starts with an empty folder and unused fakes. The
// tests hand neither fake to a device: they set the answers before print() and read afterwards
// what was asked or shown.
class Devices : public ::testing::Test {
protected:
    QString file(const char *name) const { return dir.filePath(QLatin1String(name)); }
    QTemporaryDir dir;
    omtest::FakePrintDialogs dialogs;
    omtest::RecordingMessages messages;
};

TEST_F(Devices, PdfHoldsEveryPageWithItsFontsEmbedded)
{
    PrintJob job;
    job.fileName = file("out.pdf");
    ASSERT_TRUE(createDevice(QStringLiteral("pdf"))->print(threePages(), job));
    const QString text = omtest::pdfText(job.fileName);
    // The extracted text ends each page with a form feed, so counting them counts the pages: 3 for
    // three rows at one a page.
    EXPECT_EQ(text.count(u'\f'), 3);
    for (const char *row : {"Row 1", "Row 2", "Row 3"})
        EXPECT_TRUE(text.contains(QLatin1String(row)));
    const QStringList fonts = omtest::pdfFonts(job.fileName).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // Without this check an empty font list would pass, as the loop below would then test nothing.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &font : fonts)
        EXPECT_TRUE(font.contains(QStringLiteral(" yes "))) << font.toStdString();
}

TEST_F(Devices, PdfThatCannotBeWrittenSaysWhereAndLeavesNothing)
{
    // A plain file stands where the target path needs a folder. Opening "not-a-folder/out.pdf"
    // then fails for any user, whereas taking away write rights would not stop an administrator.
    QFile blocker(file("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Two ways to fail: a path that cannot be opened, whose error has to quote it, and an empty
    // name, whose error has to say "No file name".
    for (const QString &target : {file("not-a-folder") + QStringLiteral("/out.pdf"), QString()}) {
        PrintJob job;
        job.fileName = target;
        try {
            PdfDevice().print(threePages(), job);
            ADD_FAILURE() << "no error for " << target.toStdString();
        } catch (const DeviceError &e) {
            EXPECT_TRUE(e.message().contains(target.isEmpty() ? QStringLiteral("No file name") : target)) << e.what();
        }
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST_F(Devices, PrinterPrintsThePagesChosenInItsDialog)
{
    PrintJob job;
    job.fileName = file("printed.pdf");
    job.printToFile = true;
    job.showPrintDialog = true;
    // Pages 2 to 3 of three: two form feeds are expected, and since row n stands on page n, "Row
    // 1" has to be missing while "Row 3" is there.
    dialogs.fromPage = 2;
    dialogs.toPage = 3;
    ASSERT_TRUE(createDevice(kPrinterDevice)->print(threePages(), job));
    EXPECT_EQ(dialogs.printerAsked, 1);
    const QString text = omtest::pdfText(job.fileName);
    EXPECT_EQ(text.count(u'\f'), 2);
    EXPECT_FALSE(text.contains(QStringLiteral("Row 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Row 3")));

    // Cancelling is no error: print() returns false instead of throwing, and the file named in the
    // job is not created.
    dialogs.accept = false;
    job.fileName = file("cancelled.pdf");
    EXPECT_FALSE(createDevice(kPrinterDevice)->print(threePages(), job));
    EXPECT_FALSE(QFile::exists(job.fileName));
    // Hidden files are listed too, so that a temporary file with a leading dot would be counted.
    // The one file allowed is printed.pdf from the first half of the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no partial file is left";
}

TEST_F(Devices, PrinterToAFileOnAFullDiskSaysSoAndKeepsTheEarlierFile)
{
    PrintJob job;
    job.fileName = file("printed.pdf");
    job.printToFile = true;
    {
        // The inner block closes the file, and so flushes "old" to the disk, before the printer
        // device gets to the same name.
        QFile old(job.fileName);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    try {
        // The limit belongs to the try block, so it is destroyed before the handler runs, and the
        // checks below work outside its scope. "File too large" is the system's own text for a
        // write beyond such a limit.
        omtest::FileSizeLimit full(4096);  // the PDF with its fonts is larger
        createDevice(kPrinterDevice)->print(threePages(), job);
        ADD_FAILURE() << "no error on a full disk";
    } catch (const DeviceError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("File too large"))) << e.what();
        EXPECT_TRUE(e.message().contains(job.fileName)) << e.what();
    }
    QFile kept(job.fileName);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The earlier contents have to survive byte for byte, so a print that fails may not have
    // truncated the target on its way.
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no partial file is left";
}

TEST_F(Devices, WithoutAPrinterAPdfFileIsOffered)
{
    // The offer depends on the real list of installed printers, which the fakes do not replace, so
    // the test can only run where that list is empty.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this computer has a printer";
    PrintJob job;
    dialogs.pdfAnswer = file("instead.pdf");
    // No comes first, while the file does not exist yet: the device has to return false, write
    // nothing and have shown exactly one message. The Yes below then prints to the same pdfAnswer.
    messages.answers = {omui::Button::No};
    EXPECT_FALSE(createDevice(kPrinterDevice)->print(threePages(), job));
    EXPECT_FALSE(QFile::exists(dialogs.pdfAnswer));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("No printer is installed on this computer.")));

    messages.answers = {omui::Button::Yes};
    EXPECT_TRUE(createDevice(kPrinterDevice)->print(threePages(), job));
    // The proposed name is made from the report's name, "Three Pages", and ".pdf". Only the end is
    // compared, as the folder before it is left open.
    EXPECT_TRUE(dialogs.proposed.endsWith(QStringLiteral("Three Pages.pdf")));
    EXPECT_EQ(omtest::pdfText(dialogs.pdfAnswer).count(u'\f'), 3);
}

// Prints nothing and adds up page counts. The count is static because the registry makes the
// device itself and the test never holds the instance. Nothing sets it back to zero, so each
// further print adds to it.
struct Counting : ReportDevice {
    bool print(const std::shared_ptr<const RenderedReport> &report, const PrintJob &) override
    {
        pages += report->pageCount();
        return true;
    }
    static inline int pages = 0;
};

TEST(DeviceRegistry, FindsDevicesByNameAndTakesNewOnes)
{
    EXPECT_TRUE(deviceNames().contains(kPrinterDevice));
    EXPECT_TRUE(deviceNames().contains(kPdfDevice));
    // Asking the registry for an unknown name gives null, not an exception; Report::print() is
    // what turns that into a DeviceError, as the "Fax" case below shows.
    EXPECT_EQ(createDevice(QStringLiteral("NoSuchDevice")), nullptr);

    registerDevice(QStringLiteral("Counting"), [] { return std::make_unique<Counting>(); });
    Report report;
    // Registered as "Counting" and asked for as "counting": the lookup ignores case. The report
    // has neither definition nor rows and still renders one page, hence the count of 1.
    report.setDeviceType(QStringLiteral("counting"));
    EXPECT_TRUE(report.print());
    EXPECT_EQ(Counting::pages, 1);

    report.setDeviceType(QStringLiteral("Fax"));
    try {
        report.print();
        ADD_FAILURE() << "printed to an unknown device";
    } catch (const DeviceError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("There is no output device named \"Fax\"."));
    }
}

// A PDF file of a report that no preview keeps is written page by page, the
// pages let go as they are written; the file is the one a kept run gives,
// page count in the footers and all.
TEST(ReportRun, PdfOfARunNotKeptIsWrittenPageByPageAlike)
{
    ReportTemplate t =
        omtest::fieldTemplate(QStringLiteral("Rows"), QStringLiteral("Rows"), QStringLiteral("Name"), 60000);
    Band footer = Band::ofKind(BandKind::PageFooter);
    footer.height = 8000;
    ReportObject pages = omtest::object(ObjectKind::SystemVariable, QStringLiteral("varPages"), 100000, 0, 50000, 5000);
    // The m of "Page n of m" is known only when the last row has been laid out, yet page 1 is
    // written long before that. This footer is therefore where a page-by-page file would most
    // easily differ from a kept one.
    pages.variable = SystemVariable::PageNofM;
    footer.objects.push_back(pages);
    t.bands.push_back(footer);
    std::vector<QVariantList> rows;
    for (int n = 1; n <= 10; ++n)
        rows.push_back({QStringLiteral("Row %1").arg(n)});
    // Declared before the report, which holds its address, so it is destroyed after it; both
    // prints and the run between them need these rows.
    const omtest::RowsPipeline pipeline({QStringLiteral("Name")}, rows);
    QTemporaryDir dir;
    Report report;
    report.setDefinition(t);
    report.addPipeline(QStringLiteral("Rows"), &pipeline);
    report.setDeviceType(kPdfDevice);

    // This print has to come before run() below: run() keeps its pages, and lastRun() would then
    // no longer be null.
    report.setOutputFileName(dir.filePath(QStringLiteral("page-by-page.pdf")));
    ASSERT_TRUE(report.print());
    EXPECT_EQ(report.lastRun(), nullptr) << "the pages are not kept";
    const QString byPage = omtest::pdfText(report.outputFileName());

    const int kept = report.run()->pageCount();
    report.setOutputFileName(dir.filePath(QStringLiteral("kept.pdf")));
    ASSERT_TRUE(report.print());
    // The extracted text is compared, not the bytes, since a PDF file also carries data such as
    // its creation time that differs from one print to the next.
    EXPECT_EQ(omtest::pdfText(report.outputFileName()), byPage);
    EXPECT_EQ(byPage.count(u'\f'), kept);
    ASSERT_GT(kept, 2);
    for (int page = 1; page <= kept; ++page)
        EXPECT_TRUE(byPage.contains(QStringLiteral("Page %1 of %2").arg(page).arg(kept))) << page;
    EXPECT_TRUE(byPage.contains(QStringLiteral("Row 10")));
}

struct CutTitleCase {
    const char *name;
    double points;
    int boxHeight;                        // µm
    ObjectKind kind = ObjectKind::Label;  // a label "Maintenance Requests", or "Page n of m"
};

void PrintTo(const CutTitleCase &c, std::ostream *os)
{
    *os << c.name;
}

class CutTitle : public ::testing::TestWithParam<CutTitleCase> {};

// A title far taller than its box is cut by the box on the PDF page, as
// the designer shows it, and so is a page number: below the box the page is
// the one printed without them, its rows readable.
TEST_P(CutTitle, PdfShowsNothingOfATextBelowItsBox)
{
    constexpr int kMargin = 10000, kDotsPerInch = 100;
    ReportTemplate t =
        omtest::fieldTemplate(QStringLiteral("Requests Item"), QStringLiteral("Rows"), QStringLiteral("Name"), 5000);
    t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = kMargin;
    Band header = Band::ofKind(BandKind::PageHeader);
    // The band is 2 mm taller than the box, so text running out of the box would show first in
    // this empty strip and then over the rows.
    header.height = GetParam().boxHeight + 2000;
    ReportObject title =
        omtest::object(GetParam().kind, QStringLiteral("lblTitle"), 0, 0, 190000, GetParam().boxHeight);
    // Caption and variable are both set whatever the case; the object's kind decides which prints,
    // the caption for a label and the page number for a system variable.
    title.caption = QStringLiteral("Maintenance Requests");
    title.variable = SystemVariable::PageNofM;
    title.font.size = GetParam().points;
    header.objects.push_back(title);
    // The header goes to the front of the bands, and the clearing of bands.front() further down
    // relies on that.
    t.bands.insert(t.bands.begin(), header);
    std::vector<QVariantList> rows;
    for (int n = 1; n <= 30; ++n)
        rows.push_back({QStringLiteral("Row %1").arg(n)});
    const omtest::RowsPipeline pipeline({QStringLiteral("Name")}, rows);
    QTemporaryDir dir;
    const auto print = [&](const ReportTemplate &report, const char *name) {
        Report run;
        run.setDefinition(report);
        run.addPipeline(QStringLiteral("Rows"), &pipeline);
        PrintJob job;
        job.fileName = dir.filePath(QLatin1String(name));
        EXPECT_TRUE(PdfDevice().print(run.run(), job));
        return job.fileName;
    };
    const QString withTitle = print(t, "title.pdf");
    // Only the objects go, after the first print; the band keeps its height. The rows therefore
    // stand at the same place in both files, and the pages can be compared dot by dot.
    t.bands.front().objects.clear();
    const QImage cut = omtest::pdfFirstPage(withTitle, kDotsPerInch);
    const QImage bare = omtest::pdfFirstPage(print(t, "bare.pdf"), kDotsPerInch);
    ASSERT_FALSE(cut.isNull());
    ASSERT_EQ(cut.size(), bare.size());

    // The box's lower edge in dots, margin included: for a 6 mm box 16000 * 100 / 25400 = 62.99,
    // so 63; for 20 mm 118.11, so 119. Rounding up leaves the dot row that the edge runs through
    // to the title.
    const int boxBottom = int(std::ceil((kMargin + GetParam().boxHeight) * kDotsPerInch / 25400.0));
    int differing = 0, titleInk = 0;
    for (int y = 0; y < cut.height(); ++y)
        for (int x = 0; x < cut.width(); ++x) {
            // Inside the box only dots darker than middle grey count as ink. Below it any
            // difference in grey counts, so even the pale edge of a letter is noticed.
            const bool ink = qGray(cut.pixel(x, y)) < 128;
            if (y < boxBottom)
                titleInk += ink;
            else
                differing += qGray(cut.pixel(x, y)) != qGray(bare.pixel(x, y));
        }
    EXPECT_EQ(differing, 0) << "dots of the title below its box";
    // A title that did not print at all would also leave nothing below its box; this check rules
    // that out.
    EXPECT_GT(titleInk, 0) << "the title shows in its box";
    const QString text = omtest::pdfText(withTitle);
    for (const char *row : {"Row 1", "Row 2", "Row 3", "Row 4"})
        EXPECT_TRUE(text.contains(QLatin1String(row))) << row;
}

// 72 pt is 25.4 mm, over four times the 6 mm box, and 200 pt is about 70.6 mm against 20 mm, so
// uncut letters would reach well into the rows.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CutTitle,
    ::testing::Values(CutTitleCase{"72 pt in a 6 mm box", 72, 6000}, CutTitleCase{"200 pt in a 20 mm box", 200, 20000},
                      CutTitleCase{"page number at 72 pt in a 6 mm box", 72, 6000, ObjectKind::SystemVariable}),
    omtest::RowName());

TEST(ReportRun, DataViewsRunOnTheConnectionAndFilterTheRows)
{
    omtest::TestDatabase db(false);
    omdata::Connection connection;
    connection.setConnectionString(db.connectionString());
    connection.open();
    omdata::Query insert(&connection);
    insert.setSql(QStringLiteral("insert into Requests (Requester, Status, NotesText) values "
                                 "('Jordan Doe', 'Submitted', 'Pump leaks'), ('Jordan Doe', 'Completed', 'Fan noise'),"
                                 "('Morgan Lee', 'Submitted', 'Door stuck')"));
    insert.execSql();

    ReportTemplate t =
        omtest::fieldTemplate(QStringLiteral("Mine"), QStringLiteral("Requests"), QStringLiteral("NotesText"), 6000);
    DataView view;
    // The view carries the name of the template's main pipeline, "Requests". No pipeline is added
    // to this report: its rows come from the view's query on the connection.
    view.name = QStringLiteral("Requests");
    view.sql =
        QStringLiteral("select RecordNumber, Requester, Status, NotesText from dbo.Requests order by RecordNumber");
    // The query itself has no where clause, so this criterion alone has to take the three inserted
    // rows down to the two of one requester.
    Criterion mine;
    mine.field = QStringLiteral("Requester");
    mine.value = QStringLiteral("Jordan Doe");
    mine.autoSearch = true;
    view.criteria.push_back(mine);
    t.dataViews.push_back(view);

    QTemporaryDir dir;
    Report report;
    report.setConnection(&connection);
    report.setDefinition(t);
    report.setDeviceType(kPdfDevice);
    report.setOutputFileName(dir.filePath(QStringLiteral("mine.pdf")));
    ASSERT_TRUE(report.print());
    const QString text = omtest::pdfText(report.outputFileName());
    EXPECT_TRUE(text.contains(QStringLiteral("Pump leaks")));
    EXPECT_TRUE(text.contains(QStringLiteral("Fan noise")));
    EXPECT_FALSE(text.contains(QStringLiteral("Door stuck")));
    ASSERT_NE(report.mainRows(), nullptr);
    EXPECT_EQ(report.mainRows()->rowCount(), 2);

    // The view has no column of this name. The report has to refuse with an error, not print the
    // rows unfiltered, and no file may appear.
    report.definition().dataViews[0].criteria[0].field = QStringLiteral("Requestor");
    report.reset();
    report.setOutputFileName(dir.filePath(QStringLiteral("nobody.pdf")));
    EXPECT_THROW(report.print(), DataViewError);
    EXPECT_FALSE(QFile::exists(report.outputFileName()));
}

}  // namespace

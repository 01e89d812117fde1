// "Ouput Report Document" and "Export Report Data": their controls, the
// file names they propose, the device each format prints through, and what
// happens around a written or failed file.
#include "tests/reports/ReportOutputFixture.h"
#include "tests/support/omNamedRows.h"
#include "tests/support/omTestScripts.h"

#include "reports/exports/ExportData.h"
#include "reports/exports/ExportReport.h"
#include "reports/exports/ExportReportDocument.h"
#include "reports/exports/ReportFileOutput.h"

#include "platform/data/omGridModel.h"
#include "platform/grid/omGridView.h"
#include "platform/ui/omFileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

namespace omtest {
namespace {

// Drives the two report export dialogs through their widgets, which are found by object name, and
// checks the outcome on disk, in the recorded messages and in the recorded list of opened files.
// Each fixture here builds on ReportOutputTest, makes the export folder, and hands its dialog the
// report and the defaults of the base fixture. A test then chooses a format by index, puts a file
// name in the box and clicks the proceed button. Workbooks are read back through Python scripts
// that print JSON, so those tests need /usr/bin/python3.
QStringList itemsOf(const QDialog &dlg)
{
    QStringList items;
    const auto *formats = dlg.findChild<QGroupBox *>(QStringLiteral("listFormat"));
    // The loop has no count to go by: it ends at the first number without a radio button, so the
    // buttons must be numbered from 0 without a gap. Without the group box it doesn't run, and the
    // list comes back empty.
    for (int i = 0; formats; ++i) {
        const auto *item = formats->findChild<QRadioButton *>(QStringLiteral("listFormatItem%1").arg(i));
        if (!item)
            break;
        items << item->text();
    }
    return items;
}

// The name must be that of an existing checkbox, because callers use the result without a null
// check.
QCheckBox *box(const QDialog &dlg, const char *name)
{
    return dlg.findChild<QCheckBox *>(QLatin1String(name));
}

// A click runs directly connected slots before it returns, so callers can check files, messages
// and visibility on the next line. It works on a hidden dialog too, since a button ignores a click
// only when it is disabled.
void proceed(const QDialog &dlg)
{
    dlg.findChild<QPushButton *>(QStringLiteral("btrnOk"))->click();
}

// Gives each test a new output dialog with the fixture's report already set but not yet shown;
// tests show it themselves, which is when the file name is proposed.
class DocumentExportTest : public ReportOutputTest {
public:
    void SetUp() override
    {
        ReportOutputTest::SetUp();
        // mkpath also succeeds when the folder is already there. If it fails, SetUp returns here
        // with dlg still null and the test body is skipped; the reset in TearDown accepts that.
        ASSERT_TRUE(QDir().mkpath(exportsFolder()));
        dlg = std::make_unique<TfrmExportReportDocument>(dm->sqlDefaults);
        dlg->setReport(report);
    }
    void TearDown() override
    {
        // The dialog was built on dm->sqlDefaults and given the report, both of the base fixture,
        // so it has to go before the base is torn down.
        dlg.reset();
        ReportOutputTest::TearDown();
    }
    QString edited() const { return dlg->fileNameEdit()->text(); }

    std::unique_ptr<TfrmExportReportDocument> dlg;
};

// The position of a radio button is the format index, and deviceOf turns the same index into a
// device, so the two lists must stay in step. Index 6, for example, is "Plain Text (txt)" and
// prints through "ReportTextFile". The other tests rely on this order when they pass bare numbers
// to setFormatIndex.
TEST_F(DocumentExportTest, HasItsControlsAndTenFormatsEachWithItsDevice)
{
    EXPECT_EQ(dlg->objectName(), QStringLiteral("frmExportReportDocument"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Ouput Report Document"));
    EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("lblText"))->text(),
              QStringLiteral("Outputs report and includes as much report formatting as possible."));
    EXPECT_EQ(dlg->findChild<QGroupBox *>(QStringLiteral("listFormat"))->title(),
              QStringLiteral("Select Output Format"));
    const QStringList items = itemsOf(*dlg);
    const QStringList devices = {"PDF", "XlsxReport",     "XlsxData", "DOC", "HTMLFile",
                                 "RTF", "ReportTextFile", "JPEG",     "GIF", "BMP"};
    EXPECT_EQ(items, (QStringList{"Acrobat Document (pdf)", "Excel Report (xlsx)", "Excel Data Only (xlsx)",
                                  "Word Document (doc)", "HTML File (html)", "Rich Text Document (rtf)",
                                  "Plain Text (txt)", "JPEG Image (jpg)", "GIF Image (gif)", "BMP Image (bmp)"}));
    for (int i = 0; i < devices.size(); ++i)
        EXPECT_EQ(TfrmExportReportDocument::deviceOf(i), devices[i]) << i;
    EXPECT_EQ(dlg->formatIndex(), 0);
    EXPECT_EQ(box(*dlg, "cbDialog")->text(), QStringLiteral("Show options dialog before output"));
    EXPECT_TRUE(box(*dlg, "cbDialog")->isChecked());
    EXPECT_EQ(box(*dlg, "cbOpen")->text(), QStringLiteral("Open file after output"));
    EXPECT_FALSE(box(*dlg, "cbOpen")->isChecked());
    EXPECT_EQ(box(*dlg, "cbClose")->text(), QStringLiteral("Close this form after output"));
    EXPECT_TRUE(box(*dlg, "cbClose")->isChecked());
    EXPECT_EQ(dlg->findChild<QPushButton *>(QStringLiteral("btrnOk"))->text(), QStringLiteral("Proceed"));
    const auto *save = dlg->findChild<omui::FileDialog *>(QStringLiteral("dlgSave"));
    // Stops the test here, because the next checks dereference the pointer.
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->settings.title, QStringLiteral("Output File"));
    EXPECT_EQ(save->settings.kind, omui::FileDialogKind::Save);
}

TEST_F(DocumentExportTest, ProposesTheExportFolderAndReportNameAndChangesOnlyTheExtension)
{
    dlg->show();
    EXPECT_EQ(edited(), exportsFolder() + QStringLiteral("/Requests List.pdf"));
    // Index 8 is the GIF format. The test calls listFormatClick itself after setting the index,
    // and of the name in the box only ".pdf" changes, to ".gif".
    dlg->setFormatIndex(8);
    dlg->listFormatClick();
    EXPECT_EQ(edited(), exportsFolder() + QStringLiteral("/Requests List.gif"));

    // With typed left empty, the name has to be built from the report name; otherwise the typed
    // path is kept and only its extension is replaced.
    struct Case {
        QString reportName, typed;
        int format;
        QString expected;
    };
    // A slash in a report name becomes an underscore, and the name is cut at its first dot. For
    // ".." and "../x" nothing is left in front of that dot, so "Report" takes its place. U+202E,
    // which reverses the text shown after it, is dropped. In a typed path the dot in the folder
    // "my.files" stays, while "out.v2.txt" loses everything from its first dot and becomes
    // "out.bmp".
    const Case cases[] = {
        {QStringLiteral("Sales.2024"), QString(), 0, exportsFolder() + QStringLiteral("/Sales.pdf")},  // cut at its dot
        {QStringLiteral("Costs/Month"), QString(), 5, exportsFolder() + QStringLiteral("/Costs_Month.rtf")},
        // no hidden file without a name, no extension shown reversed
        {QStringLiteral(".."), QString(), 0, exportsFolder() + QStringLiteral("/Report.pdf")},
        {QStringLiteral("../x"), QString(), 6, exportsFolder() + QStringLiteral("/Report.txt")},
        {QStringLiteral("Invoice\u202Efdp"), QString(), 0, exportsFolder() + QStringLiteral("/Invoicefdp.pdf")},
        {QStringLiteral("x"), QStringLiteral("/data/my.files/out"), 3, QStringLiteral("/data/my.files/out.doc")},
        {QStringLiteral("x"), QStringLiteral("/data/out.v2.txt"), 9, QStringLiteral("/data/out.bmp")},
    };
    for (const Case &c : cases) {
        report->definition().name = c.reportName;
        // An empty text also clears what the previous case left in the box, which would otherwise
        // count as a typed name.
        dlg->fileNameEdit()->setText(c.typed);
        dlg->setFormatIndex(c.format);
        dlg->listFormatClick();
        EXPECT_EQ(edited(), c.expected) << c.reportName.toStdString();
    }
}

TEST_F(DocumentExportTest, TheSaveDialogStartsFromTheDestinationInTheBox)
{
    dlg->show();
    // The first click has to pass on the proposal that show() put in the box, the second the path
    // typed over it. The folder "elsewhere" is not created here, so the start path is handed on as
    // it stands.
    dlg->editFileNamePropertiesButtonClick();
    const QString typed = dir.filePath(QStringLiteral("elsewhere/Month End.rtf"));
    dlg->fileNameEdit()->setText(typed);
    dlg->editFileNamePropertiesButtonClick();
    EXPECT_EQ(dialogs.starts(), (QStringList{exportsFolder() + QStringLiteral("/Requests List.pdf"), typed}));
}

// An image format writes one file for each page and adds the page number to the name: "Sales.jpg"
// becomes "Sales_1.jpg" and "Sales_2.jpg", and no file has the plain name. The fixture's report
// must therefore fill at least two pages.
TEST_F(DocumentExportTest, WritesThroughTheDeviceClosesAndThenOpensTheFirstPage)
{
    dlg->show();
    dlg->setFormatIndex(7);
    dlg->fileNameEdit()->setText(exportsFolder() + QStringLiteral("/Sales.jpg"));
    box(*dlg, "cbOpen")->setChecked(true);
    // Starts at -1 so that a dialog that never finishes can be told from one that finishes before
    // anything is opened, which gives 0.
    qsizetype openedWhenClosed = -1;
    QObject::connect(dlg.get(), &QDialog::finished, [&] { openedWhenClosed = opened.opened.size(); });
    proceed(*dlg);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(exportsFolder() + QStringLiteral("/Sales_1.jpg")));
    EXPECT_TRUE(QFile::exists(exportsFolder() + QStringLiteral("/Sales_2.jpg")));
    EXPECT_FALSE(QFile::exists(exportsFolder() + QStringLiteral("/Sales.jpg")));
    EXPECT_EQ(opened.texts(),
              QStringList{QUrl::fromLocalFile(exportsFolder() + QStringLiteral("/Sales_1.jpg")).toString()});
    EXPECT_EQ(openedWhenClosed, 0) << "the dialog closes before the file is opened";
    EXPECT_FALSE(dlg->isVisible());
    // Output switches the report to the file's device for a while. Afterwards it must be back on
    // "Screen" with its print dialog on, or the next preview or print would still follow the
    // export.
    EXPECT_EQ(report->deviceType(), QStringLiteral("Screen"));
    EXPECT_TRUE(report->showPrintDialog());
}

TEST_F(DocumentExportTest, AFailedOutputSaysWhyKeepsTheDialogAndPutsTheReportBackOnScreen)
{
    // Set beforehand so that the check in the loop can show that a failed output does not clear
    // the flag.
    report->setModified(true);
    dlg->show();
    struct Case {
        const char *name;
        int format;
        QString file;
        const char *says;
    };
    // The missing folder is tried with both PDF and plain text, because each device reports the
    // failure in its own words. The third case fails on the extension: format 3 is the Word
    // document, and the typed name ends in .docx instead of .doc.
    const Case cases[] = {
        {"folder missing", 0, exportsFolder() + QStringLiteral("/missing/out.pdf"), "out.pdf"},
        {"folder missing for text", 6, exportsFolder() + QStringLiteral("/missing/out.txt"),
         "No such file or directory"},
        {"word's docx", 3, exportsFolder() + QStringLiteral("/out.docx"), ".docx form cannot be written"},
    };
    // One dialog serves all the cases, which works because a failure leaves it open. The messages
    // are cleared each time so that exactly one belongs to the current case.
    for (const Case &c : cases) {
        messages.shown.clear();
        dlg->setFormatIndex(c.format);
        dlg->fileNameEdit()->setText(c.file);
        proceed(*dlg);
        ASSERT_EQ(messages.shown.size(), 1) << c.name;
        EXPECT_EQ(messages.shown[0].icon, omui::Icon::Error) << c.name;
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("The report could not be written.\r\n")))
            << c.name;
        EXPECT_TRUE(messages.shown[0].text.contains(QLatin1String(c.says))) << messages.shown[0].text.toStdString();
        EXPECT_TRUE(dlg->isVisible()) << c.name;
        EXPECT_EQ(report->deviceType(), QStringLiteral("Screen")) << c.name;
        EXPECT_TRUE(report->showPrintDialog()) << c.name;
        EXPECT_TRUE(report->modified()) << c.name;
    }
    EXPECT_TRUE(opened.opened.isEmpty());
}

// Answers No first and Yes second to the same question. After No the old bytes must still be there
// and the dialog open; after Yes the file holds the report and the dialog has closed.
TEST_F(DocumentExportTest, ReplacesAnExistingFileOnlyWhenTheUserAgrees)
{
    const QString file = exportsFolder() + QStringLiteral("/list.html");
    writeBytes(file, "old");
    dlg->show();
    dlg->setFormatIndex(4);
    dlg->fileNameEdit()->setText(file);
    messages.answers = {omui::Button::No};
    proceed(*dlg);
    EXPECT_EQ(readBytes(file), QByteArray("old"));
    EXPECT_TRUE(dlg->isVisible());
    messages.answers = {omui::Button::Yes};
    proceed(*dlg);
    EXPECT_TRUE(readBytes(file).contains("Requests List"));
    EXPECT_FALSE(dlg->isVisible());

    dlg->fileNameEdit()->clear();
    proceed(*dlg);
    // The messages are not cleared in this test, so only the last one is compared.
    EXPECT_EQ(messages.texts().last(), QStringLiteral("Please select an output file name to continue."));
}

// ---- the export folder

TEST_F(ReportOutputTest, EveryExportMakesAMissingExportFolderAndSaysWhenItCannot)
{
    // The report has to run first, because the data dialog and the grid both take their rows from
    // its main query.
    report->run();
    TfrmExportReportDocument document(dm->sqlDefaults);
    document.setReport(report);
    TfrmExportReport data(dm->sqlDefaults);
    data.setReport(report);
    data.setExportDataSet(&report->mainRows()->query());
    // Declared before the dialog that gets a pointer to it, so it is destroyed after that dialog.
    // The default columns are made once the data set is there to make them from.
    omgrid::GridTableView rows;
    rows.setDataSet(&report->mainRows()->query());
    rows.gridModel()->createDefaultColumns(QStringLiteral("View1"));
    TfrmExportData grid(dm->sqlDefaults);
    grid.setGrid(&rows);
    // The common base type lets one loop drive all three dialogs. No file name is typed, so each
    // listed name is the one the dialog proposes by itself.
    const struct {
        ExportFileDialog *dlg;
        const char *file;
    } exportDialogs[] = {
        {&document, "/Requests List.pdf"}, {&data, "/Requests List.xlsx"}, {&grid, "/DataExport.xlsx"}};
    for (const auto &d : exportDialogs) {
        SCOPED_TRACE(d.file);
        // The folder must be gone, so that a written file proves the dialog made it.
        QDir(exportsFolder()).removeRecursively();
        messages.shown.clear();
        d.dlg->show();
        proceed(*d.dlg);
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
        EXPECT_TRUE(QFile::exists(exportsFolder() + QLatin1String(d.file)));

        // A plain file under the folder's name makes creating the folder fail whatever rights the
        // user has, which taking away permissions would not do for root. The folder has to be
        // removed first to free the name.
        QDir(exportsFolder()).removeRecursively();
        writeBytes(exportsFolder(), "a file where the folder belongs");
        // Shown again so that the visibility check below tells whether the failure kept the dialog
        // open.
        d.dlg->show();
        proceed(*d.dlg);
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("The export folder \"") + exportsFolder() +
                                                      QStringLiteral("\" could not be created.\r\n")))
            << messages.shown[0].text.toStdString();
        EXPECT_TRUE(d.dlg->isVisible());
        d.dlg->hide();
        // Clears the way for the next dialog; QDir::removeRecursively at the top of the loop does
        // not remove a plain file.
        QFile::remove(exportsFolder());
    }
}

// ---- report data

class DataExportTest : public ReportOutputTest {
public:
    // Adds a second data view before the report runs, so that the dialog has another query to
    // choose besides the main one. The data set is taken after the run and given to the dialog
    // separately from the report.
    void SetUp() override
    {
        ReportOutputTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(exportsFolder()));
        omreport::DataView units;
        units.name = QStringLiteral("Units");
        units.description = QStringLiteral("Unit list");
        units.sql = QStringLiteral("select Name, Site from dbo.Units order by Name");
        report->definition().dataViews.push_back(units);
        report->run();
        dlg = std::make_unique<TfrmExportReport>(dm->sqlDefaults);
        dlg->setReport(report);
        dlg->setExportDataSet(&report->mainRows()->query());
    }
    void TearDown() override
    {
        dlg.reset();
        ReportOutputTest::TearDown();
    }
    // Writes through the dialog and returns the file's content as UTF-8 text, which is of use for
    // CSV; callers that write a workbook ignore it and read the file by other means. Within a test
    // every call gets a new name, so none can read back what an earlier call wrote.
    QString exportTo(const QString &name)
    {
        const QString file = exportsFolder() + QLatin1Char('/') + name;
        dlg->fileNameEdit()->setText(file);
        proceed(*dlg);
        return QString::fromUtf8(readBytes(file));
    }

    std::unique_ptr<TfrmExportReport> dlg;
};

TEST_F(DataExportTest, HasItsControlsAndListsTheReportsQueries)
{
    EXPECT_EQ(dlg->objectName(), QStringLiteral("frmExportReport"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Export Report Data"));
    EXPECT_EQ(dlg->findChild<QLabel *>(QStringLiteral("lblText"))->text(),
              QStringLiteral("Exports report data from the query without including report formatting."));
    EXPECT_EQ(itemsOf(*dlg).last(), QStringLiteral("HTML File (HTML)"));
    EXPECT_EQ(box(*dlg, "cbFormatting")->text(), QStringLiteral("Include column headings"));
    EXPECT_FALSE(box(*dlg, "cbOpen")->isChecked());
    EXPECT_TRUE(box(*dlg, "cbClose")->isChecked());
    dlg->show();
    QStringList queries;
    for (int i = 0; i < dlg->listQuery->count(); ++i)
        queries << dlg->listQuery->itemText(i);
    // The main query comes first, at index 0, followed by the data views. A view is listed by its
    // description: the one added in SetUp appears as "Unit list", not as "Units".
    EXPECT_EQ(queries, (QStringList{"<Main Query>", "Requests", "Unit list"}));
    EXPECT_EQ(dlg->listQuery->currentIndex(), 0);
    EXPECT_EQ(dlg->fileNameEdit()->text(), exportsFolder() + QStringLiteral("/Requests List.xlsx"));
    // The dialog is on screen at this point, so isHidden means that the grid itself was hidden.
    EXPECT_TRUE(dlg->gridData->isHidden());
}

TEST_F(DataExportTest, WritesTheChosenRowsWithOrWithoutHeadings)
{
    dlg->show();
    dlg->setFormatIndex(2);
    // Keeps the dialog open, since this test writes four files through it.
    box(*dlg, "cbClose")->setChecked(false);
    const QString withHeadings = exportTo(QStringLiteral("rows.csv"));
    EXPECT_TRUE(
        withHeadings.startsWith(QStringLiteral("RecordNumber,UnitNumber,Requester,DateRequested,NotesText\r\n")))
        << withHeadings.toStdString();
    EXPECT_TRUE(withHeadings.contains(QStringLiteral("Ann & <Bob>")));
    // A value with quotes is put in quotes and its own quotes are doubled, so "A" becomes ""A"".
    // Braces and the backslash go out unchanged.
    EXPECT_TRUE(withHeadings.contains(QStringLiteral("\"Pump \"\"A\"\" leaks {fast} \\ now\"")));

    box(*dlg, "cbFormatting")->setChecked(false);
    const QString valuesOnly = exportTo(QStringLiteral("values.csv"));
    EXPECT_FALSE(valuesOnly.contains(QStringLiteral("RecordNumber")));
    // Only the heading line may be missing. Comparing the two counts avoids a fixed number of
    // rows, and a line break inside a value would count equally on both sides.
    EXPECT_EQ(valuesOnly.count(QStringLiteral("\r\n")), withHeadings.count(QStringLiteral("\r\n")) - 1);

    box(*dlg, "cbFormatting")->setChecked(true);
    dlg->listQuery->setCurrentIndex(2);  // "Unit list"
    const QString units = exportTo(QStringLiteral("units.csv"));
    EXPECT_TRUE(units.startsWith(QStringLiteral("Name,Site\r\n"))) << units.toStdString();
    EXPECT_TRUE(units.contains(QStringLiteral("Boiler 1")));

    // Going back to index 0 must bring back the data set given in SetUp, not keep the rows of the
    // query chosen in between.
    dlg->listQuery->setCurrentIndex(0);  // back to the report's own rows
    EXPECT_TRUE(exportTo(QStringLiteral("again.csv")).contains(QStringLiteral("Ann & <Bob>")));
}

// The notes column of a workbook (its first sheet, as openpyxl reads it):
// the values below the heading "NotesText".
QStringList notesColumn(const QString &workbook)
{
    // Waits up to 60 seconds. If the script cannot start or prints no valid JSON, the parsed array
    // is empty and so is the returned list, which the caller's check for an expected note then
    // catches.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {testScript("omXlsxCells.py"), workbook});
    p.waitForFinished(60000);
    const QJsonArray cells = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    // No column matches -1, so nothing is collected until the heading is found; the script
    // therefore has to list row 1 before the rows below it.
    int column = -1;
    QStringList notes;
    // Starts at 1, so the first entry of the script's output is not taken for a cell. In the
    // others, element 0 is the row, 1 the column and 3 the text.
    for (qsizetype i = 1; i < cells.size(); ++i) {
        const QJsonArray c = cells[i].toArray();
        if (c[0].toInt() == 1 && c[3].toString() == QLatin1String("NotesText"))
            column = c[1].toInt();
        else if (c[0].toInt() > 1 && c[1].toInt() == column)
            notes << c[3].toString();
    }
    return notes;
}

// A note the report prints as rich text goes out as the text it shows, by
// "Export Report Data" in every format as by "Excel Data Only"; a text that
// merely holds markup stays as it is.
TEST_F(DataExportTest, NotesPrintedAsRichTextAreWrittenAsTheTextTheyShow)
{
    exec(QStringLiteral("update Requests set NotesText = :p0 where NotesText = 'Fan noise'"),
         {QStringLiteral("<html><body><p>Check the <b>pump</b></p><p>then the valve &amp; seal</p></body></html>")});
    // Whether a note is converted depends on how the report prints the field, so the detail object
    // is made rich text here. The same value in a plain text object would count as text that
    // merely holds markup.
    for (omreport::ReportObject &o : report->definition().band(omreport::BandKind::Detail)->objects)
        if (o.dataField == QLatin1String("NotesText"))
            o.kind = omreport::ObjectKind::RichText;
    // The changed row and object kind reach the export only through a new run, after which the
    // data set is handed over again.
    report->run();
    dlg->setExportDataSet(&report->mainRows()->query());
    // Each paragraph becomes a line, the bold tags vanish and &amp; turns into a plain ampersand.
    const QString shown = QStringLiteral("Check the pump\nthen the valve & seal");

    dlg->show();
    box(*dlg, "cbClose")->setChecked(false);
    dlg->setFormatIndex(2);
    const QString csv = exportTo(QStringLiteral("rows.csv"));
    // The surrounding quotes are part of the check: the text contains a line break, so a CSV field
    // has to be quoted to stay one value.
    EXPECT_TRUE(csv.contains(u'"' + shown + u'"')) << csv.toStdString();
    EXPECT_FALSE(csv.contains(QStringLiteral("<b>"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("Ann & <Bob>")));

    dlg->setFormatIndex(0);
    exportTo(QStringLiteral("rows.xlsx"));
    const QStringList exported = notesColumn(exportsFolder() + QStringLiteral("/rows.xlsx"));
    EXPECT_TRUE(exported.contains(shown)) << exported.join(u'|').toStdString();

    const QString dataOnly = exportsFolder() + QStringLiteral("/data-only.xlsx");
    // An empty result means success; otherwise the returned text is the error. Index 2 is
    // "XlsxData", the device of "Excel Data Only".
    ASSERT_EQ(PrintReportToFile(*report, TfrmExportReportDocument::deviceOf(2), dataOnly), QString());
    // Compares the whole column, so both ways of writing must agree on every note and on their
    // order.
    EXPECT_EQ(notesColumn(dataOnly), exported);
}

// Every date column of the workbooks is wide enough for the dates it shows,
// which a spreadsheet would otherwise show as "###": "Export Report Data"
// with headings and without, "Excel Data Only" and "Excel Report".
TEST_F(DataExportTest, DateColumnsAreWideEnoughForTheirDates)
{
    const QString folder = exportsFolder() + QLatin1Char('/');
    dlg->show();
    box(*dlg, "cbClose")->setChecked(false);
    dlg->setFormatIndex(0);
    exportTo(QStringLiteral("headings.xlsx"));
    // Without headings the width has to come from the dates themselves, as no heading text is
    // there to widen the column.
    box(*dlg, "cbFormatting")->setChecked(false);
    exportTo(QStringLiteral("values.xlsx"));
    ASSERT_EQ(PrintReportToFile(*report, TfrmExportReportDocument::deviceOf(2), folder + "data-only.xlsx"), QString());
    ASSERT_EQ(PrintReportToFile(*report, TfrmExportReportDocument::deviceOf(1), folder + "report.xlsx"), QString());

    // The most characters a date shows in each number format the workbooks use.
    const QHash<QString, int> shown = {{QStringLiteral("yyyy-mm-dd hh:mm:ss"), 19},
                                       {QStringLiteral("yyyy-mm-dd"), 10},
                                       {QStringLiteral("mm/dd/yyyy h:mm:ss AM/PM"), 22},
                                       {QStringLiteral("mm/dd/yyyy"), 10}};
    for (const char *name : {"headings.xlsx", "values.xlsx", "data-only.xlsx", "report.xlsx"}) {
        SCOPED_TRACE(name);
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {testScript("omXlsxDateColumns.py"), folder + name});
        p.waitForFinished(60000);
        const QJsonArray dates = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
        // Without this check a script that failed or found no dates would let the loop below pass
        // without testing anything.
        EXPECT_FALSE(dates.isEmpty()) << p.readAllStandardError().toStdString();
        for (const QJsonValue &d : dates) {
            const QJsonArray cell = d.toArray();
            // An unlisted format has to stop the test, because looking it up would give 0 and
            // nearly any width would then pass.
            ASSERT_TRUE(shown.contains(cell[1].toString())) << cell[1].toString().toStdString();
            // The column needs one character more than the longest date. "mm/dd/yyyy h:mm:ss
            // AM/PM" shows up to 22, as in 12/31/2024 11:59:59 PM, so the width must be at least
            // 23.
            EXPECT_GE(cell[2].toDouble(), shown[cell[1].toString()] + 1) << cell[0].toString().toStdString();
        }
    }
}

TEST_F(DataExportTest, RefusesTheOlderExcelFormatAndAReportWithoutRows)
{
    dlg->show();
    // Index 1 is the older Excel format: it can be selected, but the dialog must answer with a
    // message pointing to xlsx and leave no file behind.
    dlg->setFormatIndex(1);
    exportTo(QStringLiteral("rows.xls"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("(xlsx)")));
    EXPECT_FALSE(QFile::exists(exportsFolder() + QStringLiteral("/rows.xls")));

    messages.shown.clear();
    // Gets neither a report nor a data set, so there is nothing to export. CSV is chosen because
    // other tests write it successfully, which leaves the missing rows as the reason for the
    // refusal.
    TfrmExportReport empty(dm->sqlDefaults);
    empty.show();
    empty.fileNameEdit()->setText(exportsFolder() + QStringLiteral("/none.csv"));
    empty.setFormatIndex(2);
    proceed(empty);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("no rows of data")))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(empty.isVisible());
}

}  // namespace
}  // namespace omtest

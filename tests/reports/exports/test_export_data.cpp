// The "Export Data" dialog: its controls, the file name it proposes per
// format, and what happens around an export (refusals, overwrite, opening).
#include "tests/reports/ReportDataFixture.h"
#include "tests/reports/exports/ExportGridFixture.h"
#include "tests/support/omRecordingFileDialogs.h"

#include "reports/exports/ExportData.h"

#include "common/forms/FolderNames.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using omtest::ExportGridTest;
using omtest::ReportDataTest;

namespace {

// Binds the dialog to the fixture's grid and reaches its controls by object name. proceed() clicks
// the button, so the dialog's own handler has run when it returns and the test can check files and
// messages at once.
class ExportDialogTest : public ExportGridTest {
protected:
    void SetUp() override
    {
        ExportGridTest::SetUp();
        dlg.setGrid(&grid);
        edit = dlg.findChild<QLineEdit *>(QStringLiteral("editFileName"));
        ASSERT_NE(edit, nullptr);
    }
    QCheckBox *box(const char *name) { return dlg.findChild<QCheckBox *>(QString::fromLatin1(name)); }
    void proceed() { dlg.findChild<QPushButton *>(QStringLiteral("btrnOk"))->click(); }

    TfrmExportData dlg;
    QLineEdit *edit = nullptr;
};

}  // namespace

TEST_F(ExportDialogTest, HasItsControlsWithTheirDefaults)
{
    EXPECT_EQ(dlg.objectName(), QStringLiteral("frmExportData"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Export Data"));
    auto *formats = dlg.findChild<QGroupBox *>(QStringLiteral("listFormat"));
    ASSERT_NE(formats, nullptr);
    EXPECT_EQ(formats->title(), QStringLiteral("Select Export Format"));
    QStringList items;
    for (auto *item : formats->findChildren<QRadioButton *>())
        items << item->text();
    // Compares texts and order alike, since the format index counts along this list: 0 is xlsx, 2
    // is csv, 4 is html.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Microsoft Excel (xlsx)"), QStringLiteral("Microsoft Excel (xls)"),
                                  QStringLiteral("Comma Delimited (csv)"), QStringLiteral("Tab Delimited Text (txt)"),
                                  QStringLiteral("HTML File (html)")}));
    EXPECT_EQ(dlg.formatIndex(), 0);
    EXPECT_EQ(box("cbFormatting")->text(), QStringLiteral("Include Data Formatting "));
    EXPECT_TRUE(box("cbFormatting")->isChecked());
    EXPECT_TRUE(box("cbOpen")->isChecked());
    EXPECT_TRUE(box("cbClose")->isChecked());
    auto *ok = dlg.findChild<QPushButton *>(QStringLiteral("btrnOk"));
    EXPECT_EQ(ok->text(), QStringLiteral("Proceed"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dlg.findChild<QPushButton *>(QStringLiteral("btnCancel"))->text(), QStringLiteral("Cancel"));
    EXPECT_NE(dlg.findChild<omui::FileDialog *>(QStringLiteral("dlgSave")), nullptr);
}

// The suffix follows the chosen format. Everything from the first dot of the file name on is
// replaced, so out.v2.csv becomes out.txt, while a dot in a folder name is left alone. A blank
// name falls back to DataExport in the default folder.
TEST_F(ExportDialogTest, ProposesAFileNamePerFormat)
{
    dlg.listFormatClick();
    EXPECT_EQ(edit->text(), ResolveFolderName(QString()) + QStringLiteral("/DataExport.xlsx"));
    struct Case {
        QString typed;
        int format;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("/data/out.xlsx"), 2, QStringLiteral("/data/out.csv")},
        {QStringLiteral("/data/out.v2.csv"), 3, QStringLiteral("/data/out.txt")},
        {QStringLiteral("/data/my.files/out"), 4, QStringLiteral("/data/my.files/out.html")},  // dot in a folder
        {QStringLiteral("   "), 0, ResolveFolderName(QString()) + QStringLiteral("/DataExport.xlsx")},
    };
    for (const Case &c : cases) {
        edit->setText(c.typed);
        dlg.setFormatIndex(c.format);
        dlg.listFormatClick();
        EXPECT_EQ(edit->text(), c.expected) << c.typed.toStdString();
    }
}

// The save dialog suggests DataSQLExport with the format's suffix, whereas the edit field proposes
// DataExport. Cancelling leaves the field as it was; a chosen file goes into it, and its folder
// becomes the next starting folder.
TEST_F(ExportDialogTest, SaveDialogOffersTheFormatsFileAndStartsWhereTheLastChoiceWas)
{
    // Stands in for the real dialogs and records the requests; with no answer set it acts as a
    // cancelled dialog.
    omtest::RecordingFileDialogs dialogs;
    dlg.setFormatIndex(2);
    dlg.listFormatClick();
    const QString proposed = edit->text();
    dlg.editFileNamePropertiesButtonClick();  // cancelled
    EXPECT_EQ(edit->text(), proposed);
    ASSERT_EQ(dialogs.asked.size(), 1);
    const omui::FileDialogRequest &asked = dialogs.asked[0].request;
    EXPECT_EQ(dialogs.asked[0].parent, &dlg);
    EXPECT_EQ(asked.kind, omui::FileDialogKind::Save);
    EXPECT_EQ(asked.title, "Export File");
    EXPECT_EQ(asked.start, ResolveFolderName(QString()) + "/DataSQLExport.csv");
    EXPECT_EQ(asked.filters,
              (QStringList{"Comma Delimited Text (*.csv)", "Comma Delimited Text (*.txt)", "All Files (*)"}));
    EXPECT_EQ(asked.defaultSuffix, "csv");

    dialogs.answer = file(QStringLiteral("picked.csv"));
    dlg.editFileNamePropertiesButtonClick();
    EXPECT_EQ(edit->text(), dialogs.answer);
    // listFormatClick is not called here, so the html suffix below comes from the format index and
    // not from the field, which still names picked.csv.
    dlg.setFormatIndex(4);
    dlg.editFileNamePropertiesButtonClick();
    EXPECT_EQ(dialogs.asked.last().request.start, dir.path() + "/DataSQLExport.html");
    EXPECT_EQ(dialogs.asked.last().request.defaultSuffix, "html");
}

TEST_F(ExportDialogTest, OpensTheWrittenFileWithoutAskingAndSaysWhenItCannot)
{
    dlg.setFormatIndex(2);
    edit->setText(file(QStringLiteral("grid.csv")));
    // Shown without a modal loop, so proceed() returns to the test, and the isVisible() check at
    // the end can tell that the dialog closed.
    dlg.show();
    proceed();
    EXPECT_TRUE(readText(file(QStringLiteral("grid.csv"))).startsWith(QStringLiteral("Requester,Eqp Name,Status\r\n")));
    // No program opens files here (offscreen), so the one box is the warning
    // that names the file; the user was not asked first.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, omui::Icon::Warning);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Windows returned the following error.\r\n")));
    EXPECT_TRUE(messages.shown[0].text.contains(file(QStringLiteral("grid.csv"))));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
}

// Ann's text grows to 40,000 characters, more than the 32,767 an xlsx cell takes, so one cell is
// cut and the dialog reports it.
TEST_F(ExportDialogTest, SaysAfterTheExportThatOverlongCellsWereCut)
{
    omdata::Query update(&conn);
    update.setSql(QStringLiteral("update Requests set UnitName = :text where Requester = 'Ann'"));
    update.paramByName(QStringLiteral("text")).setValue(QString(40000, QLatin1Char('x')));
    update.execSql();
    // The open query still has the old rows; opening it again brings the long text to the grid.
    requests.close();
    requests.open();
    // Keeps a failed opening from adding a second message.
    box("cbOpen")->setChecked(false);
    edit->setText(file(QStringLiteral("grid.xlsx")));
    dlg.show();
    proceed();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, omui::Icon::Warning);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("1 cell(s) held more than")))
        << messages.shown[0].text.toStdString();
    // An xlsx file is a zip archive, and those start with PK.
    EXPECT_TRUE(readBytes(file(QStringLiteral("grid.xlsx"))).startsWith("PK"));
    EXPECT_FALSE(dlg.isVisible());
}

// Goes through four attempts that must leave the dialog open, a blank name, the xls format, a
// declined overwrite and a missing folder, and then one that succeeds. The messages are cleared
// between the failing attempts so that the checks count just their own.
TEST_F(ExportDialogTest, RefusesWithoutWritingAndStaysOpen)
{
    box("cbOpen")->setChecked(false);
    dlg.show();

    edit->setText(QStringLiteral("  "));
    proceed();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please select an output file name to continue.")});

    messages.shown.clear();
    dlg.setFormatIndex(1);
    edit->setText(file(QStringLiteral("grid.xls")));
    proceed();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("xlsx")));
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("grid.xls"))));

    // an existing file is replaced only when the user agrees
    messages.shown.clear();
    dlg.setFormatIndex(4);
    const QString html = file(QStringLiteral("grid.html"));
    writeBytes(html, "old");
    edit->setText(html);
    messages.answers = {omui::Button::No};
    proceed();
    EXPECT_EQ(readBytes(html), QByteArray("old"));

    // a file that cannot be written is reported, not taken as done
    messages.shown.clear();
    // The folder does not exist, so there is nothing to overwrite and no question; the one message
    // is the error.
    edit->setText(file(QStringLiteral("missing/grid.html")));
    proceed();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, omui::Icon::Error);
    EXPECT_TRUE(dlg.isVisible());

    messages.answers = {omui::Button::Yes};
    edit->setText(html);
    proceed();
    EXPECT_TRUE(readText(html).contains(QStringLiteral("<th>Eqp Name</th>")));
    EXPECT_FALSE(dlg.isVisible());
}

// Both calls must show the same dialog object with a fresh name. The return value is true although
// the dialog was rejected.
TEST_F(ExportGridTest, ShowExportDataDialogKeepsOneDialogAndClearsItsFileName)
{
    QList<TfrmExportData *> seen;
    QStringList names;
    auto closeWhenShown = [&] {
        // The call under test blocks in the modal loop, so the timer is started beforehand and
        // fires inside that loop.
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<TfrmExportData *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            seen << dlg;
            names << dlg->fileNameEdit()->text();
            // If the second call kept the field, this name would turn up in names[1].
            dlg->fileNameEdit()->setText(QStringLiteral("/elsewhere/picked.csv"));
            dlg->reject();
        });
    };
    closeWhenShown();
    EXPECT_TRUE(ShowExportDataDialog(&grid));
    closeWhenShown();
    EXPECT_TRUE(ShowExportDataDialog(&grid));
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(names[1], names[0]);  // the second showing starts again from the default name
    EXPECT_TRUE(names[0].endsWith(QStringLiteral("/DataExport.xlsx")));
    // The dialog outlives both calls, so the test deletes it while its grid still exists.
    delete seen[0];
}

TEST_F(ReportDataTest, ExportFolderComesFromTheDefaultsRow)
{
    // The stored folder ends in a slash, and the proposed name must still have a single one before
    // DataExport.txt.
    exec(QStringLiteral("update Defaults set ExportsFolder = '%1/'").arg(dir.path()));
    // An update changes nothing in an empty table, so the row is inserted then.
    if (scalar(QStringLiteral("select count(*) from Defaults")).toInt() == 0)
        exec(QStringLiteral("insert into Defaults (ExportsFolder) values ('%1/')").arg(dir.path()));
    if (!dm->sqlDefaults->active())
        dm->sqlDefaults->open();
    TfrmExportData dlg(dm->sqlDefaults);
    dlg.setFormatIndex(3);
    dlg.listFormatClick();
    EXPECT_EQ(dlg.fileNameEdit()->text(), dir.path() + QStringLiteral("/DataExport.txt"));
}

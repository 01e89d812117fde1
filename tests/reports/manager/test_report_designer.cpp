// The report designer as the report manager runs it: the pages each access
// letter shows and the saves it refuses, edits on the design page that are
// saved to the report's row and come back when it is opened again, a moved
// column in the next printout, Save As, the window's commands that open the
// designer, and the data dictionary it offers.
#include "tests/reports/manager/ReportRunFixture.h"
#include "tests/support/omNamedRows.h"

#include "reports/manager/DesignerPlacement.h"
#include "reports/manager/RBuilderExchange.h"
#include "reports/manager/ReportDataDictionary.h"

#include "platform/registry/omRegistryStore.h"
#include "platform/report/model/omTemplateFormat.h"
#include "platform/reportdesigner/omCriteriaEditor.h"
#include "platform/reportdesigner/omDataPage.h"
#include "platform/reportdesigner/omDesignCanvas.h"
#include "platform/reportdesigner/omDesignPage.h"
#include "platform/reportdesigner/omFieldPicker.h"
#include "platform/reportdesigner/omPropertyInspector.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace omtest;
using namespace omreport;

namespace {

// Runs the designer through the report manager's own entry points: a test opens a stored report
// with an access letter, edits it through the document, the canvas or the definition, saves or
// closes, and then reads the Reports table or a PDF to see what came of it. The definition in
// rb->ppReport1 is the shared state: the pages edit it, save writes it out as template text, and
// the helpers compare that text with the stored row. The helpers are public so that the plain
// functions in the case tables can reach them.
class DesignerRunTest : public ReportRunTest {
public:
    void SetUp() override
    {
        // The base set-up has to run first, since the next line already uses rb.
        ReportRunTest::SetUp();
        rb->userAccessSetting = nullptr;  // full access unless a test says otherwise
    }

    // Opens a stored report in the designer with the access letter given.
    void openInDesigner(const QString &name, const QString &access)
    {
        // The letter is captured by value because the callback stays installed after this helper
        // returns and answers for later opens too, until a test replaces it.
        rb->userAccessSetting = [access](const QString &) { return access; };
        rb->OpenReport(name, QStringLiteral("Requests"));
        rb->RunReport();
        // An ASSERT here ends this helper, not the test that called it; the calling test goes on
        // with the failure recorded.
        ASSERT_TRUE(rb->ppDesigner1->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(rb->ppDesigner1));
    }
    DesignPage *designPage() const { return static_cast<DesignPage *>(rb->ppDesigner1->page(DesignerPage::Design)); }
    // An edit as the design page makes it: the detail band grows by a millimetre.
    void editOnDesignPage()
    {
        DesignDocument *document = rb->ppDesigner1->findChild<DesignDocument *>();
        ASSERT_TRUE(document);
        const BandRef detail{BandKind::Detail, -1};
        // Lengths in the definition are thousandths of a millimetre, so 1000 is the one millimetre
        // added.
        document->setBandHeight(detail, document->band(detail)->height + 1000);
        // Going through the document marks the report as modified, which the close question
        // depends on. Tests that write to the definition directly do not check that flag.
        ASSERT_TRUE(rb->ppReport1->modified());
    }
    // The stored row of a record: "name|group|" and whether it holds the open report's template.
    QString storedRow(qint64 record)
    {
        // The comparison is with the definition as it stands at the moment of the call, so an edit
        // made after a save turns "this" into "other". After an ordinary save of Requests Item its
        // row reads "Requests Item|Requests|this".
        return scalar("select ReportName || '|' || ReportGroup || '|' || "
                      "case when fdDef = :p1 then 'this' else 'other' end from Reports where RecordNumber = :p0",
                      {record, writeReportTemplate(rb->ppReport1->definition())})
            .toString();
    }
    qint64 recordOf(const char *name, const char *group)
    {
        // Name and group are both needed to find a row: two groups may each hold a report called
        // Work Order.
        return scalar("select RecordNumber from Reports where ReportName = :p0 and ReportGroup = :p1",
                      {QLatin1String(name), QLatin1String(group)})
            .toLongLong();
    }
    bool pageShown(DesignerPage kind) const
    {
        const QTabWidget *notebook = rb->ppDesigner1->notebook();
        const int i = notebook->indexOf(rb->ppDesigner1->page(kind));
        // A page missing from the notebook has index -1 and is ruled out before the tab is asked
        // about. A tab that is visible but disabled counts as not shown.
        return i >= 0 && notebook->isTabVisible(i) && notebook->isTabEnabled(i);
    }
    // The objects of a band of the open report, by name.
    ReportObject *object(BandKind kind, const char *name) const
    {
        // The result points into the band's own list of objects, so read it at once and do not
        // keep it across an edit that adds or removes objects.
        Band *band = rb->ppReport1->definition().band(kind);
        if (band) {
            for (ReportObject &o : band->objects)
                if (o.name == QLatin1String(name))
                    return &o;
        }
        // ADD_FAILURE is used because the ASSERT macros need a function that returns void.
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }
    // Drags an object of a band on the design page's canvas.
    void drag(BandKind kind, const char *name, int pixels)
    {
        // The canvas is told which object to grab by its index in the band, so the name is first
        // turned into an index. The named object has to be in the band.
        DesignCanvas *canvas = designPage()->canvas();
        const Band *band = rb->ppReport1->definition().band(kind);
        int index = 0;
        while (band->objects[size_t(index)].name != QLatin1String(name))
            ++index;
        const QPoint from = canvas->objectArea({kind, -1}, index).center();
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
        // The pointer stops halfway before going the full distance, so the canvas sees a movement
        // in progress and not a single jump: for 232 pixels, 116 and then 232.
        QTest::mouseMove(canvas, from + QPoint(pixels / 2, 0));
        QTest::mouseMove(canvas, from + QPoint(pixels, 0));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(pixels, 0));
    }
    // The text of the open report printed to a PDF file.
    QString printedText()
    {
        // Prints straight to the PDF device without any dialog. Every call uses the same file
        // name, so a later printout takes the place of the earlier one; the text is returned, so a
        // test can still compare the two.
        PrintJob job;
        job.fileName = tempFile(QStringLiteral("printed.pdf"));
        rb->ppReport1->reset();
        PdfDevice().print(rb->ppReport1->run(), job);
        return pdfText(job.fileName);
    }
    static QString lineWith(const QString &text, const QString &piece)
    {
        // Gives the first matching line, or an empty string if there is none. In an empty line
        // both searches of an order check give -1, and since -1 is not less than -1 the check
        // fails, as it should.
        for (const QString &line : text.split(u'\n'))
            if (line.contains(piece))
                return line;
        return QString();
    }
};

// One access letter and what the designer should do with it. The Data and Calculations pages share
// a flag because they are expected to appear and disappear together; the preview has no flag
// because it is expected for every letter.
struct AccessCase {
    const char *name;
    const char *access;
    bool dataAndCalculations;
    bool design;
    bool tabs;
    bool saves;
};

// The parameter comes in through WithParamInterface because the fixture already brings the test
// base class, and TestWithParam would bring a second one.
class DesignerAccessTest : public DesignerRunTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(DesignerAccessTest, ShowsItsPagesAndSavesOnlyWithFullAccess)
{
    const AccessCase &c = GetParam();
    openInDesigner(QStringLiteral("Requests List"), QLatin1String(c.access));
    EXPECT_EQ(pageShown(DesignerPage::Data), c.dataAndCalculations);
    EXPECT_EQ(pageShown(DesignerPage::Calculations), c.dataAndCalculations);
    EXPECT_EQ(pageShown(DesignerPage::Design), c.design);
    EXPECT_TRUE(pageShown(DesignerPage::Preview));
    EXPECT_EQ(rb->ppDesigner1->pageTabsShown(), c.tabs);
    EXPECT_EQ(rb->ppDesigner1->currentPage(), DesignerPage::Preview) << "a stored report opens on its preview";

    // Makes the definition differ from the stored template by one millimetre. Without this the two
    // texts could be equal before any save, and the comparison below could not tell a refused save
    // from a successful one.
    rb->ppReport1->definition().bands.front().height += 1000;
    messages.shown.clear();
    // The answer is set for every letter, so that when no file appears the reason is the refusal
    // and not a dialog without an answer.
    dialogs.answer = tempFile(QStringLiteral("copy.rtm"));
    EXPECT_EQ(rb->ppDesigner1->save(), c.saves);
    EXPECT_EQ(rb->ppDesigner1SaveAs(), c.saves);
    const QString stored = reportValue(QStringLiteral("Requests List"), "fdDef").toString();
    EXPECT_EQ(stored == writeReportTemplate(rb->ppReport1->definition()), c.saves);
    EXPECT_EQ(QFile::exists(tempFile(QStringLiteral("copy.rtm"))), c.saves);
    // Save and Save As were both tried, so a refused letter leaves the same message twice, while
    // full access leaves none.
    if (!c.saves)
        EXPECT_EQ(messages.texts(), (QStringList{"You do not have permission to save report changes.",
                                                 "You do not have permission to save report changes."}));
    else
        EXPECT_TRUE(messages.shown.isEmpty());
}

// R keeps the design page but not the data pages, the tabs or saving; N leaves just the preview. A
// letter with no meaning of its own, here X, is expected to behave like F.
INSTANTIATE_TEST_SUITE_P(Letters, DesignerAccessTest,
                         ::testing::Values(AccessCase{"full", "F", true, true, true, true},
                                           AccessCase{"read", "R", false, true, false, false},
                                           AccessCase{"none", "N", false, false, false, false},
                                           AccessCase{"any other letter", "X", true, true, true, true}),
                         RowName());

}  // namespace

TEST_F(DesignerRunTest, EditsOnTheDesignPageAreSavedAndComeBack)
{
    openInDesigner(QStringLiteral("Requests Item"), QStringLiteral("F"));
    rb->ppDesigner1->showPage(DesignerPage::Design);
    DesignPage *page = designPage();
    DesignDocument *document = nullptr;
    for (DesignDocument *d : rb->ppDesigner1->findChildren<DesignDocument *>())
        document = d;
    ASSERT_TRUE(document);

    // The inspector moves the first detail object; a dropped field adds one.
    const BandRef detail{BandKind::Detail, -1};
    // The inspector edits whatever is selected, so the selection comes before the new value. The
    // object's name is noted because the drop below changes the selection.
    document->select(detail, 0);
    const QString moved = document->selectedObject()->name;
    qobject_cast<QDoubleSpinBox *>(page->inspector()->editor(QStringLiteral("Left")))->setValue(31.5);
    FieldPicker *picker = page->fieldPicker();
    // The picker is a tree of two levels, with the fields as children of the top items, so both
    // levels are walked to find Site.
    QTreeWidgetItem *site = nullptr;
    for (int i = 0; i < picker->topLevelItemCount(); ++i)
        for (int f = 0; f < picker->topLevelItem(i)->childCount(); ++f)
            if (picker->topLevelItem(i)->child(f)->text(0) == QLatin1String("Site"))
                site = picker->topLevelItem(i)->child(f);
    ASSERT_TRUE(site) << "the view's fields are offered";
    // The caller owns the data, and the two events below merely point to it, so it has to outlive
    // them both.
    std::unique_ptr<QMimeData> data(picker->mimeData({site}));
    // Eight pixels in from the band's corner is 2 mm at 4 pixels a millimetre, which is where the
    // expected position of 2000, 2000 at the end comes from.
    const QPoint at = page->canvas()->bandArea(detail).topLeft() + QPoint(8, 8);
    // The events are sent by hand because a real drag would run its own loop and wait for the
    // mouse. The enter event goes first, as it does in a real drag.
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page->canvas(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page->canvas(), &drop);
    ASSERT_TRUE(drop.isAccepted());
    // A drop leaves the new object selected, which is how the test learns the name it was given.
    const QString dropped = document->selectedObject()->name;
    ASSERT_TRUE(rb->ppDesigner1->save());
    rb->ppDesigner1->close();

    // Opening the report again reads it from its row, so what is checked below has been through
    // the saved text and is not left over in memory.
    rb->OpenReport(QStringLiteral("Requests Item"), QStringLiteral("Requests"));
    const std::vector<ReportObject> &objects = rb->ppReport1->definition().band(BandKind::Detail)->objects;
    // Objects are looked up by name, so the test does not depend on their order after loading. A
    // missing one gives end(), which is why each lookup is asserted before it is used.
    const auto named = [&objects](const QString &name) {
        return std::find_if(objects.begin(), objects.end(), [&name](const ReportObject &o) { return o.name == name; });
    };
    ASSERT_NE(named(moved), objects.end());
    // The inspector works in millimetres and the definition in thousandths: 31.5 becomes 31500.
    EXPECT_EQ(named(moved)->left, 31500);
    ASSERT_NE(named(dropped), objects.end());
    EXPECT_EQ(named(dropped)->dataField, QStringLiteral("Site"));
    EXPECT_EQ(QPoint(named(dropped)->left, named(dropped)->top), QPoint(2000, 2000));
}

TEST_F(DesignerRunTest, AColumnMovedOnTheCanvasMovesInTheNextPrintout)
{
    // The order before the change is asserted first; if Priority did not start left of Service,
    // the check at the end would prove nothing.
    rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    const QString before = lineWith(printedText(), QStringLiteral("Boiler 1"));
    ASSERT_LT(before.indexOf(QStringLiteral("High")), before.indexOf(QStringLiteral("Repair"))) << before.toStdString();

    // Priority goes to the right edge and Service takes its place: 58 mm and
    // -23 mm at 4 pixels a millimetre.
    openInDesigner(QStringLiteral("Requests List"), QStringLiteral("F"));
    rb->ppDesigner1->showPage(DesignerPage::Design);
    // 232 pixels are 58 mm, taking Priority from 123 mm to 181 mm; -92 pixels are -23 mm, taking
    // Service from 146 mm to 123 mm, the place Priority has just left.
    drag(BandKind::Detail, "txtPriority", 232);
    drag(BandKind::Detail, "txtService", -92);
    // The captions are separate objects in the page header and do not follow the columns, so they
    // are dragged by the same distances.
    drag(BandKind::PageHeader, "lblPriorityCaption", 232);
    drag(BandKind::PageHeader, "lblServiceCaption", -92);
    EXPECT_EQ(object(BandKind::Detail, "txtPriority")->left, 181000);
    EXPECT_EQ(object(BandKind::Detail, "txtService")->left, 123000);
    ASSERT_TRUE(rb->ppDesigner1->save());
    rb->ppDesigner1->close();

    // Opened again from its row, so that the printout shows the saved positions and not the ones
    // still held by the designer.
    rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    const QString text = printedText();
    const QString after = lineWith(text, QStringLiteral("Boiler 1"));
    EXPECT_LT(after.indexOf(QStringLiteral("Repair")), after.indexOf(QStringLiteral("High"))) << after.toStdString();
    // The caption line is found by Requester, a heading that was not moved.
    const QString captions = lineWith(text, QStringLiteral("Requester"));
    EXPECT_LT(captions.indexOf(QStringLiteral("Service")), captions.indexOf(QStringLiteral("Priority")))
        << captions.toStdString();
}

TEST_F(DesignerRunTest, SaveAsWritesATemplateFileThatImportsAsTheReport)
{
    openInDesigner(QStringLiteral("Requests Item"), QStringLiteral("F"));
    // Taken before the export as the text the imported row must match exactly.
    const QString saved = writeReportTemplate(rb->ppReport1->definition());
    dialogs.answer = tempFile(QStringLiteral("item.rtm"));
    ASSERT_TRUE(rb->ppDesigner1SaveAs());
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].request.kind, omui::FileDialogKind::Save);
    EXPECT_TRUE(dialogs.asked[0].request.start.endsWith(QStringLiteral("Requests Item.rtm")));
    const QByteArray bytes = readBytes(dialogs.answer);
    // Two lines with the name and the group stand ahead of the template text, so the file carries
    // what is needed to file the report when it is imported.
    EXPECT_TRUE(
        bytes.startsWith("ReportName = 'Requests Item'\r\nReportGroup = 'Requests'\r\nOrvaneReportTemplate 1\r\n"));

    // With the row gone, the import has to create it again from the file alone. The search is then
    // repeated so that the manager's list no longer holds the deleted row.
    exec("delete from Reports where ReportName = 'Requests Item'");
    rb->RunSearch();
    EXPECT_EQ(rb->ImportReportFromFile(dialogs.answer, false), QStringLiteral("Report: Requests Item"));
    EXPECT_EQ(reportValue(QStringLiteral("Requests Item"), "fdDef").toString(), saved);

    dialogs.answer.clear();  // cancelled
    EXPECT_FALSE(rb->ppDesigner1SaveAs());
}

TEST_F(DesignerRunTest, TheWindowsCommandsOpenTheDesigner)
{
    rb->btnNew->trigger();
    ASSERT_TRUE(rb->ppDesigner1->isVisible());
    EXPECT_EQ(rb->ppReport1->definition().name, QStringLiteral("New Report"));
    EXPECT_EQ(rb->ppDesigner1->currentPage(), DesignerPage::Design) << "a new report opens where it is designed";
    rb->ppDesigner1->close();
    // The window was not on show when New was triggered, so closing the designer does not bring it
    // up. Print behaves differently, as the end of this test shows.
    EXPECT_FALSE(rb->isVisible());

    // Print works on the current row of the report list, so the row is chosen first.
    rb->sqlReports->locate(QStringLiteral("ReportName"), QStringLiteral("Requests Item"));
    rb->btnPrint->trigger();
    EXPECT_EQ(rb->ppReport1->definition().name, QStringLiteral("Requests Item"));
    EXPECT_EQ(rb->ppDesigner1->currentPage(), DesignerPage::Preview);
    rb->ppDesigner1->close();
    EXPECT_TRUE(rb->isVisible()) << "printed from the window: closing the designer shows the window again";
}

TEST_F(DesignerRunTest, TheDataPageOffersTheDatabasesTablesOrNoneWhenTheCatalogueFails)
{
    openInDesigner(QStringLiteral("Requests List"), QStringLiteral("F"));
    rb->ppDesigner1->showPage(DesignerPage::Data);
    auto *data = static_cast<DataPage *>(rb->ppDesigner1->page(DesignerPage::Data));
    QStringList tables;
    for (int i = 0; i < data->lstTables->count(); ++i)
        tables << data->lstTables->item(i)->text();
    EXPECT_TRUE(tables.contains(QStringLiteral("Requests")));
    EXPECT_TRUE(tables.contains(QStringLiteral("ReportJoins")));
    rb->ppDesigner1->close();

    // Points the dictionary at a table that does not exist, so reading the catalogue fails at the
    // next connect. The dictionary is then switched off, but connecting still succeeds.
    rb->ppDictionary1->sqlJoins->setSql(QStringLiteral("select * from dbo.NoSuchJoins"));
    EXPECT_TRUE(rb->ConnectRBuilder(*dm->FDConnMain)) << "the report list still opens";
    EXPECT_FALSE(rb->ppDictionary1->switchedOn());
    openInDesigner(QStringLiteral("Requests List"), QStringLiteral("F"));
    rb->ppDesigner1->showPage(DesignerPage::Data);
    // This is the page object from the first half of the test: closing the designer did not
    // destroy it. Its list was full then, so it must have been emptied when the report was opened
    // again.
    EXPECT_EQ(data->lstTables->count(), 0);
    EXPECT_FALSE(data->lstTables->isEnabled());
}

TEST_F(DesignerRunTest, ShowSQLTextShowsTheMainQuerysStatementUnderTheHeader)
{
    rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    rb->FilterReport(QString(), QStringLiteral("Requester"), soEqual, QStringLiteral("Ann Smith"), QString());
    rb->ShowSQLText(rb->ppReport1, QStringLiteral("Requests List runs:"));
    ASSERT_EQ(messages.shown.size(), 1);
    const QString text = messages.shown[0].text;
    // The report's own select is wrapped as an inner query and the filter's condition is put on
    // the outer one, under the caller's header line.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Requests List runs:\r\nselect * from (\nselect RecordNumber, Requester")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("where [Requester] = :"))) << "with the filter's condition";
    EXPECT_FALSE(text.contains(QStringLiteral("Ann Smith"))) << "the value is bound, not written into the statement";
}

namespace {

// One new name given to the opened report, and the rows expected afterwards in the form storedRow
// gives them. The answer matters just where a question is expected.
struct RenameCase {
    const char *name;
    const char *newName;
    omui::Button answer;  // to a question about replacing another report
    bool saved;
    const char *item;  // the stored rows afterwards: the opened one, "Requests List", the work order's
    const char *list;
    const char *workOrder;
    const char *added;  // a row the save added; "" none
};

class DesignerRenameTest : public DesignerRunTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(DesignerRenameTest, SavesToTheRowOfItsNameAndReplacesAnotherReportOnlyWhenAsked)
{
    const RenameCase &c = GetParam();
    // A report in another group, so that its name can be taken without a clash in the group
    // Requests. Its template is no more than the heading line, which is enough for a row that must
    // stay untouched.
    addReport(QStringLiteral("Work Order"), QStringLiteral("Work Orders"),
              QStringLiteral("OrvaneReportTemplate 1\r\n"));
    rb->RunSearch();
    // Record numbers are noted before the save, so that each row can be followed whatever name it
    // has afterwards.
    const qint64 item = recordOf("Requests Item", "Requests");
    const qint64 list = recordOf("Requests List", "Requests");
    const qint64 workOrder = recordOf("Work Order", "Work Orders");
    const qint64 last = scalar("select max(RecordNumber) from Reports").toLongLong();
    const int rows = scalar("select count(*) from Reports").toInt();
    openInDesigner(QStringLiteral("Requests Item"), QStringLiteral("F"));
    // The name is written straight into the definition; the edit that follows goes through the
    // document and marks the report as modified.
    rb->ppReport1->definition().name = QLatin1String(c.newName);  // the design page's ReportName
    editOnDesignPage();
    messages.answers = {c.answer};

    EXPECT_EQ(rb->ppDesigner1->save(), c.saved);
    // A question is due when the name belongs to another report of the same group. Work Order
    // exists too, but in the group Work Orders, so that case saves without asking.
    const bool asked = QLatin1String(c.newName) == QLatin1String("Requests List");
    ASSERT_EQ(messages.shown.size(), asked ? 1 : 0) << messages.texts().join(u'|').toStdString();
    if (asked) {
        EXPECT_TRUE(messages.shown[0].text.startsWith(
            QStringLiteral("The report \"Requests List\" in the group \"Requests\" already exists.")))
            << messages.shown[0].text.toStdString();
    }
    // An empty string starts with its terminating zero, so this is true when the case names an
    // added row.
    const bool adds = *c.added != 0;
    EXPECT_EQ(storedRow(item), QLatin1String(c.item));
    EXPECT_EQ(storedRow(list), QLatin1String(c.list));
    EXPECT_EQ(storedRow(workOrder), QLatin1String(c.workOrder));
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), rows + (adds ? 1 : 0));
    // With nothing added this is the same number as before the save, which the last line of the
    // test relies on.
    const qint64 added = scalar("select max(RecordNumber) from Reports").toLongLong();
    if (adds) {
        EXPECT_EQ(storedRow(added), QLatin1String(c.added));
    }

    if (!c.saved)
        return;
    // Saved again, the report goes to the row it was saved to, without a question.
    messages.shown.clear();
    // A further edit makes the template differ from what was just written, so the row can read
    // "this" again only if the second save really rewrote it.
    editOnDesignPage();
    EXPECT_TRUE(rb->ppDesigner1->save());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), rows + (adds ? 1 : 0));
    // The row the first save went to: the added one, or the replaced Requests List, or the opened
    // report's own. For Requests Item Copy that is the added row, and the count stays at one more
    // than at the start.
    EXPECT_TRUE(storedRow(adds ? added : (asked ? list : item)).endsWith(QLatin1String("|this")));
    EXPECT_EQ(adds, added > last);
}

// Saving under a new name works as a copy: the opened row keeps its old name and template and
// reads "other". When replacing is declined no row reads "this", since nothing was written.
INSTANTIATE_TEST_SUITE_P(
    Names, DesignerRenameTest,
    ::testing::Values(
        RenameCase{"kept", "Requests Item", omui::Button::None, true, "Requests Item|Requests|this",
                   "Requests List|Requests|other", "Work Order|Work Orders|other", ""},
        RenameCase{"new name", "Requests Item Copy", omui::Button::None, true, "Requests Item|Requests|other",
                   "Requests List|Requests|other", "Work Order|Work Orders|other", "Requests Item Copy|Requests|this"},
        RenameCase{"name of another group's report", "Work Order", omui::Button::None, true,
                   "Requests Item|Requests|other", "Requests List|Requests|other", "Work Order|Work Orders|other",
                   "Work Order|Requests|this"},
        RenameCase{"name of the group's other report, declined", "Requests List", omui::Button::No, false,
                   "Requests Item|Requests|other", "Requests List|Requests|other", "Work Order|Work Orders|other", ""},
        RenameCase{"name of the group's other report, replaced", "Requests List", omui::Button::Yes, true,
                   "Requests Item|Requests|other", "Requests List|Requests|this", "Work Order|Work Orders|other", ""}),
    RowName());

// A state in which a save must be refused, and the message it gives. prepare is a plain function
// pointer, so its lambdas capture nothing and get the fixture as an argument.
struct RefusedSaveCase {
    const char *name;
    void (*prepare)(DesignerRunTest &t);
    const char *message;
};

class DesignerSaveRefused : public DesignerRunTest, public ::testing::WithParamInterface<RefusedSaveCase> {};

TEST_P(DesignerSaveRefused, SaysWhyAndWritesNothing)
{
    const RefusedSaveCase &c = GetParam();
    openInDesigner(QStringLiteral("Requests Item"), QStringLiteral("F"));
    editOnDesignPage();
    // All rows are joined into one text, so a change to any report would show. EmailList needs
    // coalesce: joining a null makes the whole row null, and group_concat leaves nulls out. It is
    // included because one case leaves an edit to that column unposted.
    const QString before =
        scalar("select group_concat(ReportName || ReportGroup || fdDef || coalesce(EmailList, ''), '|') "
               "from Reports")
            .toString();
    c.prepare(*this);
    EXPECT_FALSE(rb->ppDesigner1->save());
    EXPECT_EQ(messages.texts(), QStringList{QLatin1String(c.message)});
    EXPECT_EQ(scalar("select group_concat(ReportName || ReportGroup || fdDef || coalesce(EmailList, ''), '|') "
                     "from Reports")
                  .toString(),
              before);
    // A refused save keeps the report marked as modified, so the user's changes still count as
    // unsaved.
    EXPECT_TRUE(rb->ppReport1->modified());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesignerSaveRefused,
    ::testing::Values(
        RefusedSaveCase{
            "blank name", [](DesignerRunTest &test) { test.rb->ppReport1->definition().name = QStringLiteral("  "); },
            "The report cannot be saved without a name.\r\nPlease enter its ReportName on the design page."},
        RefusedSaveCase{
            "another row half edited",
            [](DesignerRunTest &test) {
                test.rb->sqlReports->locate(QStringLiteral("ReportName"), QStringLiteral("Requests List"));
                // The row is put into edit and given a value but not posted, so the list is still
                // in the middle of an edit when the designer tries to save.
                test.rb->sqlReports->edit();
                test.rb->sqlReports->fieldByName(QStringLiteral("EmailList")).setAsString(QStringLiteral("half@"));
            },
            "Please post or cancel edits first."}),
    RowName());

// What the user answers when closing a changed report, and what should follow. The number of
// answers is also the number of questions expected.
struct CloseCase {
    const char *name;
    const char *access;
    QList<omui::Button> answers;  // empty: no question
    bool closes;
    bool saved;
};

class DesignerCloseTest : public DesignerRunTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DesignerCloseTest, AsksBeforeUnsavedChangesAreLost)
{
    const CloseCase &c = GetParam();
    openInDesigner(QStringLiteral("Requests Item"), QLatin1String(c.access));
    const QString stored = reportValue(QStringLiteral("Requests Item"), "fdDef").toString();
    editOnDesignPage();
    messages.answers = c.answers;
    rb->ppDesigner1->close();
    // Checked against the answers given, so the read-only case also proves that no question came
    // up, even though the report had been edited.
    ASSERT_EQ(messages.shown.size(), c.answers.size());
    if (!c.answers.isEmpty()) {
        EXPECT_EQ(messages.shown[0].text,
                  QStringLiteral("The report \"Requests Item\" has changed.\r\nDo you want to save the changes?"));
        EXPECT_EQ(messages.shown[0].buttons,
                  (QList<omui::Button>{omui::Button::Yes, omui::Button::No, omui::Button::Cancel}));
    }
    EXPECT_EQ(rb->ppDesigner1->isVisible(), !c.closes);
    // The stored text changes just when the answer was to save; the edit itself made the two texts
    // different.
    EXPECT_EQ(reportValue(QStringLiteral("Requests Item"), "fdDef").toString() != stored, c.saved);
}

// A read-only user is not asked, since the changes could not be saved anyway; the designer closes
// and the edit is dropped.
INSTANTIATE_TEST_SUITE_P(Answers, DesignerCloseTest,
                         ::testing::Values(CloseCase{"save", "F", {omui::Button::Yes}, true, true},
                                           CloseCase{"don't save", "F", {omui::Button::No}, true, false},
                                           CloseCase{"cancel", "F", {omui::Button::Cancel}, false, false},
                                           CloseCase{"read only", "R", {}, true, false}),
                         RowName());

}  // namespace

TEST_F(DesignerRunTest, OpeningAnotherReportClosesTheDesignerWithoutAsking)
{
    openInDesigner(QStringLiteral("Requests Item"), QStringLiteral("F"));
    editOnDesignPage();
    // The edit is unsaved, and closing the designer by hand would ask about it here. Opening
    // another report from code goes ahead without the question.
    rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    EXPECT_FALSE(rb->ppDesigner1->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(DesignerRunTest, TheDesignerKeepsItsSizeAndPositionBetweenRuns)
{
    // Reads the four stored values in the order left, top, width, height, with "-" for one that is
    // not there.
    const auto kept = [] {
        omreg::Store registry(designerplacement::registryFile());
        QStringList values;
        for (const char *name : {"Left", "Top", "Width", "Height"}) {
            const auto v =
                registry.readValue(omreg::Root::CurrentUser, omreg::View::Bits32,
                                   QStringLiteral("Software\\OrvaneMaintenance\\RBuilder"), QLatin1String(name));
            values << (v ? v->data : QStringLiteral("-"));
        }
        return values.join(u',');
    };
    // Stands for starting the program again: the old manager is destroyed before a new one is
    // made, so the designer's placement can come from nowhere but the registry.
    const auto nextRun = [this] {
        rb.reset();
        createBuilder();
        ASSERT_TRUE(rb->ConnectRBuilder(*dm->FDConnMain));
        openInDesigner(QStringLiteral("Requests List"), QStringLiteral("F"));
    };
    // Asserted before the designer is opened or closed, so that a wrong path stops the test before
    // it can write to a registry outside its own folder.
    ASSERT_TRUE(designerplacement::registryFile().startsWith(temp.path())) << "the test's own registry";

    // The first run: 600 x 400 (or the least its pages need), centred.
    openInDesigner(QStringLiteral("Requests List"), QStringLiteral("F"));
    // expandedTo takes the larger of each dimension separately: with a least size of 640 x 300 the
    // result would be 640 x 400.
    const QSize firstRun = QSize(600, 400).expandedTo(rb->ppDesigner1->minimumSizeHint());
    const auto centred = [this] {
        const QPoint off =
            rb->ppDesigner1->geometry().center() - rb->ppDesigner1->screen()->availableGeometry().center();
        return off.manhattanLength() <= 8;  // a window frame's few pixels
    };
    EXPECT_EQ(rb->ppDesigner1->size(), firstRun);
    EXPECT_TRUE(centred());
    rb->ppDesigner1->setGeometry(40, 30, 900, 560);
    rb->ppDesigner1->close();
    // Closing the designer is what writes the placement.
    EXPECT_EQ(kept(), QStringLiteral("40,30,900,560"));

    nextRun();
    EXPECT_EQ(rb->ppDesigner1->geometry(), QRect(40, 30, 900, 560));

    // A position off every screen (a screen since removed) is not used.
    rb->ppDesigner1->setGeometry(-9000, -9000, 900, 560);
    rb->ppDesigner1->close();
    nextRun();
    // The stored placement is dropped as a whole: the size of 900 x 560 would still fit, but it
    // goes back to the first run's along with the position.
    EXPECT_EQ(rb->ppDesigner1->size(), firstRun);
    EXPECT_TRUE(centred());
}

// The criteria a print command sets before the designer opens are rows of the
// data page's grid, and the grid's Add, Remove, Up and Down work on them.
TEST_F(DesignerRunTest, TheDataPageShowsAndEditsTheCriteriaThePrintCommandSet)
{
    // Follows the order of a print command. The old filters are cleared after the report is opened
    // and before the new ones are set; cleared later, they would take the new ones with them.
    const auto printList = [this](const QString &requester, const QString &status) {
        rb->userAccessSetting = [](const QString &) { return QStringLiteral("F"); };
        rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
        rb->ClearFilters();
        rb->SetLabelCaption(QStringLiteral("Params"), QString());
        rb->FilterReport(QString(), QStringLiteral("Requester"), soEqual, requester, QString());
        rb->FilterReport(QString(), QStringLiteral("Status"), soEqual, status, QString());
        rb->RunReport();
        ASSERT_TRUE(rb->ppDesigner1->isVisible());
        rb->ppDesigner1->showPage(DesignerPage::Data);
    };
    auto *data = static_cast<DataPage *>(rb->ppDesigner1->page(DesignerPage::Data));
    // Reads what the user sees, from the widgets inside the cells. A cell without the expected
    // widget gives "?", so it shows up as a difference in the comparison.
    const auto grid = [data] {
        QStringList rows;
        for (int r = 0; r < data->gridCriteria->rowCount(); ++r) {
            const auto *field = qobject_cast<QComboBox *>(data->gridCriteria->cellWidget(r, CriteriaEditor::FieldColumn));
            const auto *value = qobject_cast<QLineEdit *>(data->gridCriteria->cellWidget(r, CriteriaEditor::ValueColumn));
            rows << (field ? field->currentText() : QStringLiteral("?")) + u'=' +
                        (value ? value->text() : QStringLiteral("?"));
        }
        return rows.join(u',');
    };
    // The same rows as the report's main query holds them. Comparing the two texts after each
    // button shows that the grid and the report have not drifted apart.
    const auto criteria = [this] {
        QStringList rows;
        for (const Criterion &c : ReportFilters::mainQuery(rb->ppReport1)->criteria)
            rows << c.field + u'=' + c.value;
        return rows.join(u',');
    };

    printList(QStringLiteral("Ann Smith"), QStringLiteral("Completed"));
    EXPECT_EQ(grid(), QStringLiteral("Requester=Ann Smith,Status=Completed"));
    data->btnAddCriterion->click();
    // Two commas mean three criteria: the two from the print command and the new one.
    EXPECT_EQ(criteria().count(u','), 2);
    EXPECT_EQ(grid(), criteria());

    // The buttons act on the row of the current cell, so that is set before each click.
    data->gridCriteria->setCurrentCell(0, CriteriaEditor::ValueColumn);
    data->btnCriterionDown->click();
    // The criterion added above is still last, so just the start of the text is compared.
    EXPECT_TRUE(criteria().startsWith(QStringLiteral("Status=Completed,Requester=Ann Smith")));
    EXPECT_EQ(grid(), criteria());
    // After the move the first row is Status, so that is the one deleted, and Requester comes
    // first again.
    data->gridCriteria->setCurrentCell(0, CriteriaEditor::ValueColumn);
    data->btnDeleteCriterion->click();
    EXPECT_TRUE(criteria().startsWith(QStringLiteral("Requester=Ann Smith,")));
    EXPECT_EQ(grid(), criteria());
    rb->ppDesigner1->close();

    // The next print clears the filters of the last and sets its own.
    printList(QStringLiteral("Bob Jones"), QStringLiteral("Submitted"));
    EXPECT_EQ(grid(), criteria());
    EXPECT_TRUE(grid().contains(QStringLiteral("Requester=Bob Jones")));
    // Adding once more shows that the page now works on the criteria of this print and not on
    // those of the report opened before.
    data->btnAddCriterion->click();
    EXPECT_EQ(grid(), criteria());
}

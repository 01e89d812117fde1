// The main window's print commands end to end: "Print List" and "Print
// Request" shown read only in the report designer's preview and printed from
// there to a PDF file, the refusal while a request is being edited, rows of
// the earlier designer, and the shipped reports reaching a new installation
// at start-up.
#include "tests/request/mainwindow/CommandsFixture.h"
#include "tests/support/omLocalZone.h"
#include "tests/support/omLogCapture.h"
#include "tests/support/omNamedRows.h"
#include "tests/support/report/omReportSamples.h"
#include "tests/support/smtp/omSmtpServer.h"

#include "reports/mail/EmailDialog.h"
#include "reports/manager/RBuilderWindow.h"
#include "request/data/RequestDataModule.h"

#include "common/omGlobals.h"

#include "platform/data/omGridModel.h"
#include "platform/data/omQuery.h"
#include "platform/grid/omGridView.h"
#include "platform/report/view/omReportPreview.h"
#include "platform/reportdesigner/omReportDesigner.h"

#include <QAction>
#include <QDateEdit>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace omtest {
namespace {

// The print dialog answered as a user who prints to a PDF file; without a
// printer, the PDF file chosen when the preview offers one.
class PdfPrintDialogs : public FakePrintDialogs {
public:
    // Turns the printer into a PDF writer before passing it to the base class, so the preview's
    // own print path does the rendering and the result lands in pdfAnswer, where a test can read
    // it back.
    bool choosePrinter(QPrinter &printer, QWidget *parent) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfAnswer);
        return FakePrintDialogs::choosePrinter(printer, parent);
    }
};

// Requests of Ann (the identified requester) in several states, one with
// notes written in the notes editor, and a reply to Bob; the shipped reports
// beside the program.
class PrintCommandsTest : public CommandsTest {
public:
    // Prepares files and rows but does not start the window, so a test can still change the data,
    // the settings or the bundle before it calls startInProgramFolder(). The base class goes first
    // because exec() needs its database.
    void SetUp() override
    {
        CommandsTest::SetUp();
        // A fatal failure here ends SetUp, and the framework then skips the test body, so no test
        // runs without its folder or bundle.
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(REPORT_BUNDLE), bundleBesideProgram()));
        // The five rows share one bound date, so they differ only in requester, status and
        // ReviewerChanged. For Ann, ReviewerChanged=1 picks Pump 2 and Fan 3, and Status=Completed
        // picks Fan 3 and Door 4. Crane 5 also has ReviewerChanged=1 but belongs to Bob, so it
        // would show up in a printout that lost its requester filter.
        exec(QStringLiteral(
                 "insert into Requests (Site, Requester, DateRequested, Status, ReviewerChanged, UnitName, NotesText, "
                 "ServiceNotes) values ('North', 'Ann Smith', :p0, 'Submitted', 0, 'Boiler 1', 'Ann submitted', "
                 "  '<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\"><html><body><p>Valve "
                 "<b>leaks</b></p></body></html>'),"
                 "('North', 'Ann Smith', :p0, 'Assigned', 1, 'Pump 2', 'Ann replied one', ''),"
                 "('North', 'Ann Smith', :p0, 'Completed', 1, 'Fan 3', 'Ann replied two', ''),"
                 "('North', 'Ann Smith', :p0, 'Completed', 0, 'Door 4', 'Ann completed', ''),"
                 "('North', 'Bob Jones', :p0, 'Submitted', 1, 'Crane 5', 'Bob replied', '')"),
             {clock.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))});
    }

    // Starts the window with the temporary folder as the program's own. ExePath has to be set
    // before start(), because start-up already looks for the shipped reports there, and it ends in
    // a slash.
    void startInProgramFolder()
    {
        GlobalRecord.ExePath = programDir.path() + u'/';
        start();
    }

    // SetUp copies the shipped reports to this path, the cases without a bundle delete the file
    // again, and the start-up messages are expected to quote the same path.
    QString bundleBesideProgram() const { return programDir.filePath(QStringLiteral("OrvaneMaintenance.xrtm")); }

    // Clicks the status in the list (which searches again).
    void selectStatus(const QString &caption)
    {
        // An exact match must yield one item. A failed assertion leaves this helper only, so the
        // calling test carries on with the status it had.
        const QList<QListWidgetItem *> items = window->listStatus->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        window->listStatus->setCurrentItem(items.first());
        // Qt does not emit itemClicked when the current item is set from code, so the click that
        // starts the search is sent by hand.
        emit window->listStatus->itemClicked(items.first());
    }

    // The report the designer shows, printed from its preview to a PDF file,
    // as text.
    QString printedText()
    {
        omreport::DesignerWindow &designer = *frmRBuilder->ppDesigner1;
        // A hidden designer gives a marker text, so a check for expected words fails with the
        // reason in its output.
        if (!designer.isVisible())
            return QStringLiteral("(the designer is not shown)");
        const QString file = programDir.filePath(QStringLiteral("printed.pdf"));
        // Some tests print twice. Without this, a second print that wrote nothing would be judged
        // by the text of the first.
        QFile::remove(file);
        PdfPrintDialogs dialogs;
        dialogs.pdfAnswer = file;
        // The preview asks a question first when the system has no printer. The answer is queued
        // in that case alone, since otherwise it would stay behind for a later, unrelated message.
        if (QPrinterInfo::availablePrinters().isEmpty())
            messages.answers << omui::Button::Yes;  // print to a PDF file instead
        // The file is read as soon as trigger() returns, so the whole print has to run inside this
        // call.
        designer.preview()->findChild<QAction *>(QStringLiteral("actPrint"))->trigger();
        return pdfText(file);
    }

    // The auto-search criteria of the open report, as field=value.
    static QStringList filters()
    {
        QStringList out;
        // The entries come out in the order of the report definition, and the tests compare whole
        // lists, so a missing, additional or reordered criterion fails. Criteria without
        // autoSearch are fixed parts of the report and are skipped.
        for (const omreport::DataView &view : frmRBuilder->ppReport1->definition().dataViews)
            for (const omreport::Criterion &c : view.criteria)
                if (c.autoSearch)
                    out << c.field + u'=' + c.value;
        return out;
    }

    // Holds the bundle, printed.pdf and the export folder of some tests. QTemporaryDir deletes it
    // together with the fixture.
    QTemporaryDir programDir;
};

// ---- Print List -------------------------------------------------------------------------

struct ListCase {
    const char *name;
    QString caption;  // empty: no status selected
    // When set, the test switches the window over with btnViewAllClick() after choosing the
    // status.
    bool viewingAll;  // the window shows every requester's requests
    // The expected result of filters(), in the order of the report's criteria.
    QStringList filters;
    // Texts that must be found in the PDF.
    QStringList printed;
    // Texts that must not be found in the PDF, mostly requests that the filter should drop.
    QStringList left;
};

// The caption decides the second criterion. "Replies" becomes ReviewerChanged=1, a real status
// such as "Completed" becomes Status=Completed, and "All" or no selection adds none. Requester=Ann
// Smith is present in every row, even while the window shows everybody's requests.
const ListCase listCases[] = {
    {"replies",
     "Replies",
     false,
     {"Requester=Ann Smith", "ReviewerChanged=1"},
     {"Requester: Ann Smith", "Requests List", "Ann replied one", "Ann replied two", "Page 1 of 1", "Total requests:"},
     {"Ann submitted", "Ann completed", "Bob replied"}},
    {"all",
     "All",
     false,
     {"Requester=Ann Smith"},
     {"Requester: Ann Smith", "Ann submitted", "Ann replied one", "Ann replied two", "Ann completed",
      "Requests in this status:"},
     {"Bob replied"}},
    {"one status",
     "Completed",
     false,
     {"Requester=Ann Smith", "Status=Completed"},
     {"Requester: Ann Smith", "Ann replied two", "Ann completed"},
     {"Ann submitted", "Ann replied one", "Bob replied"}},
    {"replies while viewing all requesters",
     "Replies",
     true,
     {"Requester=Ann Smith", "ReviewerChanged=1"},
     {"Requester: Ann Smith", "Ann replied one", "Ann replied two"},
     {"Bob replied", "Ann submitted"}},
    {"no status selected",
     "",
     false,
     {"Requester=Ann Smith"},
     {"Requester: Ann Smith", "Ann submitted", "Ann completed"},
     {"Bob replied"}},
};

// Combines the shared fixture with one row of listCases per run.
class PrintListTest : public PrintCommandsTest, public ::testing::WithParamInterface<ListCase> {};

// Checks one print run at three levels: the criteria handed to the report, the read-only state of
// the designer, and the text that reaches the PDF. The last level shows that the criteria really
// restrict the rows.
TEST_P(PrintListTest, PrintsTheRequestersOwnRequestsOfTheSelectedStatus)
{
    const ListCase &c = GetParam();
    startInProgramFolder();
    ASSERT_TRUE(window->dxBarSubItem1->isEnabled());
    if (c.caption.isEmpty())
        window->listStatus->clearSelection();
    else
        selectStatus(c.caption);
    // Done after the status was chosen, so the window is listing other requesters' requests at the
    // moment the command runs.
    if (c.viewingAll)
        window->btnViewAllClick();
    // Drops whatever start-up and searching reported, so the check after the trigger speaks of the
    // print command alone.
    messages.shown.clear();

    window->btnPrintList->trigger();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(filters(), c.filters);
    // Fatal, because the checks that follow have no meaning without a visible designer.
    ASSERT_TRUE(frmRBuilder->ppDesigner1->isVisible());
    EXPECT_EQ(frmRBuilder->currentAccess(), QStringLiteral("R"));
    EXPECT_FALSE(frmRBuilder->ppDesigner1->pageTabsShown()) << "the requester only sees the preview";
    EXPECT_EQ(frmRBuilder->ppDesigner1->currentPage(), omreport::DesignerPage::Preview);

    const QString text = printedText();
    for (const QString &s : c.printed)
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    for (const QString &s : c.left)
        EXPECT_FALSE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

// Runs the test once for each row of listCases; RowName() supplies the instance names.
INSTANTIATE_TEST_SUITE_P(PrintCommandsTest, PrintListTest, ::testing::ValuesIn(listCases), RowName());

// Requests stored at a midnight the local clock skipped print their day in
// the list, and their time in the request.
TEST_F(PrintCommandsTest, RequestsAtAMidnightTheClockSkippedPrintTheirDateAndTime)
{
    // Set before the window starts, so that loading, searching and printing all work under this
    // time zone.
    const LocalZone zone(kSantiago);  // 2024-09-08 goes from 00:00 to 01:00
    // Written as plain SQL text, so the skipped time reaches the table without a date class
    // adjusting it on the way. Both 00:00 and 00:30 fall into the hour that the local clock leaves
    // out.
    exec("update Requests set DateRequested='2024-09-08 00:00:00.000' where UnitName='Boiler 1'");
    exec("update Requests set DateRequested='2024-09-08 00:30:00.000' where UnitName='Door 4'");
    startInProgramFolder();
    // The requests now lie in September 2024, so the start of the searched period is moved back
    // before them. This has to come before selectStatus(), which runs the search again.
    window->editFromDate->setDate(QDate(2024, 9, 1));
    selectStatus(QStringLiteral("All"));

    window->btnPrintList->trigger();
    const QString list = printedText();
    // One date for Boiler 1 and one for Door 4. A conversion that slipped back over midnight would
    // print 09/07/2024 and lower the count.
    EXPECT_EQ(list.count(QStringLiteral("09/08/2024")), 2) << list.toStdString();

    // Print Request takes the current record of this query, so moving the query selects what is
    // printed.
    ASSERT_TRUE(DataModule1->sqlRequests->locate(QStringLiteral("UnitName"), QStringLiteral("Door 4")));
    window->btnPrintRequest->trigger();
    const QString request = printedText();
    // The stored 00:30 prints as 12:30 AM and is not pushed on to 1:30, although that local time
    // never occurred.
    EXPECT_TRUE(request.contains(QStringLiteral("09/08/2024 12:30:00 AM"))) << request.toStdString();
}

// ---- Print Request ----------------------------------------------------------------------

TEST_F(PrintCommandsTest, PrintRequestPrintsTheCurrentRequestAloneWithItsNotesFormatted)
{
    startInProgramFolder();
    selectStatus(QStringLiteral("All"));
    omdata::Query &requests = *DataModule1->sqlRequests;
    // The insert in SetUp gives no record numbers, so they are looked up by unit name.
    const int boiler = scalar("select RecordNumber from Requests where UnitName = 'Boiler 1'").toInt();
    ASSERT_TRUE(requests.locate(QStringLiteral("RecordNumber"), boiler));
    messages.shown.clear();

    window->btnPrintRequest->trigger();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    // The record number alone would identify the request, but the requester criterion stays beside
    // it.
    EXPECT_EQ(filters(), (QStringList{"Requester=Ann Smith", "RecordNumber=" + QString::number(boiler)}));
    EXPECT_FALSE(frmRBuilder->ppDesigner1->pageTabsShown());
    const QString text = printedText();
    // The note is stored as "Valve <b>leaks</b>". Finding "Valve leaks" in one piece shows that
    // the markup was interpreted, and the loop below checks that no tag was printed as text.
    for (const char *shown : {"Boiler 1", "Valve leaks", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    for (const char *left : {"Pump 2", "Crane 5", "<b>", "DOCTYPE"})
        EXPECT_FALSE(text.contains(QLatin1String(left))) << left;

    // The next request replaces the filter of the last run.
    const int pump = scalar("select RecordNumber from Requests where UnitName = 'Pump 2'").toInt();
    ASSERT_TRUE(requests.locate(QStringLiteral("RecordNumber"), pump));
    window->btnPrintRequest->trigger();
    // Whole lists are compared, so a record number left over from Boiler 1 would fail here as an
    // additional or wrong entry.
    EXPECT_EQ(filters(), (QStringList{"Requester=Ann Smith", "RecordNumber=" + QString::number(pump)}));
    const QString next = printedText();
    EXPECT_TRUE(next.contains(QStringLiteral("Pump 2"))) << next.toStdString();
    EXPECT_FALSE(next.contains(QStringLiteral("Boiler 1")));
}

// A group row has no record of its own. The command must then print the request named by the
// counter in the window, and not the one on which the query stood before.
TEST_F(PrintCommandsTest, PrintRequestOnAGroupRowPrintsTheRequestTheCounterNames)
{
    startInProgramFolder();
    selectStatus(QStringLiteral("All"));
    omdata::GridModel &model = *window->View1->gridModel();
    model.setGroupIndex(model.findColumn(QStringLiteral("View1Status")), 0);  // Assigned, Completed, Submitted
    omdata::Query &requests = *DataModule1->sqlRequests;
    // Places the query on Boiler 1, in the last group, so that a command which ignored the focused
    // group row would print the wrong request and be noticed.
    ASSERT_TRUE(requests.locate(QStringLiteral("UnitName"), QStringLiteral("Boiler 1")));
    window->View1->collapseAll();
    // Row 0 is Assigned with Pump 2, and row 1 is Completed with Fan 3 and Door 4. The first
    // request of row 1 is therefore Fan 3, the second of Ann's four, which gives "Record 2 of 4".
    const QModelIndex completed = model.index(1, 0);
    window->View1->setCurrentIndex(completed);
    ASSERT_TRUE(window->View1->focusedRowIsGroup());
    EXPECT_EQ(window->lbCount->text(), "Record 2 of 4");

    window->btnPrintRequest->trigger();
    const int fan = scalar("select RecordNumber from Requests where UnitName = 'Fan 3'").toInt();
    // Record 2 of the counter is Fan 3, so its number must be the one in the filter.
    EXPECT_EQ(filters(), (QStringList{"Requester=Ann Smith", "RecordNumber=" + QString::number(fan)}));
}

// A requester may store any HTML as notes through the notes editor's raw mode:
// a padding meant for a screen prints within the page (laid out as asked,
// the print would never end), and a note nested past what can be laid out
// prints as its text.
TEST_F(PrintCommandsTest, PrintRequestBoundsWhatANoteAsksOfTheLayout)
{
    // Forty tables, each inside the cell of the one before, with the text in the innermost cell.
    // Opening and closing tags are repeated equally often, so the HTML is deep but well formed.
    const QString nested = QStringLiteral("<html><body>") + QStringLiteral("<table><tr><td>").repeated(40) +
                           QStringLiteral("Seal worn") + QStringLiteral("</td></tr></table>").repeated(40) +
                           QStringLiteral("</body></html>");
    // The value is bound as a parameter, so the quotes and tags of the HTML need no escaping in
    // the SQL. The padding of 1000000 is far beyond any page.
    exec(
        QStringLiteral("update Requests set ServiceNotes = :p0 where UnitName = 'Boiler 1'"),
        {QStringLiteral("<html><body><table cellpadding=1000000><tr><td>Valve leaks</td></tr></table></body></html>")});
    exec(QStringLiteral("update Requests set ServiceNotes = :p0 where UnitName = 'Pump 2'"), {nested});
    // Started after both updates, so the window loads the altered notes.
    startInProgramFolder();
    selectStatus(QStringLiteral("All"));
    omdata::Query &requests = *DataModule1->sqlRequests;
    ASSERT_TRUE(requests.locate(QStringLiteral("RecordNumber"),
                                scalar("select RecordNumber from Requests where UnitName = 'Boiler 1'")));
    messages.shown.clear();
    window->btnPrintRequest->trigger();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    const QString text = printedText();
    // Finding the text shows that the print finished and that the words were not pushed off the
    // page by the padding.
    EXPECT_TRUE(text.contains(QStringLiteral("Valve leaks"))) << text.toStdString();

    const QVariant pump = scalar("select RecordNumber from Requests where UnitName = 'Pump 2'");
    ASSERT_TRUE(requests.locate(QStringLiteral("RecordNumber"), pump));
    messages.shown.clear();
    window->btnPrintRequest->trigger();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    // The depth of the note costs its layout but not its words, and the user sees no message about
    // it.
    EXPECT_TRUE(printedText().contains(QStringLiteral("Seal worn")));
}

// ---- the preview's export and mail buttons ---------------------------------------------------

TEST_F(PrintCommandsTest, ThePreviewOffersExportAndMailAndMailsTheListAsAPdf)
{
    // A mail server run by the test. Its host and port go into the Defaults row below, so the
    // program sends through its normal mail path.
    SmtpServer server;
    ASSERT_TRUE(server.isRunning()) << server.errorString().toStdString();
    // Only a path at this point. The folder is not created by the test, so the program has to
    // create it when it writes the PDF.
    const QString exports = programDir.filePath(QStringLiteral("exports"));
    exec("update Defaults set ExportsFolder = :p0, EmailServer = :p1, EmailPort = :p2, EmailFrom = "
         "'reports@example.com'",
         {exports, server.host(), QString::number(server.port())});
    // The recipients are stored with the report's row, and the received mail is checked for this
    // address further down.
    exec("update Reports set EmailList = 'staff@example.com' where ReportName = 'Requests List'");
    // A saved size for the mail dialog, one setting per line. Width 520 and height 600 must come
    // back as QSize(520, 600) when the dialog opens.
    exec("insert into EmployeeDefs (Application, Form, Name, EmployeeRecord, Definition) values "
         "('OrvaneRequest', 'frmEmail', 'Form', 1, 'Maximized=0\r\nHeight=600\r\nWidth=520')");
    startInProgramFolder();
    selectStatus(QStringLiteral("Replies"));
    window->btnPrintList->trigger();
    ASSERT_TRUE(frmRBuilder->ppDesigner1->isVisible());
    omreport::ReportPreview &preview = *frmRBuilder->ppDesigner1->preview();
    // Takes the tooltips of the first four real buttons and passes over separators. Buttons
    // further along the toolbar do not affect the comparison.
    QStringList leading;
    for (QAction *a : preview.toolBar()->actions())
        if (!a->isSeparator() && leading.size() < 4)
            leading << a->toolTip();
    EXPECT_EQ(leading, (QStringList{"Export Report Data", "Export Report Document", "Email Directly", "Print"}));

    messages.shown.clear();
    // Triggering the mail button does not return until the modal dialog closes, so the click that
    // sends the mail has to be scheduled beforehand. A timer of 0 ms fires once an event loop
    // runs.
    QTimer send;  // sends from the mail dialog once it is up
    send.setSingleShot(true);
    QSize restored;
    QObject::connect(&send, &QTimer::timeout, [&restored] {
        if (auto *mail = qobject_cast<TfrmEmail *>(QApplication::activeModalWidget())) {
            // Read before the resize below, so it records the size the dialog restored and not the
            // one set here.
            restored = mail->size();
            // Differs from the restored size in both directions, so the stored row shows whether
            // closing the dialog saved the new values.
            mail->resize(540, 610);
            mail->btnEmail->click();
        }
    });
    send.start(0);
    preview.findChild<QAction *>(QStringLiteral("FEmailReportButton"))->trigger();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    const QList<ReceivedMail> mails = server.takeMessages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList{QStringLiteral("staff@example.com")});
    EXPECT_EQ(mails[0].header(QStringLiteral("Subject")), QStringLiteral("OrvaneMaintenance Report: Requests List"));
    ASSERT_EQ(mails[0].attachments.size(), 1);
    EXPECT_EQ(mails[0].attachments[0].fileName, QStringLiteral("Requests List.pdf"));
    // The PDF remains in the export folder after mailing, so its content can be checked there
    // without decoding the attachment.
    const QString text = pdfText(exports + QStringLiteral("/Requests List.pdf"));
    for (const char *shown : {"Requester: Ann Smith", "Ann replied one", "Ann replied two"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Bob replied")));

    EXPECT_EQ(restored, QSize(520, 600)) << "the mail dialog opens at the requester's size";
    // Reads back the row inserted above, which now has to carry the width of 540 and the height of
    // 610 given to the dialog.
    const QString stored =
        scalar("select Definition from EmployeeDefs where Form = 'frmEmail' and Name = 'Form'").toString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Width=540")) && stored.contains(QStringLiteral("Height=610")))
        << stored.toStdString();
}

// The settings row is shared with the programs on Windows: an export folder
// on a Windows drive names no folder here. The mailed report is written to the
// user's Documents folder, said in the log, and no folder named after the
// Windows path appears in the current folder.
TEST_F(PrintCommandsTest, AnExportFolderOnAWindowsDriveMailsFromTheDocumentsFolder)
{
    QTemporaryDir home, current;
    ASSERT_TRUE(home.isValid() && current.isValid());
    // Remembers the environment when constructed and puts it back in its destructor, so an
    // assertion that leaves the test early cannot spoil later tests. It is declared after the
    // temporary folders and so is destroyed first, which moves the process out of the current
    // folder before that folder is deleted.
    struct Environment {
        QByteArray home = qgetenv("HOME"), configHome = qgetenv("XDG_CONFIG_HOME");
        QString folder = QDir::currentPath();
        ~Environment()
        {
            qputenv("HOME", home);
            // A variable that was not set must be removed again, because an empty one is not the
            // same as an absent one.
            configHome.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", configHome);
            QDir::setCurrent(folder);
        }
    } restore;
    qputenv("HOME", home.path().toUtf8());
    // Qt reads the location of the Documents folder from a file in the configuration folder.
    // Pointing that into the empty home as well keeps the machine's own settings out, and
    // Documents falls back to HOME/Documents.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    // On this platform a backslash is an ordinary character in a file name, so the Windows path
    // would count as relative and create an entry in the current folder. An empty current folder
    // makes that visible.
    QDir::setCurrent(current.path());
    exec("update Defaults set ExportsFolder = 'C:\\OrvaneTech\\Exports', EmailPort = '25'");
    startInProgramFolder();
    selectStatus(QStringLiteral("Replies"));
    window->btnPrintList->trigger();
    ASSERT_TRUE(frmRBuilder->ppDesigner1->isVisible());
    LogCapture log;
    // The captured lines are shared by all LogCapture objects, so those of earlier tests are
    // dropped first.
    LogCapture::lines.clear();
    QString attached;
    // The first function opens the dialog and blocks, and the second runs while the dialog is up.
    // The result tells whether a modal dialog appeared.
    EXPECT_TRUE(whileModal(
        [] { frmRBuilder->ppDesigner1->preview()->findChild<QAction *>(QStringLiteral("FEmailReportButton"))->trigger(); },
        [&](QWidget &modal) {
            auto *mail = qobject_cast<TfrmEmail *>(&modal);
            // Leaves only this function on failure; attached then stays empty and the comparison
            // below fails as well.
            ASSERT_TRUE(mail);
            attached = mail->editAttachments->item(0)->text();
        }));
    const QString documents = home.filePath(QStringLiteral("Documents"));
    EXPECT_EQ(attached, documents + QStringLiteral("/Requests List.pdf"));
    EXPECT_TRUE(QFile::exists(attached));
    // Nothing may have been created here, neither a folder with the Windows path as its name nor
    // the PDF.
    EXPECT_EQ(QDir(current.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    EXPECT_TRUE(LogCapture::lines.contains(QStringLiteral(
        "om.forms.folders: The folder setting \"C:\\OrvaneTech\\Exports\" names a Windows drive or network share, "
        "which cannot be used here; the Documents folder %1 is used instead.")
                                               .arg(documents)))
        << LogCapture::lines.join(u'\n').toStdString();
}

// ---- refusals and stored reports -----------------------------------------------------------

TEST_F(PrintCommandsTest, BothCommandsWaitWhileTheRequestIsBeingEdited)
{
    startInProgramFolder();
    selectStatus(QStringLiteral("All"));
    omdata::Query &requests = *DataModule1->sqlRequests;
    // Both commands go through the same checks, each with a fresh edit, so the second does not
    // depend on what the first left behind.
    for (QAction *command : {window->btnPrintList, window->btnPrintRequest}) {
        ASSERT_TRUE(requests.edit());
        messages.shown.clear();
        command->trigger();
        EXPECT_EQ(messages.texts(), QStringList{"Please post or cancel edits to the current request first."})
            << command->text().toStdString();
        EXPECT_EQ(messages.shown.value(0).icon, omui::Icon::Error);
        // Stronger than a hidden designer: the refusal has to come before any report is loaded.
        EXPECT_TRUE(frmRBuilder->currentReportName().isEmpty()) << "no report was opened";
        EXPECT_FALSE(frmRBuilder->ppDesigner1->isVisible());
        EXPECT_TRUE(requests.isEditing()) << "the edit is left to the requester";
        // Ends the edit so that the next round can begin its own.
        requests.cancel();
    }
}

// The text stored by the earlier designer cannot be shown, so the shipped report of the same name
// takes its place and the status line says so. The replacement is for display and must not be
// written back to the row.
TEST_F(PrintCommandsTest, EarlierDesignerRowPrintsTheShippedReportAndStaysAsItWas)
{
    const QString earlier = QStringLiteral("object ppReport1: TRequestsListReport\r\n  Template.Format = ftASCII\r\n");
    exec("update Reports set fdDef = :p0 where ReportName = 'Requests List'", {earlier});
    startInProgramFolder();
    selectStatus(QStringLiteral("Replies"));
    window->btnPrintList->trigger();
    EXPECT_TRUE(frmRBuilder->ppDesigner1->statusBar()->currentMessage().startsWith(
        QStringLiteral("This report was made with an earlier report designer")));
    const QString text = printedText();
    EXPECT_TRUE(text.contains(QStringLiteral("Ann replied one"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Bob replied")));
    // Compared with the exact text stored above, line ends included.
    EXPECT_EQ(scalar("select fdDef from Reports where ReportName = 'Requests List'").toString(), earlier);
}

// A report's row renamed (or deleted) and the program started again: the
// print commands run the shipped report of that name and say so in the
// designer's status line, and mail it to nobody yet; without a shipped report
// they say which report of which group is missing and print nothing, and
// its mail is refused.
struct MissingCase {
    const char *name;
    // The name under which the command looks for the report. It also selects the command to
    // trigger.
    const char *report;
    const char *change;  // of the report's row
    // Whether the file of shipped reports stays beside the program.
    bool bundle;
    const char *shown;  // in the shipped report
};

// Each change leaves the command without a row of its name in the group "Requests". Moving the
// list to the group "Old" keeps the name but still counts as missing, because the group is part of
// the lookup.
const MissingCase missingCases[] = {
    {"item renamed", "Requests Item",
     "update Reports set ReportName = 'Requests Item Copy' "
     "where ReportName = 'Requests Item'",
     true, "Boiler 1"},
    {"item renamed, nothing shipped", "Requests Item",
     "update Reports set ReportName = 'Requests Item Copy' "
     "where ReportName = 'Requests Item'",
     false, ""},
    {"list moved to another group", "Requests List",
     "update Reports set ReportGroup = 'Old' "
     "where ReportName = 'Requests List'",
     true, "Ann submitted"},
    {"list deleted, nothing shipped", "Requests List", "delete from Reports where ReportName = 'Requests List'", false,
     ""},
};

// Combines the shared fixture with one row of missingCases per run.
class MissingReportTest : public PrintCommandsTest, public ::testing::WithParamInterface<MissingCase> {};

// The row is changed before the window starts. With the bundle the shipped report is shown,
// printed and offered for mailing; without it one error message appears and both printing and
// mailing are refused.
TEST_P(MissingReportTest, PrintsTheShippedReportOrSaysWhichIsMissing)
{
    const MissingCase &c = GetParam();
    const QString exports = programDir.filePath(QStringLiteral("exports"));
    exec("update Defaults set ExportsFolder = :p0, EmailPort = '25'", {exports});
    // Every row of the table gets recipients, including the renamed or moved one, so an address
    // taken from a wrong row would show up in the mail dialog.
    exec("update Reports set EmailList = 'staff@example.com'");
    exec(QLatin1String(c.change));
    // Counted after the change, so the comparison at the end finds a row that the program added or
    // removed on its own.
    const int rows = scalar("select count(*) from Reports").toInt();
    if (!c.bundle)
        QFile::remove(bundleBesideProgram());
    startInProgramFolder();
    selectStatus(QStringLiteral("All"));
    messages.shown.clear();

    QAction *command =
        QLatin1String(c.report) == QLatin1String("Requests Item") ? window->btnPrintRequest : window->btnPrintList;
    command->trigger();
    // The beginning shared by the status line and both error messages; each branch adds its own
    // ending.
    const QString missing =
        QStringLiteral("The report \"%1\" of the group \"Requests\" is not in the Reports table.").arg(c.report);
    omreport::DesignerWindow &designer = *frmRBuilder->ppDesigner1;
    if (c.bundle) {
        EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
        ASSERT_TRUE(designer.isVisible());
        EXPECT_EQ(designer.statusBar()->currentMessage(),
                  missing + QStringLiteral(" The report as shipped with this program is shown instead."));
        const QString text = printedText();
        for (const char *shown : {c.shown, "Page 1 of 1"})
            EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Bob replied")));

        QString to, attached;
        EXPECT_TRUE(whileModal(
            [&] { designer.preview()->findChild<QAction *>(QStringLiteral("FEmailReportButton"))->trigger(); },
            [&](QWidget &modal) {
                auto *mail = qobject_cast<TfrmEmail *>(&modal);
                ASSERT_TRUE(mail);
                to = mail->editTo->toPlainText();
                attached = mail->editAttachments->item(0)->text();
            }));
        // The attachment is named after the report, for example "Requests Item.pdf", although the
        // table has no row of that name.
        EXPECT_EQ(attached, exports + u'/' + QLatin1String(c.report) + QStringLiteral(".pdf"));
        EXPECT_EQ(to, QString()) << "the recipients of another report's row are not this report's";
    } else {
        EXPECT_EQ(messages.texts(),
                  QStringList{missing + QStringLiteral(" No report of that name is shipped with this program.")});
        EXPECT_EQ(messages.shown.value(0).icon, omui::Icon::Error);
        EXPECT_FALSE(designer.isVisible()) << "nothing is printed";

        messages.shown.clear();
        // Called directly, since the designer with its mail button is not shown in this case.
        EXPECT_FALSE(whileModal([] { frmRBuilder->RunEmailDialog(); })) << "no mail dialog";
        EXPECT_EQ(messages.texts(),
                  QStringList{missing + QStringLiteral(" No report of that name is shipped with this program.\r\n"
                                                       "The report cannot be mailed.")});
        // The refusal has to come before the export folder is created.
        EXPECT_FALSE(QDir(exports).exists()) << "no file was written";
    }
    EXPECT_EQ(scalar("select count(*) from Reports").toInt(), rows) << "the table stays as it was";
}

INSTANTIATE_TEST_SUITE_P(PrintCommandsTest, MissingReportTest, ::testing::ValuesIn(missingCases), RowName());

// ---- the report manager at start-up ----------------------------------------------------------

struct InstallationCase {
    const char *name;
    // Decides whether start-up can import anything.
    bool bundle;           // the shipped reports beside the program
    QStringList messages;  // %1: the bundle's path
    // Rows expected in the group "Requests" after start-up.
    int reports;
};

// An empty table is announced first and the outcome follows as a second message, either the number
// of imported reports or the path at which the file was looked for.
const InstallationCase installationCases[] = {
    {"bundle beside the program",
     true,
     {"This appears to be a new installation.\r\nAll Reports will now be imported.",
      "Import of Reports complete.\r\nReports Imported: 2"},
     2},
    {"bundle missing, said once",
     false,
     {"This appears to be a new installation.\r\nAll Reports will now be imported.",
      "Unable to locate the file containing Reports.\r\n%1"},
     0},
};

class NewInstallationTest : public PrintCommandsTest, public ::testing::WithParamInterface<InstallationCase> {};

// With the Reports table emptied, start-up takes the program for newly installed. The imported
// reports must then be usable in the same session, which the final print shows.
TEST_P(NewInstallationTest, StartUpOffersTheShippedReportsToAnEmptyReportTable)
{
    const InstallationCase &c = GetParam();
    exec("delete from Reports");
    if (!c.bundle)
        QFile::remove(bundleBesideProgram());
    startInProgramFolder();
    QStringList expected;
    // The path is filled in only where a text has the marker, because QString::arg() warns when
    // there is nothing to replace.
    for (const QString &m : c.messages)
        expected << (m.contains(QLatin1String("%1")) ? m.arg(bundleBesideProgram()) : m);
    // The whole list is compared, so a message shown twice fails too.
    EXPECT_EQ(messages.texts(), expected);
    EXPECT_EQ(scalar("select count(*) from Reports where ReportGroup = 'Requests'").toInt(), c.reports);
    // Nothing was imported, so there is no report left to print.
    if (!c.bundle)
        return;
    messages.shown.clear();
    selectStatus(QStringLiteral("Replies"));
    window->btnPrintList->trigger();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(printedText().contains(QStringLiteral("Ann replied one")));
}

INSTANTIATE_TEST_SUITE_P(PrintCommandsTest, NewInstallationTest, ::testing::ValuesIn(installationCases), RowName());

// Follows the report manager through the life of its window: created hidden at start-up,
// connected, shown, closed, and replaced on a restart.
TEST_F(PrintCommandsTest, ReportManagerLivesWithTheWindowOnTheBaseConnection)
{
    startInProgramFolder();
    // A QPointer turns null when its object is deleted, which lets the test ask later whether the
    // old manager is gone without touching freed memory.
    QPointer<TfrmRBuilder> first = frmRBuilder;
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    // Without a parent Qt does not delete the manager, so the main window has to do it, as the
    // check after restart() confirms.
    EXPECT_EQ(first->parent(), nullptr) << "its controls never mix with the main window's";
    // Two connections are in use: the report definitions come through FDConnMain, while the data
    // printed in the reports comes through ADO1.
    EXPECT_EQ(first->sqlReports->connection(), DataModule1->FDConnMain);
    EXPECT_EQ(first->ppReport1->connection(), DataModule1->ADO1) << "reports read the requests where the window does";
    EXPECT_EQ(first->userAccessSetting(QStringLiteral("Administration")), QStringLiteral("R"));
    first->show();
    first->btnHelp->trigger();
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(TfrmOpen::HelpAddress(QStringLiteral("ReportsSetup")))})
        << "the window's Help opens the main window's help topic";
    first->close();
    // Takes down the window and builds a new one, so the global pointer must afterwards refer to a
    // new manager while the old one is deleted.
    restart();
    EXPECT_TRUE(first.isNull()) << "freed with its window";
    EXPECT_TRUE(frmRBuilder);
}

}  // namespace
}  // namespace omtest

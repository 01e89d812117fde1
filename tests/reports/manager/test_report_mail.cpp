// Report mail: the report written to the export folder, the "Send Email" dialog filled from the
// Defaults row and the report's recipients, and the mail as it reaches a
// real SMTP server with the PDF attached. Failures end with their messages
// and no dialog.
#include "tests/reports/manager/ReportsFixture.h"
#include "tests/support/omFileSizeLimit.h"
#include "tests/support/report/omReportSamples.h"
#include "tests/support/smtp/omSmtpServer.h"

#include "reports/mail/EmailDialog.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <optional>

namespace omtest {
namespace {

// Tests of the mail from the open report to the server. whileModal() runs its first function,
// which opens the dialog, and hands the open dialog to the second. That second function must send
// or close, since the first does not return while the dialog is open.
class ReportMailTest : public ManagerOutputTest {
public:
    // Stores the local server's address in the Defaults row, where the dialog gets its settings.
    // It must run before the dialog opens and after the server has started, because only then is
    // the port known.
    void pointAt(const SmtpServer &server)
    {
        setDefaults(QStringLiteral("EmailServer = :p0, EmailPort = :p1"),
                    {server.host(), QString::number(server.port())});
    }
    // The path expected when the name is free. A test that puts its own file here forces the mail
    // to another name.
    QString reportPdf() const { return exportsFolder() + QStringLiteral("/Requests List.pdf"); }

    // What the "Send Email" dialog offered, closed without sending.
    struct Offered {
        QString attached, subject, to;
    };
    // Copies the texts while the dialog is open and then closes it. If no dialog appears, the
    // check fails and the result is empty. The first attachment is read without a test for null,
    // so the dialog must have one.
    Offered mailDialog()
    {
        Offered offered;
        EXPECT_TRUE(whileModal<TfrmEmail>(
            [this] { rb->RunEmailDialog(); },
            [&offered](TfrmEmail &mail) {
                offered = {mail.editAttachments->item(0)->text(), mail.editSubject->text(), mail.editTo->toPlainText()};
                mail.close();
            }));
        return offered;
    }
};

TEST_F(ReportMailTest, ExportWritesTheReportWithItsParamsIntoTheFolderAndSaysWhenItCannot)
{
    omreport::ReportObject params =
        object(omreport::ObjectKind::Label, QStringLiteral("lblParams"), 0, 10000, 150000, 5000);
    params.caption = QStringLiteral("Params");
    rb->ppReport1->definition().band(omreport::BandKind::Title)->objects.push_back(params);
    // The label has to be in the definition already, because this call writes the text into the
    // labels that exist.
    rb->OverrideReportParams(QStringLiteral("Requester: Ann Smith"));
    // Marked as changed on purpose, so that the check after the export can show that exporting
    // leaves the report unmodified.
    rb->ppReport1->setModified(true);
    ASSERT_TRUE(QDir().mkpath(exportsFolder()));

    // The extension comes from the bracketed part of the format's name: "Adobe (.pdf)" makes
    // "Requests List.pdf".
    const QString file =
        rb->ExportReport2(exportsFolder(), QStringLiteral("Requests List"), QStringLiteral("Adobe (.pdf)"));
    EXPECT_EQ(file, reportPdf());
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Requester: Ann Smith"))) << text.toStdString();
    // The requester's name holds characters that are markup elsewhere, and they must reach the PDF
    // as written.
    EXPECT_TRUE(text.contains(QStringLiteral("Ann & <Bob>")));
    EXPECT_FALSE(rb->ppReport1->modified());

    // a format that is not written: its reason, then the caller's end
    rb->ppReport1->setModified(true);
    // The reason is shown first and the exception follows, so the caller stops without a file. The
    // slash at the end of the folder is not doubled in the message. The message names the report
    // by its template, "Requests List", but the file by the name passed, "List".
    EXPECT_THROW(
        rb->ExportReport2(exportsFolder() + QLatin1Char('/'), QStringLiteral("List"), QStringLiteral("(.wmf)")),
        std::runtime_error);
    ASSERT_EQ(messages.shown.size(), 1);
    const QString said = messages.shown[0].text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("Failed to export report:Requests List.\r\nTo: ") + exportsFolder() +
                                QStringLiteral("/List.wmf\r\n")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Windows metafiles")));
    EXPECT_TRUE(said.endsWith(
        QStringLiteral("\r\n\r\nPlease have your system administrator check permissions and firewall settings.")));
    // A failed export must put back the screen as device, the print dialog and the unmodified
    // state too, or the next preview would still be set up for a file.
    EXPECT_EQ(rb->ppReport1->deviceType(), QStringLiteral("Screen"));
    EXPECT_TRUE(rb->ppReport1->showPrintDialog());
    EXPECT_FALSE(rb->ppReport1->modified());
}

TEST_F(ReportMailTest, MailsTheReportAsAPdfToItsRecipients)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning()) << server.errorString().toStdString();
    pointAt(server);
    // The texts are collected while the dialog is open and compared together afterwards, so a
    // mismatch shows all of them at once.
    QStringList seen;
    const bool shown = whileModal<TfrmEmail>([&] { rb->RunEmailDialog(); },
                                             [&](TfrmEmail &mail) {
                                                 seen << mail.windowTitle() << mail.editTo->toPlainText()
                                                      << mail.editCopy->toPlainText() << mail.editSubject->text()
                                                      << mail.editSender->text() << mail.editBody->toPlainText()
                                                      << mail.editAttachments->item(0)->text();
                                                 EXPECT_EQ(mail.ServerAddr(), QStringLiteral("127.0.0.1"));
                                                 EXPECT_EQ(mail.Priority(), 3);
                                                 EXPECT_TRUE(mail.windowFlags() & Qt::WindowStaysOnTopHint);
                                                 // A successful send closes the dialog, so this test
                                                 // needs no close() of its own.
                                                 mail.btnEmail->click();
                                             });
    ASSERT_TRUE(shown) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(seen,
              (QStringList{"Send Email - Work Order", "ann@example.com\nBob Ray <bob@example.com>", "",
                           "OrvaneMaintenance Report: Requests List", "reports@example.com",
                           "Attached is a report generated from OrvaneMaintenance.\n\nAnn Smith\nann.smith@example.com",
                           reportPdf()}));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();

    const QList<ReceivedMail> mails = server.takeMessages(1);
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail &m = mails[0];
    EXPECT_EQ(m.recipients, (QStringList{"ann@example.com", "bob@example.com"}));
    EXPECT_EQ(m.mailFrom, QStringLiteral("reports@example.com"));
    // The body typed as plain text is sent as HTML, with each line break as <br> and one more at
    // the end.
    EXPECT_EQ(m.html, QStringLiteral("Attached is a report generated from OrvaneMaintenance.<br><br>Ann Smith<br>"
                                     "ann.smith@example.com<br>"));
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments[0].fileName, QStringLiteral("Requests List.pdf"));
    EXPECT_TRUE(m.attachments[0].data.startsWith("%PDF"));
    // Comparing the bytes shows two things: the PDF survived the encoding for the mail, and the
    // file is still there after sending.
    EXPECT_EQ(m.attachments[0].data, readBytes(reportPdf())) << "the PDF stays in the export folder";
}

TEST_F(ReportMailTest, AServerThatCannotBeReachedIsReportedInWordsWithItsSettingsSource)
{
    // Nothing listens on this port, so the connection fails on the machine itself without
    // depending on an outside network.
    const quint16 port = closedLocalPort();
    ASSERT_NE(port, 0);
    setDefaults(QStringLiteral("EmailServer = '127.0.0.1', EmailPort = :p0"), {QString::number(port)});
    const bool shown = whileModal<TfrmEmail>([&] { rb->RunEmailDialog(); },
                                             [&](TfrmEmail &mail) {
                                                 // The attempt and its failure both happen within
                                                 // this click, so the state of the dialog can be
                                                 // checked on the next line. It stays open after a
                                                 // failure and must be closed here, or the test would
                                                 // hang.
                                                 mail.btnEmail->click();
                                                 EXPECT_TRUE(mail.isVisible()) << "the mail can be sent again";
                                                 mail.close();
                                             });
    ASSERT_TRUE(shown);
    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join('\n').toStdString();
    const omui::MessageRequest &said = messages.shown[0];
    EXPECT_EQ(said.icon, omui::Icon::Error);
    // The message goes from what failed, through the server and port that were used, to the
    // reason, and ends with where the settings are kept. The user can pass it on as it stands.
    EXPECT_TRUE(
        said.text.startsWith(QStringLiteral("The report mail could not be sent.\r\n\r\nMail server: 127.0.0.1, port ") +
                             QString::number(port) + QStringLiteral("\r\nReason: ")))
        << said.text.toStdString();
    // The first letter is left out so that both "Connect" and "connect" match, whatever the
    // wording of the reason.
    EXPECT_TRUE(said.text.contains(QStringLiteral("onnect"))) << "the sender's own reason follows";
    EXPECT_TRUE(
        said.text.endsWith(QStringLiteral("are set in the staff's Defaults (Administration / Defaults) and cannot be "
                                          "changed here. Please ask your system administrator to check them.")))
        << said.text.toStdString();
}

TEST_F(ReportMailTest, PlainTextSettingsAndABlankSenderAreTakenFromTheirFallbacks)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    pointAt(server);
    // Only the named settings change, so the server set by pointAt() stays in force. The blank
    // sender counts as none, and the address of the identified user is taken instead.
    setDefaults(QStringLiteral("EmailFrom = ' ', EmailFormat = 'Plain Text', EmailPriority = 2"));
    exec(QStringLiteral("update Reports set EmailList = null"));
    // The update went past the open list, so the list is read again and the report made current
    // before the dialog asks for its recipients.
    rb->RunSearch();
    rb->LocateReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    const bool shown = whileModal<TfrmEmail>(
        [&] { rb->RunEmailDialog(); },
        [&](TfrmEmail &mail) {
            EXPECT_EQ(mail.editSender->text(), QStringLiteral("ann.smith@example.com"));
            EXPECT_TRUE(mail.editTo->toPlainText().isEmpty());
            EXPECT_EQ(mail.BodyType(), EmailBodyTypeNormal);
            // The stored 2 is not passed on as it is: the dialog holds priority 1, and the mail
            // carries it as "1 (Highest)".
            EXPECT_EQ(mail.Priority(), 1);
            mail.btnEmail->click();  // nobody to send to: refused, the dialog stays
            EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Please input To or Cc email addresses.")});
            // One Cc address is enough to send. After the refusal the same dialog is used again,
            // and the second click delivers the mail.
            mail.editCopy->setPlainText(QStringLiteral("cc@example.com"));
            mail.btnEmail->click();
        });
    ASSERT_TRUE(shown);
    const QList<ReceivedMail> mails = server.takeMessages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList{QStringLiteral("cc@example.com")});
    // In plain text the lines end with carriage return and line feed, as mail requires, and no
    // <br> appears.
    EXPECT_EQ(mails[0].text,
              QStringLiteral("Attached is a report generated from OrvaneMaintenance.\r\n\r\nAnn Smith\r\n"
                             "ann.smith@example.com\r\n"));
    EXPECT_EQ(mails[0].header(QStringLiteral("X-Priority")), QStringLiteral("1 (Highest)"));
}

TEST_F(ReportMailTest, FailuresBeforeTheDialogEndWithTheirMessagesAndNoDialog)
{
    // One way to fail before the dialog opens. arrange prepares it, starts holds the beginning of
    // each expected message in order, and a limit of zero means that files may grow freely.
    struct Case {
        const char *name;
        std::function<void(ReportMailTest &)> arrange;
        QStringList starts;        // how each message shown begins
        rlim_t fileSizeLimit = 0;  // a disk that fills up
    };
    const QString folderMessage = QStringLiteral("Error writing to the export folder: ");
    // The order matters, because the Defaults row keeps its settings from case to case. A report
    // stopped at 2048 bytes gives two messages, first the export's own and then the one about the
    // folder.
    const Case cases[] = {
        {"export folder cannot be made",
         [](ReportMailTest &t) { t.writeBytes(t.exportsFolder(), "a file where the folder belongs"); },
         {folderMessage}},
        {"report cannot be written",
         [](ReportMailTest &) {},
         {QStringLiteral("Failed to export report:"), folderMessage},
         2048},
        {"port not a number",
         [](ReportMailTest &t) {
             t.setDefaults(QStringLiteral("EmailServer = 'mail.example.com', EmailPort = 'x25'"));
         },
         {QStringLiteral("The mail port \"x25\" of the Defaults settings is not a whole number.")}},
        {"password cannot be decrypted",
         [](ReportMailTest &t) {
             // Sets a valid port again, since the case before left "x25" behind and the mail would
             // stop at that instead of at the password.
             t.setDefaults(QStringLiteral("EmailPort = '25', EmailLoginPassword = 'ENCRYPTED|bm90IGEgY2lwaGVy'"));
         },
         {QStringLiteral("The mail password of the Defaults settings cannot be decrypted")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a plain file where the folder belongs, and removeRecursively()
        // does not delete a file. The two calls together clear the path whichever of them is
        // there.
        QDir(exportsFolder()).removeRecursively();
        QFile::remove(exportsFolder());
        messages.shown.clear();
        c.arrange(*this);
        // The limit covers only the call under test. It starts after arrange and is lifted right
        // afterwards, so that neither the preparation nor the test's own output is cut off.
        std::optional<FileSizeLimit> full;
        if (c.fileSizeLimit)
            full.emplace(c.fileSizeLimit);
        // No dialog may open here. The second function is there only so that an unexpected one
        // closes and the check fails, instead of the test waiting for ever.
        EXPECT_FALSE(whileModal<TfrmEmail>([&] { rb->RunEmailDialog(); }, [](TfrmEmail &mail) { mail.close(); }));
        full.reset();
        QStringList said;
        for (const omui::MessageRequest &m : messages.shown)
            said << m.text;
        // Stops the test on a different count, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(said.size(), c.starts.size()) << said.join('\n').toStdString();
        for (qsizetype i = 0; i < said.size(); ++i)
            EXPECT_TRUE(said[i].startsWith(c.starts[i])) << said[i].toStdString();
        // Whatever went wrong, the report is set back to the screen and no half-written PDF stays
        // in the folder.
        EXPECT_EQ(rb->ppReport1->deviceType(), QStringLiteral("Screen"));
        EXPECT_FALSE(QFile::exists(reportPdf())) << "nothing is left behind for a mail that cannot go";
        EXPECT_FALSE(frmEmail) << "no dialog is kept";
    }
}

TEST_F(ReportMailTest, ReplacesOnlyItsOwnEarlierFileWithoutAQuestionAndKeepsTheUsers)
{
    ASSERT_TRUE(QDir().mkpath(exportsFolder()));
    writeBytes(reportPdf(), "the user's own");
    // Goes through the whole dialog each time it is called, so every call writes a file and
    // returns the path that was attached.
    const auto mailedFile = [this] { return mailDialog().attached; };
    const QString second = exportsFolder() + QStringLiteral("/Requests List (2).pdf");
    EXPECT_EQ(mailedFile(), second);
    // The first call found the user's file and moved on to "(2)". The second finds "(2)" unchanged
    // since the mail wrote it and uses it again, so repeated mails do not pile up files.
    EXPECT_EQ(mailedFile(), second) << "the mail's own file is written again";
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    EXPECT_EQ(readBytes(reportPdf()), QByteArray("the user's own"));
    EXPECT_TRUE(readBytes(second).startsWith("%PDF"));

    // Once the user has changed it, the file counts as the user's although the mail created it, so
    // the next one is "(3)". The name alone therefore does not decide what may be replaced.
    writeBytes(second, "changed by the user since");
    EXPECT_EQ(mailedFile(), exportsFolder() + QStringLiteral("/Requests List (3).pdf"));
    EXPECT_EQ(readBytes(second), QByteArray("changed by the user since"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The mailed file is a visible file of the export folder named after the
// report: a name that would make a hidden file without a name falls back to
// the template's, then to "Report". The subject names the report as the file
// does: format characters left out, control characters as "_".
TEST_F(ReportMailTest, TheFileIsNamedAfterTheReportOrItsTemplateAndIsNeverHidden)
{
    struct Case {
        QString reportName, templateName, file, subject;
    };
    // ".." would give a hidden file, so the template's name is used, while the subject keeps "..".
    // With ".." as the template too, only "Report" is left. U+202E, which reverses the reading
    // order, is dropped, and the tab becomes "_". A name made only of such format characters is
    // empty, so the subject takes the template's name as well.
    const Case cases[] = {
        {QStringLiteral(".."), QStringLiteral("Requests List"), QStringLiteral("Requests List.pdf"),
         QStringLiteral("..")},
        {QStringLiteral("../x"), QStringLiteral(".."), QStringLiteral("Report.pdf"), QStringLiteral("../x")},
        {QStringLiteral("Invoice\u202Efdp.exe"), QStringLiteral("Requests List"), QStringLiteral("Invoicefdp.exe.pdf"),
         QStringLiteral("Invoicefdp.exe")},
        {QStringLiteral("\u2067Q1\u2069 Costs\u200B\tby Site"), QStringLiteral("Requests List"),
         QStringLiteral("Q1 Costs_by Site.pdf"), QStringLiteral("Q1 Costs_by Site")},
        {QStringLiteral("\u202E\u200E"), QStringLiteral("Requests List"), QStringLiteral("Requests List.pdf"),
         QStringLiteral("Requests List")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reportName.toStdString());
        // Changes the stored name and does not search again, so the new name has to reach the mail
        // without the test refreshing the list.
        exec(QStringLiteral("update Reports set ReportName = :p0"), {c.reportName});
        rb->ppReport1->definition().name = c.templateName;
        const Offered offered = mailDialog();
        EXPECT_EQ(offered.attached, exportsFolder() + u'/' + c.file);
        EXPECT_EQ(offered.subject, QStringLiteral("OrvaneMaintenance Report: ") + c.subject);
        // Hidden files are listed too, so a wrongly named file or a leftover beside the expected
        // one fails the check.
        EXPECT_EQ(QDir(exportsFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{c.file});
        // Empties the folder for the next case, which expects its file to be the only one there.
        // Several cases also share the name "Requests List.pdf".
        QFile::remove(offered.attached);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
}

// The list may stand on another report than the one open (the user moved it,
// or the open report has no row): the open report's own row decides.
TEST_F(ReportMailTest, TheOpenReportsRowGivesTheNameAndRecipientsWhereverTheListStands)
{
    exec(QStringLiteral("insert into Reports (ReportName, ReportGroup, EmailList) values "
                        "('Another Report', 'Requests', 'other@example.com')"));
    rb->RunSearch();
    ASSERT_TRUE(rb->sqlReports->locate(QStringLiteral("ReportName"), QStringLiteral("Another Report")));
    const Offered offered = mailDialog();
    EXPECT_EQ(offered.attached, reportPdf());
    EXPECT_EQ(offered.to, QStringLiteral("ann@example.com\nBob Ray <bob@example.com>"));
}

TEST_F(ReportMailTest, WithoutACurrentReportInTheListTheFileIsNamedAfterTheOpenTemplate)
{
    // With no row for the open report there is neither a stored name nor a recipient. The name of
    // the template serves for both file and subject, and the dialog still opens, with an empty To
    // for the user to fill in.
    exec(QStringLiteral("delete from Reports"));
    rb->RunSearch();
    rb->ppReport1->definition().name = QStringLiteral("Open Template");
    const Offered offered = mailDialog();
    EXPECT_EQ(offered.attached, exportsFolder() + QStringLiteral("/Open Template.pdf"));
    EXPECT_EQ(offered.subject, QStringLiteral("OrvaneMaintenance Report: Open Template"));
    EXPECT_EQ(offered.to, QString());
}

}  // namespace
}  // namespace omtest

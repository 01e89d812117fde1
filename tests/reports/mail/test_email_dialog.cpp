// The report mail dialog: what it refuses before sending, and what reaches
// a real SMTP server (recipients, line ends, escaped text, the attachment).
#include "tests/support/omRecordingFileDialogs.h"
#include "tests/support/omRecordingMessages.h"
#include "tests/support/smtp/omSmtpServer.h"

#include "reports/mail/EmailDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace omtest {
namespace {

// Fills in the report mail dialog through its public widgets, clicks its send button and checks
// the recorded messages or the mail that a local SMTP server received. The dialog is created with
// new and can free itself after sending, so the fixture follows it through a QPointer, and tests
// assert that it still exists before using it again. Tests that send must call pointAt first, as
// it supplies the host, port and sender.
class EmailDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        frmEmail = new TfrmEmail;
        dlg = frmEmail;
    }
    // When the dialog has already freed itself, the pointer is null and delete does nothing.
    void TearDown() override { delete dlg.data(); }

    void pointAt(const SmtpServer &server)
    {
        dlg->SetServerAddr(server.host());
        dlg->SetServerPort(server.port());
        dlg->editSender->setText(QStringLiteral("reports@example.com"));
    }
    // Returns the path of a new file in the temporary folder. The QFile closes when the function
    // returns, so the bytes are on disk before the dialog reads them. The open is checked with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    QString attachment(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    RecordingMessages messages;
    QTemporaryDir dir;
    QPointer<TfrmEmail> dlg;
};

// An entry with a blank, a comma or a quote is put in quotes and its inner quotes are doubled; a
// bare address stays as it is. An empty list gives an empty text.
TEST(EmailCommaText, QuotesEntriesWithBlanksCommasAndQuotes)
{
    EXPECT_EQ(CommaText({QStringLiteral("a@x.org"), QStringLiteral("Ann Lee <ann@x.org>"),
                         QStringLiteral("Doe, \"JD\" <jd@x.org>")}),
              QStringLiteral("a@x.org,\"Ann Lee <ann@x.org>\",\"Doe, \"\"JD\"\" <jd@x.org>\""));
    EXPECT_EQ(CommaText({}), QString());
}

TEST_F(EmailDialogTest, StartsWithItsDefaultsAndControls)
{
    EXPECT_EQ(dlg->objectName(), QStringLiteral("frmEmail"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Send Email"));
    EXPECT_EQ(dlg->BodyType(), EmailBodyTypeHTML);
    EXPECT_EQ(dlg->AuthType(), -1);
    EXPECT_EQ(dlg->Priority(), 3);
    EXPECT_EQ(dlg->Protocol(), ProtocolSMTP);
    EXPECT_EQ(dlg->minimumSize(), QSize(400, 450));
    EXPECT_EQ(dlg->maximumSize(), QSize(700, 800));
    EXPECT_TRUE(dlg->cbClose->isChecked());
    EXPECT_EQ(dlg->cbClose->text(), QStringLiteral("Close After Sending"));
    EXPECT_EQ(dlg->btnEmail->text(), QStringLiteral("Send Mail"));
    EXPECT_EQ(dlg->btnInsertAttachment->toolTip(), QStringLiteral("Add Attachment"));
    EXPECT_EQ(dlg->btnDeleteAttachment->toolTip(), QStringLiteral("Delete Attachment"));
    EXPECT_EQ(dlg->btnHelp->toolTip(), QStringLiteral("Context Help"));
    QStringList helped;
    // Set before the click, so that the help button reports its topic to the test.
    dlg->RunHelp = [&](const QString &topic) { helped << topic; };
    dlg->btnHelp->click();
    EXPECT_EQ(helped, QStringList{QStringLiteral("EmailSettings")});
}

TEST_F(EmailDialogTest, RefusesToSendWithoutServerOrRecipients)
{
    struct Case {
        const char *server, *to, *cc, *message;
    };
    // Lines holding only blanks do not count as recipients, so " \n\n  " in To together with a
    // line break in Cc is refused like two empty boxes.
    const Case cases[] = {
        {"", "a@example.com", "", "Email server name not Setup under Administration / Defaults."},
        {"127.0.0.1", "", "", "Please input To or Cc email addresses."},
        {"127.0.0.1", " \n\n  ", "\n", "Please input To or Cc email addresses."},
    };
    for (const Case &c : cases) {
        messages.shown.clear();
        dlg->SetServerAddr(QLatin1String(c.server));
        dlg->editTo->setPlainText(QLatin1String(c.to));
        dlg->editCopy->setPlainText(QLatin1String(c.cc));
        dlg->show();
        dlg->btnEmail->click();
        ASSERT_EQ(messages.shown.size(), 1) << c.message;
        EXPECT_EQ(messages.shown[0].text, QLatin1String(c.message));
        EXPECT_EQ(messages.shown[0].icon, omui::Icon::Error);
        ASSERT_FALSE(dlg.isNull());
        EXPECT_TRUE(dlg->isVisible());
    }
}

TEST_F(EmailDialogTest, SendsToEveryLineWithTheAttachmentAndClosesAfterwards)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning()) << server.errorString().toStdString();
    pointAt(server);
    dlg->editTo->setPlainText(QStringLiteral("ann@example.com\nBob Ray <bob@example.com>\n\n"));
    // The comma inside the quoted name must not split the entry in two; the recipient list below
    // expects just one address from it.
    dlg->editCopy->setPlainText(QStringLiteral("\"Doe, Jane\" <jane@example.com>"));
    dlg->editSubject->setText(QStringLiteral("OrvaneMaintenance Report: Requests List"));
    dlg->editBody->setPlainText(QStringLiteral("Costs < 5 & more\n\nAnn Smith"));
    const QByteArray pdf("%PDF-1.4 test");
    dlg->editAttachments->addItem(attachment(QStringLiteral("Requests List.pdf"), pdf));
    dlg->editAttachments->addItem(dir.filePath(QStringLiteral("gone.pdf")));  // left out without a word
    dlg->SetPriority(1);
    dlg->show();
    dlg->btnEmail->click();

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    const QList<ReceivedMail> mails = server.takeMessages(1);
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail &m = mails[0];
    EXPECT_EQ(m.recipients, (QStringList{"ann@example.com", "bob@example.com", "jane@example.com"}));
    EXPECT_TRUE(m.header(QStringLiteral("To")).contains(QStringLiteral("Bob Ray")));
    EXPECT_TRUE(m.header(QStringLiteral("Cc")).contains(QStringLiteral("jane@example.com")));
    EXPECT_EQ(m.mailFrom, QStringLiteral("reports@example.com"));
    EXPECT_EQ(m.header(QStringLiteral("Subject")), QStringLiteral("OrvaneMaintenance Report: Requests List"));
    EXPECT_EQ(m.header(QStringLiteral("X-Priority")), QStringLiteral("1 (Highest)"));
    // The characters < and & are escaped, and every line, the last and the empty one included,
    // ends with <br>. Three lines therefore give three of them, two in a row around the empty
    // line.
    EXPECT_EQ(m.html, QStringLiteral("Costs &lt; 5 &amp; more<br><br>Ann Smith<br>"));
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments[0].fileName, QStringLiteral("Requests List.pdf"));
    EXPECT_EQ(m.attachments[0].data, pdf);
    // The dialog is freed by a deferred delete, which waits for an event loop. The test runs none
    // at this point, so it delivers those events itself before checking the pointers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dlg.isNull()) << "the dialog frees itself once the mail is sent";
    EXPECT_TRUE(frmEmail.isNull());
}

TEST_F(EmailDialogTest, PlainTextBodyEndsEveryLineWithCrLf)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    pointAt(server);
    dlg->SetBodyType(EmailBodyTypeNormal);
    // Keeps the dialog alive after a successful send, which the checks at the end need.
    dlg->cbClose->setChecked(false);
    dlg->editTo->setPlainText(QStringLiteral("ann@example.com"));
    dlg->editBody->setPlainText(QStringLiteral("Attached is a report.\n\n<b>Ann</b>"));
    dlg->show();
    dlg->btnEmail->click();
    const QList<ReceivedMail> mails = server.takeMessages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].html.isEmpty());
    // A plain body is not escaped, so <b> arrives as typed. Its three lines each end with CR LF,
    // the last one too, although the typed text has no line break there.
    EXPECT_EQ(mails[0].text, QStringLiteral("Attached is a report.\r\n\r\n<b>Ann</b>\r\n"));
    ASSERT_FALSE(dlg.isNull());
    EXPECT_TRUE(dlg->isVisible());
}

// The server turns the recipient down during the send, so this failure comes after the dialog's
// own checks have passed. The message has to name the address, and the button must be enabled
// again so that the user can correct the entry and retry.
TEST_F(EmailDialogTest, ARefusedSendShowsWhyAndKeepsTheDialogAsTyped)
{
    SmtpServerOptions options;
    options.refusedRecipients = {QStringLiteral("nobody@example.com")};
    SmtpServer server(options);
    ASSERT_TRUE(server.isRunning());
    pointAt(server);
    dlg->editTo->setPlainText(QStringLiteral("nobody@example.com"));
    dlg->editSubject->setText(QStringLiteral("Typed subject"));
    dlg->show();
    dlg->btnEmail->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("nobody@example.com")))
        << messages.shown[0].text.toStdString();
    ASSERT_FALSE(dlg.isNull());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->btnEmail->isEnabled());
    EXPECT_EQ(dlg->editSubject->text(), QStringLiteral("Typed subject"));
}

TEST_F(EmailDialogTest, AttachmentsAreAddedFromTheOpenDialogAndDeletedBySelection)
{
    RecordingFileDialogs files;
    // No answer has been set on the recorder yet, which counts as a cancelled dialog: the question
    // is recorded, but nothing is added.
    dlg->btnInsertAttachment->click();  // cancelled
    EXPECT_EQ(dlg->editAttachments->count(), 0);
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_EQ(files.asked[0].request.kind, omui::FileDialogKind::Open);
    EXPECT_EQ(files.asked[0].parent, dlg.data());
    files.answer = QStringLiteral("/tmp/a.pdf");
    dlg->btnInsertAttachment->click();
    dlg->btnDeleteAttachment->click();  // nothing selected: nothing goes
    EXPECT_EQ(dlg->editAttachments->count(), 1);
    // Making the row current also selects it, and the selection is what the delete button goes by.
    dlg->editAttachments->setCurrentRow(0);
    dlg->btnDeleteAttachment->click();
    EXPECT_EQ(dlg->editAttachments->count(), 0);
}

}  // namespace
}  // namespace omtest

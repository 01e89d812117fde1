// The mail commands of the main window: mailing the current request to its
// recipients, listing the recipients and the mail test with its help.
#include "tests/request/mainwindow/CommandsFixture.h"
#include "tests/support/omNamedRows.h"
#include "tests/support/smtp/omSmtpServer.h"

#include "request/data/RequestDataModule.h"
#include "request/mail/SmtpTestWindow.h"

#include "platform/data/omQuery.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using omui::Button;

namespace omtest {
namespace {

// Drives the window's mail actions and checks the message boxes, the mail received by a local SMTP
// server and the text of the recipient list. The tests write the Defaults, Units and Requests
// tables by SQL, open the window with start() and trigger an action. Replies to questions are
// queued in messages.answers before the trigger, while messages.shown collects the boxes and is
// cleared where earlier ones would spoil an exact comparison. Data changed behind an open query
// has to be read again before the window is asked about it.
const QString kAsk = QStringLiteral(
    "About to email the selected request to the standard list of request recipients and any recipients listed "
    "for the selected unit?\r\n\r\nDo you wish to proceed?");

class MailCommandsTest : public CommandsTest {
public:
    omdata::Query &requests() { return *DataModule1->sqlRequests; }
};

TEST_F(MailCommandsTest, EmailRequestRefusesWithoutRowsWhileEditingAndWhenDeclined)
{
    exec("update Defaults set EmailRequests='Both', EmailRequestsTo='boss@example.com', EmailServer='127.0.0.1', "
         "EmailPort='1'");
    start();
    window->btnEmailRequest->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"There are no request records in the query."});
    EXPECT_EQ(messages.shown.last().icon, omui::Icon::Error);

    // The row is added after the window opened on an empty table, so a search has to bring it into
    // sqlRequests before the check for missing records can pass.
    addRequest();
    window->RunSearch(QStringLiteral("Submitted"));
    ASSERT_FALSE(requests().isEmpty());
    messages.shown.clear();
    // The exact one-message list also shows that an open edit is refused before the question is
    // asked.
    ASSERT_TRUE(requests().edit());
    window->btnEmailRequest->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"Please post or cancel data changes before emailing."});
    // Leaves the edit state; otherwise the next trigger would stop at the same refusal and never
    // ask.
    requests().cancel();

    messages.shown.clear();
    messages.answers << Button::No;
    window->btnEmailRequest->trigger();
    EXPECT_EQ(messages.texts(), (QStringList{kAsk, "Canceled!  No email was sent."}));
}

TEST_F(MailCommandsTest, EmailRequestSendsTheCurrentRequestToTheSettingsAndUnitLists)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning()) << server.errorString().toStdString();
    exec(QStringLiteral("update Defaults set EmailRequests='Both', EmailRequestsTo='boss@example.com', "
                        "EmailServer='127.0.0.1', EmailPort='%1', EmailFrom='requests@example.com', "
                        "EmailFormat='Plain Text', EmailRequestsSubject='New request'")
             .arg(server.port()));
    exec("update Units set EmailList='fitter@example.com' where Name='Boiler 1'");
    addRequest();
    start();
    ASSERT_FALSE(requests().isEmpty());
    messages.answers << Button::Yes;
    window->btnEmailRequest->trigger();
    EXPECT_EQ(messages.texts(), (QStringList{kAsk, "Email for this request has been sent."}));
    const QList<ReceivedMail> mails = server.takeMessages();
    // One mail carries both recipients, the settings' address before the unit's, rather than one
    // mail for each.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, (QStringList{"boss@example.com", "fitter@example.com"}));
    EXPECT_TRUE(mails[0].text.contains(QStringLiteral("Boiler 1"))) << mails[0].text.toStdString();
}

struct EmailFailureRow {
    const char *name;
    const char *defaults;
    const char *last;  // the last message shown; none: an error box
};

class EmailRequestFailureTest : public MailCommandsTest, public ::testing::WithParamInterface<EmailFailureRow> {};

TEST_P(EmailRequestFailureTest, IsNeverReportedAsSent)
{
    const EmailFailureRow &c = GetParam();
    addRequest();
    exec(QStringLiteral("update Defaults set ") + QLatin1String(c.defaults));
    start();
    messages.answers << Button::Yes;
    window->btnEmailRequest->trigger();
    EXPECT_FALSE(messages.texts().contains(QStringLiteral("Email for this request has been sent.")));
    // The refused connection has no fixed text to compare, so only the error icon is required and
    // the texts are printed on failure.
    if (c.last)
        EXPECT_EQ(messages.texts().last(), QLatin1String(c.last));
    else
        EXPECT_EQ(messages.shown.last().icon, omui::Icon::Error) << messages.texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    MailCommands, EmailRequestFailureTest,
    ::testing::Values(EmailFailureRow{"notifications switched off", "EmailRequests='None'",
                                      "Request emails are switched off in the settings.  No email was sent."},
                      EmailFailureRow{"server refuses the connection",
                                      "EmailRequests='Both', EmailRequestsTo='boss@example.com', "
                                      "EmailServer='127.0.0.1', EmailPort='1'",
                                      nullptr}),
    RowName());

TEST_F(MailCommandsTest, RecipientListFollowsTheModeAndTheRequestsUnit)
{
    // Each address line here is indented by three blanks and ends with a line break, but the
    // unit's list ends without one; the extra break that joins them in "Both" therefore makes an
    // empty line.
    const QString all =
        QStringLiteral("Email List for all New Requests:\r\n   boss@example.com\r\n   clerk@example.com\r\n");
    const QString unit = QStringLiteral("Email List for selected Unit / Equipment:\r\n   fitter@example.com");
    const struct {
        const char *mode;
        bool withUnit;
        QString expected;
    } cases[] = {
        {"Both", true, all + QStringLiteral("\r\n") + unit},
        {"Both", false, all},
        {"Requests Only", true, all},
        {"Units Only", true, unit},
        {"Units Only", false, QString()},
        {"None", true, QString()},
    };
    addRequest();
    // Blanks around the addresses and the empty line between them must vanish: this value yields
    // just the two address lines of the first list.
    exec("update Defaults set EmailRequestsTo='  boss@example.com\r\n\r\n  clerk@example.com  \r\n'");
    exec("update Units set EmailList='fitter@example.com\r\n   ' where Name='Boiler 1'");
    start();
    ASSERT_FALSE(requests().isEmpty());
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.withUnit ? " with unit" : " without unit"));
        exec(QStringLiteral("update Defaults set EmailRequests='%1'").arg(QLatin1String(c.mode)));
        // The table was updated behind sqlDefaults; closing it makes the next use read the new
        // mode.
        DataModule1->sqlDefaults->close();
        exec(QStringLiteral("update Requests set UnitNumber=%1")
                 .arg(c.withUnit ? QStringLiteral("(select RecordNumber from Units where Name='Boiler 1')")
                                 : QStringLiteral("0")));
        // The unit was changed by SQL, so the current record must be read again before the list is
        // built from it.
        requests().refresh();
        EXPECT_EQ(window->EmailRecipientListText(), c.expected);
    }

    // The last case left the mode at "None" with the unit still set, so the list is empty here and
    // switching to "Both" below yields both parts.
    messages.shown.clear();
    window->btnViewRecipients->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"There are no emails setup for all requests or for the selected unit."});
    exec("update Defaults set EmailRequests='Both'");
    DataModule1->sqlDefaults->close();
    window->btnViewRecipients->trigger();
    EXPECT_EQ(messages.texts().last(), all + QStringLiteral("\r\n") + unit);
}

TEST_F(MailCommandsTest, EmailTestOpensFilledAndItsHelpButtonOpensTheHelpTopic)
{
    // The sender holds only blanks, so the test window falls back to the login as its From
    // address.
    exec("update Defaults set EmailServer='mail.example.com', EmailLogin='sender@example.com', EmailFrom='  '");
    start();
    window->btnEmailTest->trigger();
    ASSERT_TRUE(frmSMTPTest);
    EXPECT_TRUE(frmSMTPTest->isVisible());
    EXPECT_FALSE(frmSMTPTest->isModal());
    EXPECT_EQ(frmSMTPTest->eSMTPServer->text(), "mail.example.com");
    EXPECT_EQ(frmSMTPTest->eMailFrom->text(), "sender@example.com");
    frmSMTPTest->btnHelp->click();
    EXPECT_EQ(urls.opened, QList<QUrl>{QUrl(TfrmOpen::HelpAddress(QStringLiteral("EmailTest")))});
    frmSMTPTest->close();
}

}  // namespace
}  // namespace omtest

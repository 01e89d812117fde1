// The mail test window: its checks, a real send and the filling from the
// Defaults row.
#include "tests/support/omRecordingFileDialogs.h"
#include "tests/support/request/omRequestFixture.h"
#include "tests/support/smtp/omSmtpServer.h"

#include "request/mail/RadioGroup.h"
#include "request/mail/SmtpTestWindow.h"

#include "platform/data/omQuery.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>

namespace omtest {
namespace {

class SmtpTestWindowTest : public DataModuleTest {
public:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        window = new TfrmSMTPTest;
    }
    void TearDown() override
    {
        delete window.data();
        DataModuleTest::TearDown();
    }

    void pointAt(const SmtpServer &server)
    {
        window->eSMTPServer->setText(server.host());
        window->spnServerPort->setValue(server.port());
        window->eMailFrom->setText(QStringLiteral("tester@example.com"));
    }

    QPointer<TfrmSMTPTest> window;
};

TEST_F(SmtpTestWindowTest, AddressesAndServerAreCheckedBeforeSending)
{
    struct Case {
        const char *to, *cc, *server, *message;
    };
    const Case cases[] = {
        {"", " ", "", "Please input To or Cc email addresses, please use comma(,) to separate multiple addresses!"},
        {"", "cc@example.com", " ", "Plese input SMTP Server!"},
        {"to@example.com", "", "", "Plese input SMTP Server!"},
    };
    for (const Case &c : cases) {
        messages.shown.clear();
        window->Results->setPlainText(QStringLiteral("old conversation"));
        window->eMailTo->setText(QLatin1String(c.to));
        window->eCarbonCopy->setText(QLatin1String(c.cc));
        window->eSMTPServer->setText(QLatin1String(c.server));
        window->btnSendNewMethodClick();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, QLatin1String(c.message));
        EXPECT_TRUE(window->Results->toPlainText().isEmpty());
    }
}

TEST_F(SmtpTestWindowTest, SendsTheTestMailAndShowsTheConversation)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    pointAt(server);
    window->eCarbonCopy->setText(QStringLiteral("cc@example.com"));
    window->rgPriority->setItemIndex(2);
    window->btnSendNewMethodClick();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('\n').toStdString();
    const QList<ReceivedMail> mails = server.takeMessages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, QStringList({"cc@example.com"}));
    EXPECT_EQ(mails[0].header(QStringLiteral("Subject")), QStringLiteral("Email Test"));
    EXPECT_EQ(mails[0].header(QStringLiteral("X-Priority")), QStringLiteral("1 (Highest)"));
    EXPECT_TRUE(mails[0].html.startsWith(
        QStringLiteral("English - This is a test message from the SMTP Email Test <br>Program.<br>")));
    EXPECT_TRUE(mails[0].attachments.isEmpty()) << "the attachment box's first text names no file";
    EXPECT_TRUE(window->btnSendNewMethod->isEnabled());
    EXPECT_TRUE(window->Results->toPlainText().contains(QStringLiteral("250")));
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(SmtpTestWindowTest, PlainTextWithAttachment)
{
    SmtpServer server;
    ASSERT_TRUE(server.isRunning());
    pointAt(server);
    QFile file(temp.filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("attached");
    file.close();
    window->eMailTo->setText(QStringLiteral("to@example.com"));
    RecordingFileDialogs dialogs;
    window->cxButtonEdit1PropertiesButtonClick();  // cancelled: the box keeps its text
    EXPECT_EQ(window->eAttachment->text(), "eAttachment");
    dialogs.answer = file.fileName();
    window->cxButtonEdit1PropertiesButtonClick();
    EXPECT_EQ(window->eAttachment->text(), file.fileName());
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[1].parent, window.data());
    EXPECT_EQ(dialogs.asked[1].request.kind, omui::FileDialogKind::Open);
    window->rgBodyType->setItemIndex(0);
    window->mMessage->setPlainText(QStringLiteral("one\ntwo"));
    window->btnSendNewMethodClick();
    const QList<ReceivedMail> mails = server.takeMessages(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].text, QStringLiteral("one\r\ntwo\r\n"));
    ASSERT_EQ(mails[0].attachments.size(), 1);
    EXPECT_EQ(mails[0].attachments[0].data, QByteArray("attached"));
}

TEST_F(SmtpTestWindowTest, RefusedSendShowsTheErrorAndStillTheConversation)
{
    SmtpServerOptions options;
    options.refusedRecipients << QStringLiteral("to@example.com");
    SmtpServer server(options);
    ASSERT_TRUE(server.isRunning());
    pointAt(server);
    window->eMailTo->setText(QStringLiteral("to@example.com"));
    window->btnSendNewMethodClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("to@example.com")));
    EXPECT_TRUE(window->Results->toPlainText().contains(QStringLiteral("550")));
    EXPECT_TRUE(window->btnSendNewMethod->isEnabled());
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(SmtpTestWindowTest, AServerThatCannotBeReachedIsReportedInWordsAndTheSettingsAreSaidToBeThisWindows)
{
    const quint16 port = closedLocalPort();
    ASSERT_NE(port, 0);
    window->eSMTPServer->setText(QStringLiteral("127.0.0.1"));
    window->spnServerPort->setValue(port);
    window->eMailTo->setText(QStringLiteral("to@example.com"));
    window->btnSendNewMethodClick();
    ASSERT_EQ(messages.shown.size(), 1);
    const omui::MessageRequest &said = messages.shown[0];
    EXPECT_EQ(said.icon, omui::Icon::Error);
    EXPECT_TRUE(
        said.text.startsWith(QStringLiteral("The test mail could not be sent.\r\n\r\nMail server: 127.0.0.1, port ") +
                             QString::number(port)))
        << said.text.toStdString();
    EXPECT_TRUE(said.text.contains(QStringLiteral("not stored")) &&
                said.text.contains(QStringLiteral("Administration / Defaults")))
        << said.text.toStdString();
    EXPECT_TRUE(window->btnSendNewMethod->isEnabled());
}

TEST_F(SmtpTestWindowTest, FilledFromTheDefaultsRowWithTheStoredPasswordKeptHidden)
{
    exec(QStringLiteral(
        "update Defaults set EmailServer='mail.example.com', EmailPort='587', EmailLogin='desk@example.com', "
        "EmailLoginPassword='Stored-pw', EmailFrom=' ', EmailFormat='Plain Text', EmailPriority=4, "
        "EmailProtocol=3, EmailAuthType=-1"));
    window->close();
    TfrmSMTPTest *shown = ShowSMTPTest(nullptr, *dm->sqlDefaults);
    window = shown;
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isModal());
    EXPECT_EQ(shown->eSMTPServer->text(), QStringLiteral("mail.example.com"));
    EXPECT_EQ(shown->spnServerPort->value(), 587);
    EXPECT_EQ(shown->eMailFrom->text(), QStringLiteral("desk@example.com"));
    EXPECT_EQ(shown->rgBodyType->itemIndex(), 0);
    EXPECT_EQ(shown->rgPriority->itemIndex(), 0);
    EXPECT_EQ(shown->rgProtocol->itemIndex(), 3);
    EXPECT_EQ(shown->rgAuthType->itemIndex(), 0);
    EXPECT_EQ(shown->eSenderPassword->echoMode(), QLineEdit::Password);

    shown->ShowPasswordDialogAction->trigger();
    EXPECT_TRUE(messages.shown.isEmpty());
    shown->eSenderPassword->end(false);
    shown->eSenderPassword->insert(QStringLiteral("x"));  // still the stored password underneath
    shown->ShowPasswordDialogAction->trigger();
    EXPECT_EQ(shown->eSenderPassword->echoMode(), QLineEdit::Password);

    shown->eSenderPassword->clear();
    shown->eSenderPassword->insert(QStringLiteral("mine"));
    messages.answers = {omui::Button::No};
    shown->ShowPasswordDialogAction->trigger();
    EXPECT_EQ(shown->eSenderPassword->echoMode(), QLineEdit::Password);
    messages.answers = {omui::Button::Yes};
    shown->ShowPasswordDialogAction->trigger();
    EXPECT_EQ(shown->eSenderPassword->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(shown->eSenderPassword->toolTip(), QStringLiteral("Hide Password"));
    shown->ShowPasswordDialogAction->trigger();
    EXPECT_EQ(shown->eSenderPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(messages.texts(), QStringList({"Do you want to show the password?", "Do you want to show the password?",
                                             "Do you want to hide the password?"}));

    EXPECT_EQ(ShowSMTPTest(nullptr, *dm->sqlDefaults), shown) << "one window while it is open";
    shown->btnClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frmSMTPTest.isNull());
}

TEST_F(SmtpTestWindowTest, ShowPasswordComesAliveOnceTheStoredPasswordIsTypedOver)
{
    exec(QStringLiteral("update Defaults set EmailLoginPassword='Stored-pw'"));
    dm->sqlDefaults->open();
    const struct {
        const char *name;
        std::function<void(QLineEdit &)> edit;
        bool alive;
    } cases[] = {
        {"all selected, then typed over",
         [](QLineEdit &box) {
             box.selectAll();
             QTest::keyClicks(&box, "mine");
         },
         true},
        {"all selected with the keyboard, then typed over",
         [](QLineEdit &box) {
             QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(&box, "m");
         },
         true},
        {"emptied, then typed",
         [](QLineEdit &box) {
             box.selectAll();
             QTest::keyClick(&box, Qt::Key_Backspace);
             QTest::keyClicks(&box, "m");
         },
         true},
        {"typed after it",
         [](QLineEdit &box) {
             box.end(false);
             QTest::keyClicks(&box, "x");
         },
         false},
        {"its last character removed",
         [](QLineEdit &box) {
             box.end(false);
             QTest::keyClick(&box, Qt::Key_Backspace);
         },
         false},
        {"part of it typed over",
         [](QLineEdit &box) {
             box.setSelection(0, 3);
             QTest::keyClicks(&box, "abc");
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window->FillFromDefaults(*dm->sqlDefaults);
        ASSERT_EQ(window->eSenderPassword->text(), QStringLiteral("Stored-pw"));
        c.edit(*window->eSenderPassword);
        messages.shown.clear();
        messages.answers = {omui::Button::Yes};
        window->ShowPasswordDialogAction->trigger();
        EXPECT_EQ(window->eSenderPassword->echoMode() == QLineEdit::Normal, c.alive);
        EXPECT_EQ(messages.shown.size(), c.alive ? 1 : 0);
    }
}

}  // namespace
}  // namespace omtest

// TKRNSendEmail sending real mail to a local SMTP server.
#include "tests/support/smtp/omSmtpServer.h"

#include "common/SendMail/SendEmail.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using omtest::ReceivedMail;
using omtest::SmtpServer;

namespace {

// Sends mail through TKRNSendEmail to a local SMTP server object, then checks what the server
// received or, when a send must fail, the error text and that nothing arrived. Two fixtures each
// share one server among their tests: the first refuses the address below, the second demands a
// login. A test makes a fresh sender, changes what it is about, sends, and takes the messages off
// the server. Since the server outlives the test, a message left on it could be counted by a later
// one.
const QString refusedAddress = QStringLiteral("nobody@example.org");

class SendEmailTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The server gets its options through the constructor, so they must be filled in first.
        omtest::SmtpServerOptions options;
        options.refusedRecipients << refusedAddress;
        server = new SmtpServer(options);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // server's host and port without checking again.
        ASSERT_TRUE(server->isRunning()) << server->errorString().toStdString();
        server->takeMessages(0, 0);  // nothing left over from an earlier test
    }

    // A sender set up as the request client sets one up.
    static std::unique_ptr<TKRNSendEmail> makeSender()
    {
        auto mail = std::make_unique<TKRNSendEmail>();
        mail->SetServerAddr(server->host());
        mail->SetServerPort(server->port());
        mail->SetFromAddr(QStringLiteral("requests@example.com"));
        mail->SetSubject(QStringLiteral("New request"));
        mail->SetBodyText(QStringLiteral("Body"));
        // With no user name set, this mode gets mail through to this fixture's server. Once a
        // login is wanted, the same mode fails if the server lacks STARTTLS, as the login tests
        // below show.
        mail->SetConnectType(ConnectTryTLS);
        return mail;
    }

    // Sends and hands back the single message that arrived. The mail needs at least one recipient
    // and must be one the server accepts. After a failure the result may be an empty ReceivedMail,
    // so the caller's own checks fail too.
    static ReceivedMail sendOne(TKRNSendEmail &mail)
    {
        EXPECT_TRUE(mail.SendTheMail()) << mail.GetLastErrDescription().toStdString();
        const auto received = server->takeMessages(1);
        // ASSERT_EQ cannot be used here because it returns without a value, so the count is
        // checked by hand before received[0] is touched.
        if (received.size() != 1) {
            ADD_FAILURE() << "expected one message, got " << received.size();
            return {};
        }
        EXPECT_TRUE(received[0].parseError.isEmpty()) << received[0].parseError.toStdString();
        return received[0];
    }

    static inline SmtpServer *server = nullptr;
};

// BodyType() gives the same answer before both mails, yet the first arrives as HTML and the second
// as text. What differs is that SetBodyType was called in between, so the initial value must not
// be treated like one that was set.
TEST_F(SendEmailTest, FreshSenderReportsPlainTextButSendsHtmlUntilTold)
{
    auto mail = makeSender();
    EXPECT_EQ(mail->BodyType(), EmailBodyTypeNormal);
    mail->AddRecipients(QStringLiteral("tech@example.com"), RecipientNormal);
    mail->SetBodyText(QStringLiteral("Line one<br>Line two<br>"));
    ReceivedMail m = sendOne(*mail);
    EXPECT_EQ(m.html.trimmed(), QStringLiteral("Line one<br>Line two<br>"));
    EXPECT_TRUE(m.text.isEmpty());

    mail->SetBodyType(EmailBodyTypeHTML);
    EXPECT_EQ(mail->BodyType(), EmailBodyTypeHTML);
    mail->SetBodyType(EmailBodyTypeNormal);
    mail->SetBodyText(QStringLiteral("Plain\r\nSecond line\r\n"));
    // The same sender is used again without adding recipients, so they have to survive a
    // successful send.
    m = sendOne(*mail);
    EXPECT_TRUE(m.html.isEmpty());
    EXPECT_EQ(m.text.replace("\r\n", "\n"), QStringLiteral("Plain\nSecond line\n"));
}

TEST_F(SendEmailTest, Utf8SubjectAndBodyArriveIntactWithStandardHeaders)
{
    auto mail = makeSender();
    mail->SetBodyType(EmailBodyTypeNormal);
    // The repeated word adds 90 characters, or 120 bytes in UTF-8, which is more than one encoded
    // word of a mail header may hold (75 characters). The subject must be split and joined again
    // without damaging a character or losing the space at its end.
    const QString subject = QStringLiteral("Solicitud de mantenimiento – 這是一條測試消息 – ") +
                            QString(QStringLiteral("Größe ")).repeated(15);
    const QString body = QStringLiteral(
        "English - This is a test message from the SMTP Email Test \r\nProgram.\r\n"
        "Chinese - 這是一條測試消息\r\nGerman - Dies ist eine Testnachricht.\r\n"
        "A line that is longer than seventy-six characters so that it has to be wrapped on the way.\r\n");
    mail->SetSubject(subject);
    mail->SetBodyText(body);
    mail->AddRecipient(QStringLiteral("Técnico Pérez"), QStringLiteral("tech@example.com"), RecipientNormal);
    ReceivedMail m = sendOne(*mail);
    EXPECT_EQ(m.header("Subject"), subject);
    // replace() changes the string in place, so the constant body is copied first. Both sides are
    // brought to bare line feeds before comparing.
    EXPECT_EQ(m.text.replace("\r\n", "\n"), QString(body).replace("\r\n", "\n"));
    EXPECT_EQ(m.header("To"), QStringLiteral("Técnico Pérez <tech@example.com>"));
    EXPECT_EQ(m.header("From"), QStringLiteral("requests@example.com"));
    EXPECT_EQ(m.mailFrom, QStringLiteral("requests@example.com"));
    EXPECT_TRUE(m.hasHeader("Date"));
    // The part after the @ matches the domain of the From address set in makeSender.
    EXPECT_TRUE(m.header("Message-ID").endsWith("@example.com>"));
    // Mail allows 998 characters in a line before CR LF. Splitting at the line feed leaves the CR
    // on the line, which makes 999.
    for (const QByteArray &line : m.raw.split('\n'))
        EXPECT_LE(line.size(), 999) << "line too long for mail";
}

TEST_F(SendEmailTest, AVeryLongSubjectIsFoldedAndArrivesWhole)
{
    auto mail = makeSender();
    // 20 characters repeated 80 times give 1600, well over the 998 allowed in one line. The text
    // is plain ASCII, so folding is needed for its length alone.
    const QString subject = QString(QStringLiteral("Pump 7 leaks again. ")).repeated(80);
    mail->SetSubject(subject);
    mail->AddRecipients(QStringLiteral("tech@example.com"), RecipientNormal);
    const ReceivedMail m = sendOne(*mail);
    EXPECT_EQ(m.header("Subject"), subject);
    for (const QByteArray &line : m.raw.split('\n'))
        EXPECT_LE(line.size(), 999) << "line too long for mail";
}

TEST_F(SendEmailTest, RecipientsOfEachKindReachTheServerAndBlindCopiesStayHidden)
{
    auto mail = makeSender();
    EXPECT_TRUE(
        mail->AddRecipient(QStringLiteral("Main Office"), QStringLiteral("office@example.com"), RecipientNormal));
    // Both comma and semicolon separate addresses, but the comma inside the quoted name does not:
    // the list yields three recipients, not four.
    EXPECT_TRUE(mail->AddRecipients(QStringLiteral("a@example.com, \"Doe, Jane\" <jane@example.com>;b@example.com"),
                                    RecipientCC));
    EXPECT_TRUE(mail->AddRecipients(QStringLiteral("hidden@example.com"), RecipientBCC));
    const ReceivedMail m = sendOne(*mail);
    // These are the envelope recipients, so the blind copy is listed here even though the message
    // itself must not mention it.
    EXPECT_EQ(m.recipients, (QStringList{"office@example.com", "a@example.com", "jane@example.com", "b@example.com",
                                         "hidden@example.com"}));
    EXPECT_EQ(m.header("To"), QStringLiteral("Main Office <office@example.com>"));
    EXPECT_EQ(m.header("Cc"), QStringLiteral("a@example.com, \"Doe, Jane\" <jane@example.com>, b@example.com"));
    EXPECT_FALSE(m.hasHeader("Bcc"));
    // Searches the whole raw message, so the address may not turn up under another header either.
    EXPECT_FALSE(m.raw.contains("hidden@example.com"));
}

TEST_F(SendEmailTest, WithoutToTheHeadersStillReadWell)
{
    struct Case {
        TMailRecipientMethodEnum method;
        QString to, cc;
    };
    // With only a Cc the To header is left out altogether. With only a Bcc it holds an empty
    // group, which shows no address.
    const Case cases[] = {{RecipientCC, "", "copy@example.com"}, {RecipientBCC, "undisclosed-recipients:;", ""}};
    for (const Case &c : cases) {
        auto mail = makeSender();
        mail->AddRecipients(QStringLiteral("copy@example.com"), c.method);
        const ReceivedMail m = sendOne(*mail);
        EXPECT_EQ(m.recipients, QStringList{"copy@example.com"});
        // header() gives an empty string for a missing header too, so its presence is checked
        // separately.
        EXPECT_EQ(m.hasHeader("To"), !c.to.isEmpty());
        EXPECT_EQ(m.header("To"), c.to);
        EXPECT_EQ(m.header("Cc"), c.cc);
    }
}

TEST_F(SendEmailTest, FromSetsTheReplyAddressAndALaterReplyToOverridesIt)
{
    struct Case {
        QString from, replyTo, expectedFrom, expectedReplyTo;
    };
    const Case cases[] = {
        {"Help Desk <desk@example.com>", "", "Help Desk <desk@example.com>", "Help Desk <desk@example.com>"},
        {"desk@example.com", "answers@example.com", "desk@example.com", "answers@example.com"},
    };
    for (const Case &c : cases) {
        auto mail = makeSender();
        mail->AddRecipients(QStringLiteral("tech@example.com"), RecipientNormal);
        // Replaces the address makeSender set and also becomes the reply address. The second case
        // therefore calls SetReplyTo afterwards; the opposite order is not covered here.
        mail->SetFrom(c.from);
        if (!c.replyTo.isEmpty())
            mail->SetReplyTo(c.replyTo);
        const ReceivedMail m = sendOne(*mail);
        EXPECT_EQ(m.header("From"), c.expectedFrom);
        EXPECT_EQ(m.header("Reply-To"), c.expectedReplyTo);
    }
}

// The envelope address is where the servers report failed delivery, while From is what the reader
// sees. Without SetSender the From address serves as both, as the UTF-8 test checks.
TEST_F(SendEmailTest, SenderIsTheEnvelopeAddress)
{
    auto mail = makeSender();
    mail->SetSender(QStringLiteral("bounces@example.com"));
    mail->AddRecipients(QStringLiteral("tech@example.com"), RecipientNormal);
    const ReceivedMail m = sendOne(*mail);
    EXPECT_EQ(m.mailFrom, QStringLiteral("bounces@example.com"));
    EXPECT_EQ(m.header("From"), QStringLiteral("requests@example.com"));
}

TEST_F(SendEmailTest, PriorityBecomesThePriorityHeaders)
{
    struct Case {
        int priority;  // 0: left at the sender's default
        QString xPriority, importance;
    };
    const Case cases[] = {{0, "3 (Normal)", ""}, {1, "1 (Highest)", "high"}, {4, "4 (Low)", "low"}};
    for (const Case &c : cases) {
        auto mail = makeSender();
        mail->AddRecipients(QStringLiteral("tech@example.com"), RecipientNormal);
        // For 0 the setter is not called, which tests the default: X-Priority is "3 (Normal)" and
        // Importance stays empty.
        if (c.priority)
            mail->SetPriority(std::uint8_t(c.priority));
        const ReceivedMail m = sendOne(*mail);
        EXPECT_EQ(m.header("X-Priority"), c.xPriority) << c.priority;
        EXPECT_EQ(m.header("Importance"), c.importance) << c.priority;
    }
}

TEST_F(SendEmailTest, AttachmentsArriveByteForByteWithTheirNames)
{
    QTemporaryDir dir;
    const QString textFile = dir.filePath("notes.txt");
    // The umlaut needs encoding and the quotes need escaping in the header that carries the file
    // name.
    const QString binaryFile = dir.filePath(QStringLiteral("Übersicht \"2026\".pdf"));
    QByteArray binary;
    // 7 shares no factor with 256, so any 256 steps in a row give every byte value once, including
    // NUL, CR and LF. For example, i = 37 gives 259, which is stored as 3.
    for (int i = 0; i < 5000; ++i)
        binary.append(char(i * 7));
    QFile t(textFile), b(binaryFile);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
    // Mixed line endings show that even a text attachment is not normalised on the way.
    t.write("line\r\nline\n");
    b.write(binary);
    // Closing writes the buffered bytes to disk, so the sender finds complete files.
    t.close();
    b.close();

    auto mail = makeSender();
    mail->AddRecipients(QStringLiteral("tech@example.com"), RecipientNormal);
    EXPECT_TRUE(mail->AddAttachment(textFile));
    EXPECT_TRUE(mail->AddAttachment(binaryFile));
    const ReceivedMail m = sendOne(*mail);
    // Fatal, because the lines below index both attachments.
    ASSERT_EQ(m.attachments.size(), 2);
    EXPECT_EQ(m.attachments[0].fileName, QStringLiteral("notes.txt"));
    EXPECT_EQ(m.attachments[0].contentType, QStringLiteral("text/plain"));
    EXPECT_EQ(m.attachments[0].data, QByteArray("line\r\nline\n"));
    EXPECT_EQ(m.attachments[1].fileName, QStringLiteral("Übersicht \"2026\".pdf"));
    EXPECT_EQ(m.attachments[1].contentType, QStringLiteral("application/pdf"));
    EXPECT_EQ(m.attachments[1].data, binary);
    EXPECT_EQ(m.html.trimmed(), QStringLiteral("Body"));
}

TEST_F(SendEmailTest, ARefusedRecipientFailsTheSendWithTheServersReason)
{
    QTemporaryDir dir;
    auto mail = makeSender();
    mail->SetLogFileName(dir.filePath("conversation"));
    // One good and one refused recipient: the send fails as a whole, and the good address gets
    // nothing either.
    mail->AddRecipients(QStringLiteral("tech@example.com, ") + refusedAddress, RecipientNormal);
    EXPECT_FALSE(mail->SendTheMail());
    EXPECT_TRUE(mail->GetLastErrDescription().contains("550")) << mail->GetLastErrDescription().toStdString();
    EXPECT_TRUE(mail->GetLastErrDescription().contains(refusedAddress));
    EXPECT_TRUE(server->takeMessages(1, 300).isEmpty());
    QFile log(dir.filePath("conversation"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("550"));
}

TEST_F(SendEmailTest, AnUnreachableServerFailsWithAReason)
{
    const quint16 closedPort = omtest::closedLocalPort();
    // 0 would mean that no closed port was found to test with.
    ASSERT_NE(closedPort, 0);

    auto mail = makeSender();
    mail->SetServerPort(closedPort);
    mail->AddRecipients(QStringLiteral("tech@example.com"), RecipientNormal);
    EXPECT_FALSE(mail->SendTheMail());
    const QString error = mail->GetLastErrDescription();
    // Leaving out the first letter accepts both "Connect" and "connect".
    EXPECT_TRUE(error.contains("onnect")) << error.toStdString();
}

TEST_F(SendEmailTest, BadInputIsRefusedBeforeAnythingIsSent)
{
    QTemporaryDir dir;
    // Each case spoils one thing in an otherwise valid sender. The setters' results are ignored,
    // because the error has to surface in SendTheMail.
    struct Case {
        const char *what;
        std::function<void(TKRNSendEmail &)> setUp;
        QString expectedError;
    };
    const QString to = QStringLiteral("tech@example.com");
    // A line break inside a header value would start a new header, here an extra Bcc. The first
    // four cases expect the mail to be refused, not the break to be dropped quietly.
    const Case cases[] = {
        {"line break in subject", [](TKRNSendEmail &m) { m.SetSubject("Hello\r\nBcc: victim@example.net"); },
         "line break"},
        {"line break in a listed address",
         [](TKRNSendEmail &m) { m.AddRecipients("a@example.com\nBcc: victim@example.net", RecipientCC); },
         "line break"},
        {"line break in a recipient name",
         [](TKRNSendEmail &m) { m.AddRecipient("Boss\r\nBcc: x@example.net", "boss@example.com", RecipientNormal); },
         "line break"},
        {"line break in From", [](TKRNSendEmail &m) { m.SetFrom("me@example.com\r\nBcc: x@example.net"); },
         "line break"},
        {"malformed address",
         [](TKRNSendEmail &m) { m.AddRecipients("ok@example.com, not an address", RecipientNormal); },
         "\"not an address\" is not a valid e-mail address"},
        {"missing attachment", [&](TKRNSendEmail &m) { m.AddAttachment(dir.filePath("gone.pdf")); },
         "gone.pdf\" cannot be read"},
        {"no server", [](TKRNSendEmail &m) { m.SetServerAddr(" "); }, "No mail server"},
        {"no sender", [](TKRNSendEmail &m) { m.SetFromAddr(""); }, "No sender address"},
        {"Exchange Web Services", [](TKRNSendEmail &m) { m.SetProtocol(ProtocolEWS); },
         "Exchange Web Services (EWS) is not supported here"},
        {"WebDAV", [](TKRNSendEmail &m) { m.SetProtocol(ProtocolWebDAV); }, "WebDAV is not supported here"},
        {"MSN login",
         [](TKRNSendEmail &m) {
             m.SetUserName("user");
             m.SetAuthType(4);
         },
         "MSN authentication kind is not supported here"},
        {"unknown character set", [](TKRNSendEmail &m) { m.SetCharset("no-such-charset"); },
         "character set \"no-such-charset\" is not known"},
    };
    for (const Case &c : cases) {
        auto mail = makeSender();
        // A valid recipient is added first, so no case can fail merely for having none. The
        // malformed list also shows that one bad entry stops the mail despite good ones.
        mail->AddRecipients(to, RecipientNormal);
        c.setUp(*mail);
        EXPECT_FALSE(mail->SendTheMail()) << c.what;
        EXPECT_TRUE(mail->GetLastErrDescription().contains(c.expectedError))
            << c.what << ": " << mail->GetLastErrDescription().toStdString();
    }
    // Nothing is taken from the server during the loop, so this one check covers all the cases.
    EXPECT_TRUE(server->takeMessages(1, 300).isEmpty());
}

TEST_F(SendEmailTest, AMailWithoutRecipientsIsRefused)
{
    auto mail = makeSender();
    // A blank list adds nobody and says so by returning false; the send then fails for lack of a
    // recipient.
    EXPECT_FALSE(mail->AddRecipients(QStringLiteral("  "), RecipientNormal));
    EXPECT_FALSE(mail->SendTheMail());
    EXPECT_TRUE(mail->GetLastErrDescription().contains("No recipient"));
}

// A server that asks for a login and offers no TLS.
class SendEmailLoginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        omtest::SmtpServerOptions options;
        options.user = user;
        options.password = password;
        server = new SmtpServer(options);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    // Unlike the first fixture, this one does not empty the server, so each test here takes what
    // it sent or checks that nothing arrived.
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->errorString().toStdString(); }

    // Leaves the connect type and the login kind at their defaults; tests that depend on them set
    // them afterwards.
    std::unique_ptr<TKRNSendEmail> makeSender(const QString &logFile)
    {
        auto mail = std::make_unique<TKRNSendEmail>();
        mail->SetServerAddr(server->host());
        mail->SetServerPort(server->port());
        mail->SetFromAddr(QStringLiteral("requests@example.com"));
        mail->AddRecipients(QStringLiteral("tech@example.com"), RecipientNormal);
        mail->SetUserName(user);
        mail->SetPassword(password);
        mail->SetLogFileName(logFile);
        return mail;
    }

    // A file that cannot be opened reads as empty: a check that text is present then fails, while
    // a check that it is absent passes.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Looks for the password as typed, in base64, and inside the base64 string that AUTH PLAIN
    // sends. Base64 works on groups of three bytes, so the second form shows up in the third only
    // when the bytes before the password are a multiple of three. Here they are 1 + 10 + 1 = 12,
    // but another user name could shift them, hence the separate check.
    static void expectNoSecret(const QByteArray &log)
    {
        EXPECT_FALSE(log.contains(password.toUtf8()));
        EXPECT_FALSE(log.contains(password.toUtf8().toBase64()));
        // Built by count, because a "\0" literal would be taken as an empty string.
        const QByteArray zero(1, '\0');
        EXPECT_FALSE(log.contains((zero + user.toUtf8() + zero + password.toUtf8()).toBase64()));
    }

    static inline const QString user = QStringLiteral("maint.user");
    static inline const QString password = QStringLiteral("Pa55-w0rd!Secret");
    static inline SmtpServer *server = nullptr;
};

TEST_F(SendEmailLoginTest, EachLoginKindSendsAndTheLogNeverShowsThePassword)
{
    struct Case {
        std::int8_t authType;
        QString mechanism;
    };
    // -1 ends up with the same mechanism as 2 on this server.
    const Case cases[] = {{-1, "CRAM-MD5"}, {0, "LOGIN"}, {2, "CRAM-MD5"}, {3, "PLAIN"}, {5, "XOAUTH2"}};
    QTemporaryDir dir;
    for (const Case &c : cases) {
        // One log per case, so the checks below cannot be met by an earlier case's conversation.
        const QString logFile = dir.filePath(QString::number(c.authType));
        auto mail = makeSender(logFile);
        mail->SetAuthType(c.authType);
        mail->SetConnectType(ConnectNormal);  // this server has no TLS
        // The cast makes the kind print as a number; std::int8_t would print as a character.
        EXPECT_TRUE(mail->SendTheMail()) << int(c.authType) << mail->GetLastErrDescription().toStdString();
        const auto received = server->takeMessages(1);
        ASSERT_EQ(received.size(), 1);
        EXPECT_EQ(received[0].authMechanism, c.mechanism);
        EXPECT_EQ(received[0].authLogin, user);
        const QByteArray log = readAll(logFile);
        EXPECT_TRUE(log.contains("AUTH " + c.mechanism.toUtf8())) << log.constData();
        // 235 is the SMTP reply for a successful login.
        EXPECT_TRUE(log.contains("235")) << log.constData();
        expectNoSecret(log);
    }
}

TEST_F(SendEmailLoginTest, ALoginIsNotSentUnencryptedUnlessThePlainModeIsChosen)
{
    QTemporaryDir dir;
    // Even ConnectTryTLS must not fall back to an open connection when there is a password to
    // send; all three modes stop with the same error.
    for (TMailConnectEnum mode : {ConnectTryTLS, ConnectSSLAuto, ConnectSTARTTLS}) {
        const QString logFile = dir.filePath("log");
        auto mail = makeSender(logFile);
        mail->SetConnectType(mode);
        EXPECT_FALSE(mail->SendTheMail()) << int(mode);
        EXPECT_TRUE(mail->GetLastErrDescription().contains("does not offer STARTTLS"))
            << mail->GetLastErrDescription().toStdString();
        expectNoSecret(readAll(logFile));
    }
    EXPECT_TRUE(server->takeMessages(1, 300).isEmpty());
}

TEST_F(SendEmailLoginTest, AWrongPasswordIsReportedAndNotLogged)
{
    QTemporaryDir dir;
    const QString logFile = dir.filePath("log");
    auto mail = makeSender(logFile);
    // The plain mode is needed to reach the login at all, since the other modes stop earlier for
    // want of STARTTLS.
    mail->SetConnectType(ConnectNormal);
    mail->SetAuthType(3);
    mail->SetPassword(QStringLiteral("wrong-Secret-9"));
    EXPECT_FALSE(mail->SendTheMail());
    EXPECT_TRUE(mail->GetLastErrDescription().contains("refused the login"))
        << mail->GetLastErrDescription().toStdString();
    EXPECT_TRUE(mail->GetLastErrDescription().contains("535"));
    // expectNoSecret knows only the fixture's password, so the wrong one is searched for directly.
    EXPECT_FALSE(readAll(logFile).contains("wrong-Secret-9"));
    EXPECT_TRUE(server->takeMessages(1, 300).isEmpty());
}

}  // namespace

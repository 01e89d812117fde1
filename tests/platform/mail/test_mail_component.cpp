// The mail component over TLS: STARTTLS, direct TLS, certificate checks and
// the Gmail kind (XOAUTH2), against a local server with a throw-away certificate.
#include "tests/support/smtp/omSmtpServer.h"

#include "platform/mail/omMail.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using omtest::SmtpServer;

namespace {

class MailTlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        QString error;
        if (!omtest::makeTestCertificate(dir->path(), &certificate, &key, &error)) {
            skipReason = error;
            return;
        }
        omtest::SmtpServerOptions options;
        options.certificateFile = certificate;
        options.keyFile = key;
        options.implicitTls = true;
        directTls = new SmtpServer(options);
        options.implicitTls = false;
        options.user = user;
        options.password = token;
        startTls = new SmtpServer(options);
    }
    static void TearDownTestSuite()
    {
        delete startTls;
        delete directTls;
        delete dir;
        startTls = directTls = nullptr;
        dir = nullptr;
    }
    void SetUp() override
    {
        if (!skipReason.isEmpty())
            GTEST_SKIP() << "no test certificate: " << skipReason.toStdString();
        ASSERT_TRUE(startTls->isRunning()) << startTls->errorString().toStdString();
        ASSERT_TRUE(directTls->isRunning()) << directTls->errorString().toStdString();
    }

    static ommail::Mail mailTo(const SmtpServer &server)
    {
        ommail::Mail mail;
        mail.ServerAddr = server.host();
        mail.ServerPort = server.port();
        mail.FromAddr = QStringLiteral("requests@example.com");
        mail.Subject = QStringLiteral("Secured");
        mail.BodyText = QStringLiteral("Body");
        mail.CaFile = certificate;
        EXPECT_EQ(mail.AddRecipientEx(QStringLiteral("tech@example.com"), 0), 1);
        return mail;
    }

    static inline QTemporaryDir *dir = nullptr;
    static inline QString certificate, key, skipReason;
    static inline const QString user = QStringLiteral("maint.user");
    static inline const QString token = QStringLiteral("ya29.test-access-token");
    static inline SmtpServer *startTls = nullptr;
    static inline SmtpServer *directTls = nullptr;
};

TEST_F(MailTlsTest, LoginTravelsInsideStartTls)
{
    for (int connectType : {1 /* by port */, 2 /* required */, 4 /* when offered */}) {
        ommail::Mail mail = mailTo(*startTls);
        mail.ConnectType = connectType;
        mail.UserName = user;
        mail.Password = token;
        mail.AuthType = 3;
        EXPECT_EQ(mail.SendMail(), 0) << connectType << mail.GetLastErrDescription().toStdString();
        const auto received = startTls->takeMessages(1);
        ASSERT_EQ(received.size(), 1);
        EXPECT_TRUE(received[0].tls);
        EXPECT_EQ(received[0].authMechanism, QStringLiteral("PLAIN"));
    }
}

TEST_F(MailTlsTest, DirectTlsDelivers)
{
    ommail::Mail mail = mailTo(*directTls);
    mail.ConnectType = 3;
    EXPECT_EQ(mail.SendMail(), 0) << mail.GetLastErrDescription().toStdString();
    const auto received = directTls->takeMessages(1);
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].tls);
}

TEST_F(MailTlsTest, AnUntrustedCertificateStopsTheSend)
{
    for (SmtpServer *server : {startTls, directTls}) {
        ommail::Mail mail = mailTo(*server);
        mail.CaFile.clear();
        mail.ConnectType = server == directTls ? 3 : 2;
        mail.SSL_ignorecerterror = 1;  // certificates are checked all the same
        EXPECT_NE(mail.SendMail(), 0);
        EXPECT_TRUE(mail.GetLastErrDescription().contains("certificate", Qt::CaseInsensitive))
            << mail.GetLastErrDescription().toStdString();
        EXPECT_TRUE(server->takeMessages(1, 300).isEmpty());
    }
}

TEST_F(MailTlsTest, GmailLogsInWithTheAccessTokenOverTls)
{
    QTemporaryDir logDir;
    ommail::Mail mail = mailTo(*startTls);
    mail.Protocol = 3;
    mail.UserName = user;
    mail.Password = token;
    mail.ConnectType = 0;  // Gmail always uses TLS
    mail.LogFileName = logDir.filePath("log");
    EXPECT_EQ(mail.SendMail(), 0) << mail.GetLastErrDescription().toStdString();
    const auto received = startTls->takeMessages(1);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].authMechanism, QStringLiteral("XOAUTH2"));
    EXPECT_EQ(received[0].authLogin, user);
    EXPECT_TRUE(received[0].tls);
    QFile log(mail.LogFileName);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("STARTTLS"));
    EXPECT_FALSE(text.contains(token.toUtf8()));
    EXPECT_FALSE(text.contains(token.toUtf8().toBase64().left(16)));
}

}  // namespace

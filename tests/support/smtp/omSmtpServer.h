#pragma once
// An SMTP server on 127.0.0.1 for the tests: /usr/bin/python3 runs
// omSmtpServer.py (aiosmtpd) on a free port and reports every message it
// accepts. The server stops when the object is destroyed.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace omtest {

struct SmtpServerOptions {
    QStringList refusedRecipients;  // answered with 550 at RCPT
    QString user;                   // non-empty: AUTH is required (offered without TLS too)
    QString password;               // the password, or the bearer token for XOAUTH2
    QString certificateFile;        // PEM; offers STARTTLS (or implicit TLS below)
    QString keyFile;
    bool implicitTls = false;  // TLS from the first byte, as on port 465
};

struct ReceivedAttachment {
    QString fileName;
    QString contentType;
    QByteArray data;
};

struct ReceivedMail {
    QString mailFrom;        // envelope sender
    QStringList recipients;  // envelope recipients the server accepted
    QString authMechanism;   // empty without AUTH
    QString authLogin;
    bool tls = false;
    QByteArray raw;                          // the data as sent
    QList<QPair<QString, QString>> headers;  // decoded, in message order
    QString text;                            // first text/plain part
    QString html;                            // first text/html part
    QList<ReceivedAttachment> attachments;
    QString parseError;  // set when the message could not be read

    // Decoded value of the first header of that name (case-insensitive); empty when absent.
    QString header(const QString &name) const;
    bool hasHeader(const QString &name) const;
};

class SmtpServer {
public:
    explicit SmtpServer(const SmtpServerOptions &options = {});
    ~SmtpServer();
    SmtpServer(const SmtpServer &) = delete;
    SmtpServer &operator=(const SmtpServer &) = delete;

    bool isRunning() const { return m_port != 0; }
    QString errorString() const { return m_error; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }

    // Waits up to timeoutMs until at least `count` messages arrived since the
    // last call, then hands them over (possibly fewer after a timeout).
    QList<ReceivedMail> takeMessages(int count = 1, int timeoutMs = 5000);

private:
    void readLines();

    QProcess m_process;
    QByteArray m_buffer;
    QList<ReceivedMail> m_messages;
    quint16 m_port = 0;
    QString m_error;
};

// A port on 127.0.0.1 where nothing listens: a mail sent there finds no server.
quint16 closedLocalPort();

// Writes a self-signed certificate for 127.0.0.1 and localhost into `folder`
// with the openssl tool. False (with the reason) when that tool is missing.
bool makeTestCertificate(const QString &folder, QString *certificateFile, QString *keyFile, QString *error);

}  // namespace omtest

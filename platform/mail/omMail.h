#pragma once
// The mail component: one message, composed from properties, recipients and
// attachments, sent over SMTP (libcurl) in one blocking call. Methods answer
// in numbers as mail components do: 0 is success unless said otherwise.
#include <QList>
#include <QString>
#include <QStringList>

namespace ommail {

struct SmtpJob;

// Numbers the properties take (the callers' own enumerations share them):
//   BodyFormat   0 plain text, 1 HTML
//   Protocol     0 SMTP, 1 Exchange Web Services, 2 WebDAV, 3 Gmail (SMTP with XOAUTH2)
//   ConnectType  0 plain, 1 TLS by port (465 direct, else STARTTLS when offered),
//                2 STARTTLS required, 3 direct TLS, 4 STARTTLS when offered
//   AuthType     -1 the best the server offers, 0 LOGIN, 1 NTLM, 2 CRAM-MD5, 3 PLAIN,
//                4 MSN (never sent: the send fails saying so), 5 XOAUTH2
//   recipient kind 0 To, 1 Cc, 2 Bcc
// Whatever the connection mode, a login is never sent without TLS unless the
// mode is the plain one.
class Mail {
public:
    int BodyFormat = 1;  // starts as HTML
    QString BodyText;
    QString Charset = QStringLiteral("utf-8");
    QString From;  // header sender: "Name <addr>" or an address; empty: FromAddr
    QString FromAddr;
    QString LogFileName;  // when set, the conversation is written there (credentials masked)
    QString ServerAddr;
    int ServerPort = 0;  // 0: the usual port of the connection mode
    QString Subject;
    QString ReplyTo;
    int Priority = 3;  // 1 high … 3 normal … 5 lowest
    QString UserName;
    QString Password;  // for XOAUTH2: the access token
    int AuthType = -1;
    // Kept for callers that set them, but they change nothing: certificates
    // are always checked, the system resolver is used and the log always
    // holds the whole conversation.
    int SSL_ignorecerterror = 0;
    int SSL_starttls = 0;
    int LogLevel = 0;
    QString DnsServerIP;
    int Protocol = 0;
    QString Sender;      // envelope sender; empty: FromAddr
    int IPv6Policy = 0;  // 0 either, 1 IPv4 only, 2 IPv6 only
    int ConnectType = 4;
    QString CaFile;  // an extra certificate authority (PEM) to trust

    // 0 when accepted; -1 when name or address is malformed (the send then fails too).
    int AddRecipient(const QString &name, const QString &address, int kind);
    // Number of addresses added from a comma or semicolon separated list;
    // -1 when one of them is malformed (none is added, the send then fails).
    int AddRecipientEx(const QString &addresses, int kind);
    // 0 when the file can be read; -1 otherwise (the send then fails).
    int AddAttachment(const QString &path);
    // Blocks until the server took the message (0) or the send failed (-1).
    int SendMail();
    QString GetLastErrDescription() const { return m_lastError; }

private:
    struct Recipient {
        QString name;
        QString address;
        int kind;
    };
    void reject(const QString &error);
    bool composeConnection(SmtpJob &job, QString *error) const;
    bool composeHeaders(SmtpJob &job, QString *error) const;
    bool composeContent(SmtpJob &job, QString *error) const;

    QList<Recipient> m_recipients;
    QStringList m_attachments;
    QString m_rejected;  // first refused recipient or attachment
    QString m_lastError;
};

}  // namespace ommail

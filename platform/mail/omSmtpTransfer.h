#pragma once
// One SMTP delivery over libcurl: connect, secure, log in, hand over the
// envelope and the MIME message built from the parts below.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ommail {

class ConversationLog;

enum class TlsUse { None, Try, Required, Direct };

struct SmtpJob {
    QString host;
    int port = 25;
    TlsUse tls = TlsUse::Try;
    QString caFile;     // extra trust anchor; empty: the system's
    int ipResolve = 0;  // 0 either, 1 IPv4 only, 2 IPv6 only
    QString heloName;
    QString userName;  // empty: no login
    QString password;
    QString bearerToken;           // XOAUTH2 in place of the password
    QString loginOptions;          // "AUTH=PLAIN" …; empty: the best the server offers
    QByteArray mailFrom;           // envelope sender, bare address
    QList<QByteArray> recipients;  // envelope recipients, bare addresses
    QList<QByteArray> headers;     // top-level header lines without line ends
    QByteArray body;               // already in the message's character set
    QByteArray bodyContentType;
    struct Attachment {
        QString path;
        QByteArray contentType;
        QByteArray disposition;
    };
    QList<Attachment> attachments;
};

// Sends the job; false with a readable reason. The log receives the whole
// conversation, credentials masked.
bool sendSmtp(const SmtpJob &job, ConversationLog &log, QString *error);

}  // namespace ommail

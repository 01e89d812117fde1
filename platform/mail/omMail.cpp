/*
 * Turns the properties, recipients and attachments of one mail into an SmtpJob and hands it to
 * sendSmtp. The Add methods check their input at once; a refusal is remembered and makes the later
 * send fail. SendMail runs composeConnection, composeHeaders and composeContent in that order,
 * stops at the first error, then sends and writes the conversation log when a file is named.
 * Recipients, attachments and a remembered refusal outlive the send, so a second SendMail on the
 * same object starts with them again.
 */
#include "platform/mail/omMail.h"

#include "platform/mail/omMailAddress.h"
#include "platform/mail/omMailEncoding.h"
#include "platform/mail/omMailLog.h"
#include "platform/mail/omSmtpTransfer.h"
#include "platform/sys/omClock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QStringEncoder>
#include <QSysInfo>
#include <QUuid>

Q_LOGGING_CATEGORY(lcMail, "om.mail")

namespace ommail {

namespace {

enum { ProtocolSmtp = 0, ProtocolEws = 1, ProtocolWebDav = 2, ProtocolGmail = 3 };
enum { ConnectNormal = 0, ConnectSslAuto = 1, ConnectStartTls = 2, ConnectDirectSsl = 3, ConnectTryTls = 4 };
enum { AuthAuto = -1, AuthLogin = 0, AuthNtlm = 1, AuthCramMd5 = 2, AuthPlain = 3, AuthMsn = 4, AuthXoauth2 = 5 };
enum { KindTo = 0, KindCc = 1, KindBcc = 2 };

QByteArray priorityValue(int priority)
{
    // Anything outside 1 to 5 counts as 3, which keeps the index within the table: 0 gives "3
    // (Normal)".
    static const char *const names[] = {"1 (Highest)", "2 (High)", "3 (Normal)", "4 (Low)", "5 (Lowest)"};
    return names[(priority >= 1 && priority <= 5 ? priority : 3) - 1];
}

QString crlfLines(QString text)
{
    // Pairs are reduced first, or the step for lone carriage returns would make two breaks of one:
    // "a\r\nb\rc" becomes "a\nb\nc", then "a\r\nb\r\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// Leaves the options empty for the automatic kind, so no mechanism is forced; the other supported
// kinds name one.
bool loginOptions(int authType, QString *options, QString *error)
{
    switch (authType) {
    case AuthAuto: options->clear(); return true;
    case AuthLogin: *options = QStringLiteral("AUTH=LOGIN"); return true;
    case AuthNtlm: *options = QStringLiteral("AUTH=NTLM"); return true;
    case AuthCramMd5: *options = QStringLiteral("AUTH=CRAM-MD5"); return true;
    case AuthPlain: *options = QStringLiteral("AUTH=PLAIN"); return true;
    case AuthXoauth2: *options = QStringLiteral("AUTH=XOAUTH2"); return true;
    case AuthMsn:
        *error = QStringLiteral("The MSN authentication kind is not supported here; choose another kind.");
        return false;
    default: *error = QStringLiteral("Unknown authentication kind %1.").arg(authType); return false;
    }
}

// The connection mode as TLS use; a login never travels unencrypted unless
// the plain mode was chosen.
TlsUse tlsUse(int connectType, int port, bool login, QString *error)
{
    TlsUse use;
    switch (connectType) {
    case ConnectNormal: return TlsUse::None;
    case ConnectSslAuto: use = port == 465 ? TlsUse::Direct : TlsUse::Try; break;
    case ConnectStartTls: use = TlsUse::Required; break;
    case ConnectDirectSsl: use = TlsUse::Direct; break;
    case ConnectTryTls: use = TlsUse::Try; break;
    default: *error = QStringLiteral("Unknown connection mode %1.").arg(connectType); return TlsUse::None;
    }
    // STARTTLS when offered becomes required once there is a login: mode 1 on port 587 gives Try
    // without a user name and Required with one, while on port 465 it is Direct.
    return use == TlsUse::Try && login ? TlsUse::Required : use;
}

bool parseOne(const QString &text, const QString &role, Address *out, QString *error)
{
    if (parseAddress(text, out, error))
        return true;
    *error = role + QStringLiteral(": ") + *error;
    return false;
}

}  // namespace

void Mail::reject(const QString &error)
{
    // The last error follows the latest refusal, while m_rejected keeps the first, which is the
    // one SendMail reports.
    m_lastError = error;
    if (m_rejected.isEmpty())
        m_rejected = error;
}

int Mail::AddRecipient(const QString &name, const QString &address, int kind)
{
    Address parsed;
    QString error;
    if (kind < KindTo || kind > KindBcc) {
        reject(QStringLiteral("Unknown recipient kind %1.").arg(kind));
        return -1;
    }
    // parseAddress checks only the address text; the name comes separately and would otherwise
    // carry a line break into a header.
    if (hasLineBreak(name)) {
        reject(QStringLiteral("The recipient name \"%1\" contains a line break.").arg(name.simplified()));
        return -1;
    }
    if (!parseAddress(address, &parsed, &error)) {
        reject(error);
        return -1;
    }
    // A given name wins over one inside the address text: a blank name with "Sales <user@host>"
    // yields "Sales".
    m_recipients.append({name.trimmed().isEmpty() ? parsed.name : name.trimmed(), parsed.address, kind});
    return 0;
}

int Mail::AddRecipientEx(const QString &addresses, int kind)
{
    if (kind < KindTo || kind > KindBcc) {
        reject(QStringLiteral("Unknown recipient kind %1.").arg(kind));
        return -1;
    }
    // Collected apart so that one malformed entry adds none: "a@x; b@y" returns 2, "a@x; b"
    // returns -1, and a list without entries returns 0.
    QList<Recipient> found;
    for (const QString &item : splitAddressList(addresses)) {
        Address parsed;
        QString error;
        if (!parseAddress(item, &parsed, &error)) {
            reject(error);
            return -1;
        }
        found.append({parsed.name, parsed.address, kind});
    }
    m_recipients += found;
    return int(found.size());
}

int Mail::AddAttachment(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        reject(QStringLiteral("The attachment \"%1\" cannot be read.").arg(path));
        return -1;
    }
    // The absolute path still finds the file if the working directory changes before the send.
    m_attachments << info.absoluteFilePath();
    return 0;
}

bool Mail::composeConnection(SmtpJob &job, QString *error) const
{
    if (Protocol == ProtocolEws || Protocol == ProtocolWebDav) {
        *error = QStringLiteral("Sending through %1 is not supported here; use SMTP.")
                     .arg(Protocol == ProtocolEws ? QStringLiteral("Exchange Web Services (EWS)")
                                                  : QStringLiteral("WebDAV"));
        return false;
    }
    if (Protocol != ProtocolSmtp && Protocol != ProtocolGmail) {
        *error = QStringLiteral("Unknown mail protocol %1.").arg(Protocol);
        return false;
    }
    const bool gmail = Protocol == ProtocolGmail;
    job.host = ServerAddr.trimmed();
    if (job.host.isEmpty() && gmail)
        job.host = QStringLiteral("smtp.gmail.com");
    if (job.host.isEmpty()) {
        *error = QStringLiteral("No mail server is set.");
        return false;
    }
    job.userName = UserName.trimmed();
    const bool login = !job.userName.isEmpty();
    // Gmail overrides both AuthType and ConnectType: a token login over required STARTTLS, with
    // port 587 unless one is set.
    const int authType = gmail ? AuthXoauth2 : AuthType;
    // Without a user name AuthType is not validated, so an unsupported kind does not fail the mail
    // then.
    if (login && !loginOptions(authType, &job.loginOptions, error))
        return false;
    (authType == AuthXoauth2 ? job.bearerToken : job.password) = Password;
    // tlsUse reports failure only through the text, as its None result is also a valid answer; a
    // leftover text would look like a failure.
    error->clear();
    job.tls = gmail ? TlsUse::Required : tlsUse(ConnectType, ServerPort, login, error);
    if (!error->isEmpty())
        return false;
    // With ServerPort 0, direct TLS gives 465 and the other SMTP modes give 25, mode 1 included,
    // because tlsUse saw port 0 and not 465.
    job.port = ServerPort > 0 ? ServerPort : gmail ? 587 : job.tls == TlsUse::Direct ? 465 : 25;
    job.caFile = CaFile;
    job.ipResolve = IPv6Policy;
    job.heloName = QSysInfo::machineHostName();
    return true;
}

bool Mail::composeHeaders(SmtpJob &job, QString *error) const
{
    if (hasLineBreak(Subject)) {
        *error = QStringLiteral("The subject contains a line break; the mail was not sent.");
        return false;
    }
    // The header's From (From, else FromAddr), the envelope's sender (Sender,
    // else the same address) and the reply addresses.
    Address from, fromAddr;
    if (!From.trimmed().isEmpty() && !parseOne(From, QStringLiteral("From"), &from, error))
        return false;
    // FromAddr is parsed even when From is set, so a malformed one fails the mail either way.
    if (!FromAddr.trimmed().isEmpty() && !parseOne(FromAddr, QStringLiteral("FromAddr"), &fromAddr, error))
        return false;
    if (from.address.isEmpty())
        from = fromAddr;
    if (from.address.isEmpty()) {
        *error = QStringLiteral("No sender address is set.");
        return false;
    }
    // Sender changes just the envelope; the From header and the Message-ID domain keep using from.
    Address envelope = from;
    if (!Sender.trimmed().isEmpty() && !parseOne(Sender, QStringLiteral("Sender"), &envelope, error))
        return false;
    job.mailFrom = envelope.address.toUtf8();
    QList<QByteArray> replyTo;
    for (const QString &item : splitAddressList(ReplyTo)) {
        Address a;
        if (!parseOne(item, QStringLiteral("Reply-To"), &a, error))
            return false;
        replyTo << formatAddress(a);
    }

    QList<QByteArray> to, cc;
    for (const Recipient &r : m_recipients) {
        // Every recipient goes into the envelope, but a Bcc address is left out of the headers,
        // where the others could read it.
        job.recipients << r.address.toUtf8();
        if (r.kind != KindBcc)
            (r.kind == KindTo ? to : cc) << formatAddress({r.name, r.address});
    }
    if (job.recipients.isEmpty()) {
        *error = QStringLiteral("No recipient was given; add at least one To, Cc or Bcc address.");
        return false;
    }

    job.headers << "Date: " + omsys::now().toString(Qt::RFC2822Date).toUtf8() << "From: " + formatAddress(from);
    if (!replyTo.isEmpty())
        job.headers << "Reply-To: " + replyTo.join(", ");
    if (!to.isEmpty())
        job.headers << "To: " + to.join(", ");
    if (!cc.isEmpty())
        job.headers << "Cc: " + cc.join(", ");
    // With Bcc recipients alone, an empty group stands in the To header and gives none of them
    // away.
    if (to.isEmpty() && cc.isEmpty())
        job.headers << "To: undisclosed-recipients:;";
    job.headers << "Subject: " + encodeUnstructured(Subject)
                << "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + '@' +
                       from.address.section(QLatin1Char('@'), 1).toUtf8() + '>'
                << "X-Priority: " + priorityValue(Priority);
    // 1 and 2 give high, 4 and 5 low; 3 and out-of-range values add no header, matching
    // priorityValue's fallback.
    if (Priority != 3 && Priority >= 1 && Priority <= 5)
        job.headers << QByteArray("Importance: ") + (Priority < 3 ? "high" : "low");
    return true;
}

bool Mail::composeContent(SmtpJob &job, QString *error) const
{
    QStringEncoder encoder(Charset.toUtf8().constData());
    if (!encoder.isValid()) {
        *error = QStringLiteral("The character set \"%1\" is not known.").arg(Charset);
        return false;
    }
    job.body = encoder.encode(crlfLines(BodyText));
    // Known only after the encoding above has run: a character outside Charset fails the mail
    // instead of being sent as a substitute.
    if (encoder.hasError()) {
        *error = QStringLiteral("The message holds characters the character set \"%1\" cannot show.").arg(Charset);
        return false;
    }
    job.bodyContentType =
        (BodyFormat == 1 ? "text/html; charset=" : "text/plain; charset=") + QByteArray(encoder.name()).toLower();
    const QMimeDatabase mimeTypes;
    for (const QString &path : m_attachments)
        job.attachments.append(
            {path, mimeTypes.mimeTypeForFile(path).name().toUtf8(), attachmentDisposition(QFileInfo(path).fileName())});
    return true;
}

int Mail::SendMail()
{
    m_lastError.clear();
    SmtpJob job;
    QString error = m_rejected;  // a refused recipient or attachment fails the whole mail
    const bool composed =
        error.isEmpty() && composeConnection(job, &error) && composeHeaders(job, &error) && composeContent(job, &error);
    if (!composed) {
        m_lastError = error;
        return -1;
    }
    ConversationLog log;
    const bool sent = sendSmtp(job, log, &error);
    // The log is written for failed sends too, and a log that cannot be written only warns: the
    // result stays that of the send.
    if (!LogFileName.isEmpty()) {
        QString saveError;
        if (!log.save(LogFileName, &saveError))
            qCWarning(lcMail) << "The mail log could not be written:" << saveError;
    }
    if (!sent) {
        m_lastError = error;
        return -1;
    }
    return 0;
}

}  // namespace ommail

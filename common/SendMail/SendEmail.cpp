/*
 * Wraps an ommail::Mail component: setters write each value to a field of the wrapper and to the
 * component, and the remaining calls go straight to the component, whose numeric results become
 * bool. Sending uses the component's values alone; the fields only serve the getters. The caller
 * sets the properties, adds recipients and attachments, calls SendTheMail and, if that gives
 * false, reads GetLastErrDescription.
 */
#include "common/SendMail/SendEmail.h"

#include "platform/mail/omMail.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcSendEmail, "om.sendmail")

namespace {

// A setter keeps the value in its field and hands it to the component.
template <typename Field, typename Property>
void store(Field &field, Property &property, const Field &value)
{
    field = value;
    // The cast bridges the difference between the field's type and the component's, so a narrow
    // integer or an enum can be stored in a property of another type.
    property = static_cast<Property>(value);
}

}  // namespace

TKRNSendEmail::TKRNSendEmail()
{
    try {
        oSmtp = std::make_unique<ommail::Mail>();
        // These defaults go to the component only. Until SetCharset is called, for instance, the
        // mail uses utf-8 while Charset() returns an empty string.
        oSmtp->Charset = QStringLiteral("utf-8");
        oSmtp->BodyFormat = EmailBodyTypeHTML;
        oSmtp->AuthType = -1;
        oSmtp->Priority = 3;
        oSmtp->Protocol = ProtocolSMTP;
        oSmtp->ConnectType = ConnectTryTLS;
    } catch (const std::exception &e) {
        qCWarning(lcSendEmail) << "TKRNSendEmail.Create:" << e.what();
        // Logged and passed on, so no TKRNSendEmail exists without its component.
        throw;
    }
}

// Defined here, where ommail::Mail is a complete type, as the unique_ptr needs it to delete the
// component.
TKRNSendEmail::~TKRNSendEmail() = default;

bool TKRNSendEmail::AddRecipient(const QString &RecipientName, const QString &RecipientAddress,
                                 TMailRecipientMethodEnum RecipientMethod)
{
    // The component reports success as 0, which becomes true here; AddAttachment and SendTheMail
    // convert in the same way.
    return oSmtp->AddRecipient(RecipientName, RecipientAddress, RecipientMethod) == 0;
}

bool TKRNSendEmail::AddRecipients(const QString &RecipientAddresses, TMailRecipientMethodEnum RecipientMethod)
{
    // Unlike AddRecipient, success here is a result above 0, so a result of 0 means failure.
    return oSmtp->AddRecipientEx(RecipientAddresses, RecipientMethod) > 0;
}

bool TKRNSendEmail::AddAttachment(const QString &AttachmentFile)
{
    return oSmtp->AddAttachment(AttachmentFile) == 0;
}

bool TKRNSendEmail::SendTheMail()
{
    return oSmtp->SendMail() == 0;
}

QString TKRNSendEmail::GetLastErrDescription() const
{
    return oSmtp->GetLastErrDescription();
}

// Sign-extended: the byte for -1 gives -1.
void TKRNSendEmail::SetAuthType(std::int8_t value)
{
    store(FAuthType, oSmtp->AuthType, value);
}
void TKRNSendEmail::SetPriority(std::uint8_t value)
{
    store(FPriority, oSmtp->Priority, value);
}

void TKRNSendEmail::SetBodyType(TMailBodyTypeEnum value)
{
    store(FBodyType, oSmtp->BodyFormat, value);
}
void TKRNSendEmail::SetBodyText(const QString &value)
{
    store(FBodyText, oSmtp->BodyText, value);
}
void TKRNSendEmail::SetCharset(const QString &value)
{
    store(FCharset, oSmtp->Charset, value);
}
void TKRNSendEmail::SetFrom(const QString &value)
{
    store(FFrom, oSmtp->From, value);
    // Overwrites a reply-to address set earlier, so SetReplyTo has to come after SetFrom. FReplyTo
    // is left alone, and ReplyTo() does not show this value.
    oSmtp->ReplyTo = value;  // until a ReplyTo of its own is set
}
void TKRNSendEmail::SetFromAddr(const QString &value)
{
    store(FFromAddr, oSmtp->FromAddr, value);
}
void TKRNSendEmail::SetLogFileName(const QString &value)
{
    store(FLogFileName, oSmtp->LogFileName, value);
}
void TKRNSendEmail::SetServerAddr(const QString &value)
{
    store(FServerAddr, oSmtp->ServerAddr, value);
}
void TKRNSendEmail::SetServerPort(int value)
{
    store(FServerPort, oSmtp->ServerPort, value);
}
void TKRNSendEmail::SetSubject(const QString &value)
{
    store(FSubject, oSmtp->Subject, value);
}
void TKRNSendEmail::SetReplyTo(const QString &value)
{
    store(FReplyTo, oSmtp->ReplyTo, value);
}
void TKRNSendEmail::SetUserName(const QString &value)
{
    store(FUserName, oSmtp->UserName, value);
}
void TKRNSendEmail::SetPassword(const QString &value)
{
    store(FPassword, oSmtp->Password, value);
}
void TKRNSendEmail::SetSSL_ignorecerterror(int value)
{
    store(FSSL_ignorecerterror, oSmtp->SSL_ignorecerterror, value);
}
void TKRNSendEmail::SetSSL_starttls(int value)
{
    store(FSSL_starttls, oSmtp->SSL_starttls, value);
}
void TKRNSendEmail::SetLogLevel(int value)
{
    store(FLogLevel, oSmtp->LogLevel, value);
}
void TKRNSendEmail::SetDnsServerIP(const QString &value)
{
    store(FDnsServerIP, oSmtp->DnsServerIP, value);
}
void TKRNSendEmail::SetProtocol(TMailProtocolEnum value)
{
    store(FProtocol, oSmtp->Protocol, value);
}
void TKRNSendEmail::SetSender(const QString &value)
{
    store(FSender, oSmtp->Sender, value);
}
void TKRNSendEmail::SetIPv6Policy(int value)
{
    store(FIPv6Policy, oSmtp->IPv6Policy, value);
}
void TKRNSendEmail::SetConnectType(TMailConnectEnum value)
{
    store(FConnectType, oSmtp->ConnectType, value);
}

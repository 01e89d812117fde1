/*
 * Declares a wrapper that owns one mail component and keeps its own copy of the properties set on
 * it. Getters answer from those copies without asking the component, so before the first call of a
 * setter a getter may differ from what the mail will use. Failures of adding and sending come back
 * as false, with the reason in GetLastErrDescription.
 */
#pragma once
// TKRNSendEmail: one mail, set up through typed properties, sent once.
// The fields mirror what was last passed to a setter; the component keeps
// its own defaults until a setter overrides them.
#include "common/SendMail/SendEmailConstants.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace ommail {
// A forward declaration is enough for the pointer below and spares users of this class the
// component's header.
class Mail;
}

class TKRNSendEmail {
public:
    // Throws if the component cannot be created or set up.
    TKRNSendEmail();
    ~TKRNSendEmail();
    // The component has a single owner. Deleting the copies also leaves the class without moves,
    // so it is passed by reference or pointer.
    TKRNSendEmail(const TKRNSendEmail &) = delete;
    TKRNSendEmail &operator=(const TKRNSendEmail &) = delete;

    bool AddRecipient(const QString &RecipientName, const QString &RecipientAddress,
                      TMailRecipientMethodEnum RecipientMethod);
    // The text may hold several addresses separated by commas.
    bool AddRecipients(const QString &RecipientAddresses, TMailRecipientMethodEnum RecipientMethod);
    bool AddAttachment(const QString &AttachmentFile);
    // Blocks until the server took the mail (true) or the send failed.
    bool SendTheMail();
    // Comes from the component at the time of the call; it is not stored here.
    QString GetLastErrDescription() const;
    bool ValidGivenInfo() const { return true; }

    // The authentication type and the priority can be set but have no getter.
    void SetAuthType(std::int8_t value);
    void SetPriority(std::uint8_t value);

    // Gives EmailBodyTypeNormal until SetBodyType is called, although the constructor sets the
    // component to EmailBodyTypeHTML.
    TMailBodyTypeEnum BodyType() const { return FBodyType; }
    void SetBodyType(TMailBodyTypeEnum value);
    QString BodyText() const { return FBodyText; }
    void SetBodyText(const QString &value);
    QString Charset() const { return FCharset; }
    void SetCharset(const QString &value);
    QString From() const { return FFrom; }
    void SetFrom(const QString &value);  // also the reply-to address
    QString FromAddr() const { return FFromAddr; }
    void SetFromAddr(const QString &value);
    QString LogFileName() const { return FLogFileName; }
    void SetLogFileName(const QString &value);
    QString ServerAddr() const { return FServerAddr; }
    void SetServerAddr(const QString &value);
    int ServerPort() const { return FServerPort; }
    void SetServerPort(int value);
    QString Subject() const { return FSubject; }
    void SetSubject(const QString &value);
    QString ReplyTo() const { return FReplyTo; }
    void SetReplyTo(const QString &value);
    QString UserName() const { return FUserName; }
    void SetUserName(const QString &value);
    QString Password() const { return FPassword; }
    void SetPassword(const QString &value);
    int SSL_ignorecerterror() const { return FSSL_ignorecerterror; }
    void SetSSL_ignorecerterror(int value);
    int SSL_starttls() const { return FSSL_starttls; }
    void SetSSL_starttls(int value);
    int LogLevel() const { return FLogLevel; }
    void SetLogLevel(int value);
    QString DnsServerIP() const { return FDnsServerIP; }
    void SetDnsServerIP(const QString &value);
    TMailProtocolEnum Protocol() const { return FProtocol; }
    void SetProtocol(TMailProtocolEnum value);
    QString Sender() const { return FSender; }
    void SetSender(const QString &value);
    int IPv6Policy() const { return FIPv6Policy; }
    void SetIPv6Policy(int value);
    TMailConnectEnum ConnectType() const { return FConnectType; }
    void SetConnectType(TMailConnectEnum value);

private:
    // Set in the constructor and not replaced afterwards, so the methods use it without a null
    // check.
    std::unique_ptr<ommail::Mail> oSmtp;
    std::int8_t FAuthType = 0;
    TMailBodyTypeEnum FBodyType = EmailBodyTypeNormal;
    QString FBodyText, FCharset, FFrom, FFromAddr, FLogFileName, FServerAddr;
    int FServerPort = 0;
    QString FSubject, FReplyTo;
    std::uint8_t FPriority = 0;
    QString FUserName, FPassword;
    int FSSL_ignorecerterror = 0, FSSL_starttls = 0, FLogLevel = 0;
    QString FDnsServerIP;
    TMailProtocolEnum FProtocol = ProtocolSMTP;
    QString FSender;
    int FIPv6Policy = 0;
    // Differs from the component's starting value, ConnectTryTLS. Code that needs ConnectNormal
    // has to call SetConnectType, even though ConnectType() already returns it.
    TMailConnectEnum FConnectType = ConnectNormal;
};

#pragma once
// The mail sender's enumerations. Each member's number is the value the
// mail component takes for the matching property.

enum TMailConnectEnum {
    ConnectNormal = 0,
    ConnectSSLAuto = 1,
    ConnectSTARTTLS = 2,
    ConnectDirectSSL = 3,
    ConnectTryTLS = 4
};

enum TMailBodyTypeEnum { EmailBodyTypeNormal = 0, EmailBodyTypeHTML = 1 };

enum TMailProtocolEnum { ProtocolSMTP = 0, ProtocolEWS = 1, ProtocolWebDAV = 2, ProtocolGmail = 3 };

enum TMailRecipientMethodEnum { RecipientNormal = 0, RecipientCC = 1, RecipientBCC = 2 };

// The priority a mail carries for the EmailPriority setting of the Defaults
// row (0 low, 1 normal, 2 high): 4, 3 or 1; 0 for any other value, which
// keeps the sender's own default.
constexpr unsigned char MailPriorityOfSetting(int stored)
{
    return stored == 0 ? 4 : stored == 1 ? 3 : stored == 2 ? 1 : 0;
}

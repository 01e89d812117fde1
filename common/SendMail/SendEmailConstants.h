#pragma once
// The mail sender's enumerations. Each member's number is the value the
// mail component takes for the matching property.

enum TMailConnectEnum { ConnectNormal = 0, ConnectSSLAuto = 1, ConnectSTARTTLS = 2,
                        ConnectDirectSSL = 3, ConnectTryTLS = 4 };

enum TMailBodyTypeEnum { EmailBodyTypeNormal = 0, EmailBodyTypeHTML = 1 };

enum TMailProtocolEnum { ProtocolSMTP = 0, ProtocolEWS = 1, ProtocolWebDAV = 2, ProtocolGmail = 3 };

enum TMailRecipientMethodEnum { RecipientNormal = 0, RecipientCC = 1, RecipientBCC = 2 };

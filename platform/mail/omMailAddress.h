#pragma once
// Mail addresses as users type them: "Name <user@host>", "<user@host>" or
// "user@host", alone or in lists separated by commas or semicolons.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ommail {

struct Address {
    QString name;     // display name, may be empty
    QString address;  // user@host
};

// True when the text holds a carriage return or a line feed: such a value
// would start a new header line and is never put into a header.
bool hasLineBreak(const QString &text);

// Reads one address; false with a readable reason when it is malformed.
bool parseAddress(const QString &text, Address *out, QString *error);

// Splits a list at commas and semicolons outside quotes and angle brackets;
// empty items are dropped.
QStringList splitAddressList(const QString &text);

// The address as a header value: "Name" <user@host>, with the name encoded
// when it is not plain ASCII.
QByteArray formatAddress(const Address &address);

}  // namespace ommail

#pragma once
// Header text as mail allows it: plain ASCII stays readable, anything else
// becomes UTF-8 encoded words, folded so no line grows too long.
#include <QByteArray>
#include <QString>

namespace ommail {

// Free text such as the subject.
QByteArray encodeUnstructured(const QString &text);

// A display name in an address header: a quoted string, or encoded words.
QByteArray encodePhrase(const QString &name);

// Content-Disposition value of an attachment, the file name given in the
// form every reader understands (RFC 2231 for names beyond ASCII).
QByteArray attachmentDisposition(const QString &fileName);

}  // namespace ommail

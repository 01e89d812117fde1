#include "platform/mail/omMailEncoding.h"

namespace ommail {

namespace {

bool isPrintableAscii(const QByteArray &bytes)
{
    for (const char c : bytes)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

// Splits UTF-8 into encoded words of at most 45 bytes each (a word stays
// within 75 characters), never cutting a character in two.
QByteArray encodedWords(const QByteArray &utf8)
{
    constexpr int maxChunk = 45;
    QByteArray out;
    int start = 0;
    while (start < utf8.size()) {
        int end = qMin<int>(start + maxChunk, utf8.size());
        while (end < utf8.size() && end > start && (uchar(utf8[end]) & 0xC0) == 0x80)
            --end;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return out;
}

}  // namespace

QByteArray encodeUnstructured(const QString &text)
{
    // Mail lines end at 998 characters; longer text is folded as encoded words.
    const QByteArray utf8 = text.toUtf8();
    if (isPrintableAscii(utf8) && !utf8.contains("=?") && utf8.size() <= 900)
        return utf8;
    return encodedWords(utf8);
}

QByteArray encodePhrase(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    if (!isPrintableAscii(utf8) || utf8.contains("=?"))
        return encodedWords(utf8);
    QByteArray quoted = utf8;
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

QByteArray attachmentDisposition(const QString &fileName)
{
    const QByteArray utf8 = fileName.toUtf8();
    if (isPrintableAscii(utf8)) {
        QByteArray quoted = utf8;
        quoted.replace('\\', "\\\\").replace('"', "\\\"");
        return "attachment; filename=\"" + quoted + '"';
    }
    return "attachment; filename*=UTF-8''" + utf8.toPercentEncoding(QByteArray(), QByteArray(), '%');
}

}  // namespace ommail

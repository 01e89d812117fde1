/*
 * Converts settings values to and from encrypted text, reads an older format and scrambles
 * characters. DecryptValue and EncryptValue share aesMaterial, which takes the IV text, and the
 * key text when the caller's is blank, from GlobalRecord; those fields must be filled before a
 * value is really encrypted or decrypted.
 */
#include "common/omValueCrypt.h"

#include "common/omBuildSettings.h"
#include "common/omConfigError.h"
#include "common/omGlobals.h"

#include "platform/crypto/omAes.h"
#include "platform/crypto/omBlowfish.h"
#include "platform/crypto/omSha1.h"

namespace {

const QString kPrefix = QStringLiteral("ENCRYPTED|");

// Low byte first whatever the machine's own byte order: "A" (0x41) becomes the bytes 41 00.
QByteArray utf16le(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

struct AesMaterial {
    QByteArray key;
    QByteArray iv;
};

// Key from the key text (the global one when blank), IV from the global IV
// text; too short a text is a configuration error, never a weak key.
AesMaterial aesMaterial(const QString &keyText)
{
    QString key = keyText.trimmed().isEmpty() ? GlobalRecord.Key : keyText;
    // Dashes go before the length is measured: a key text in the 36-character GUID form leaves 32
    // characters, of which the first 16 are used.
    key = key.remove(QLatin1Char('-')).toLower();
    if (key.size() < 16)
        throw omConfigError(
            QStringLiteral("The encryption key of the settings is missing or shorter than 16 characters."));
    if (GlobalRecord.IV.size() < 8)
        throw omConfigError(
            QStringLiteral("The initialisation vector of the settings is missing or shorter than 8 characters."));
    // Two bytes per character make 32 bytes of key, as AES-256 needs, and 16 bytes of IV, one AES
    // block.
    return {utf16le(key.left(16)), utf16le(GlobalRecord.IV.left(8))};
}

}  // namespace

QString DecryptValue(const QString &value, const QString &keyText)
{
    // Tested before the key is looked at, so plain values can be read with no key configured.
    if (!value.startsWith(kPrefix))
        return value;
    const AesMaterial m = aesMaterial(keyText);
    QByteArray base64 = value.mid(kPrefix.size()).toLatin1();
    // The strict decoding below would reject a line break as a damaged value.
    base64.replace('\r', QByteArray()).replace('\n', QByteArray());
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw omConfigError(QStringLiteral("An encrypted value of the settings is damaged (not Base64)."));
    try {
        return QString::fromUtf8(omcrypto::aes256CbcDecrypt(m.key, m.iv, *decoded));
    } catch (const omcrypto::CryptoError &) {
        throw omConfigError(QStringLiteral(
            "An encrypted value of the settings cannot be decrypted: the key does not match or the value is damaged."));
    }
}

QString EncryptValue(const QString &text, const QString &keyText)
{
    if (text.isEmpty())
        return text;
    const AesMaterial m = aesMaterial(keyText);
    return kPrefix + QString::fromLatin1(omcrypto::aes256CbcEncrypt(m.key, m.iv, text.toUtf8()).toBase64());
}

QString BlowfishDecryptText(const QString &value)
{
    if (value.trimmed().isEmpty())
        return {};
    const QByteArray key = omcrypto::sha1(utf16le(QStringLiteral(OM_LEGACY_KEY_TEXT)));
    QByteArray cipher = QByteArray::fromBase64(value.toLatin1());
    // Each character takes two bytes, so an odd last byte is dropped: 7 bytes become 6, which give
    // 3 characters.
    cipher.chop(cipher.size() % 2);
    const QByteArray plain = omcrypto::blowfishCfb8Decrypt(key, cipher);
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(plain.constData()), plain.size() / 2);
}

QChar Rot18Char(QChar c)
{
    const char16_t u = c.unicode();
    // '7' gives (7 + 5) % 10 = 2 and '2' gives 7 again; likewise 'N' becomes 'A' and 'A' becomes
    // 'N'.
    if (u >= u'0' && u <= u'9')
        return QChar(u'0' + (u - u'0' + 5) % 10);
    if (u >= u'A' && u <= u'Z')
        return QChar(u'A' + (u - u'A' + 13) % 26);
    if (u >= u'a' && u <= u'z')
        return QChar(u'a' + (u - u'a' + 13) % 26);
    return c;
}

QString Rot18Text(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = Rot18Char(c);
    return out;
}

QString DefaultIVText()
{
    return QStringLiteral(OM_DEFAULT_IV_TEXT);
}

QString LegacyDefaultPassword()
{
    return QStringLiteral(OM_LEGACY_DEFAULT_PASSWORD);
}

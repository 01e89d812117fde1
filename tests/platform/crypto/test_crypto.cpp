// Vectors computed independently with another AES/Blowfish implementation.
#include "platform/crypto/omAes.h"
#include "platform/crypto/omBlowfish.h"
#include "platform/crypto/omSha1.h"

#include <QString>

#include <gtest/gtest.h>

using namespace omcrypto;

namespace {

// Writes the low byte first and no byte order mark: "A" becomes 41 00. Each QChar gives two bytes,
// so a character outside the basic plane takes four.
QByteArray utf16le(const QString &s)
{
    QByteArray out;
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// 16 characters give the 32 bytes of an AES-256 key; the 8 characters below give the 16 bytes of
// one block for the IV.
const QByteArray kAesKey = utf16le("0123456789abcdef");
const QByteArray kAesIv = utf16le("k3y9iv0e");

}  // namespace

TEST(Aes, MatchesKnownCiphertextsBothWays)
{
    struct Case {
        QString plain;
        QByteArray base64;
    };
    // The first two texts, 2 and 14 bytes in UTF-8, are padded to one block of 16. The 48 bytes of
    // the third fill three blocks exactly, so padding adds a whole fourth: 64 bytes.
    const Case cases[] = {
        {"sa", "tu/V7lSsKf0WK1xLZSnbkQ=="},
        {QString::fromUtf8("Pässwörd;{x}"), "oucUbU/C+tHtCW68Gds7pA=="},
        {QString(48, 'x'), "8QH7eC6Z0juQJd/M1zW/ROFC0sO0Xs3GpgQVWlPeK4MZMJJoLJ/p5dyfzDunjye6uO2atk03xggZNlNTr6hNLQ=="},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(aes256CbcEncrypt(kAesKey, kAesIv, c.plain.toUtf8()).toBase64(), c.base64);
        EXPECT_EQ(QString::fromUtf8(aes256CbcDecrypt(kAesKey, kAesIv, QByteArray::fromBase64(c.base64))), c.plain);
    }
}

TEST(Aes, RefusesBadInput)
{
    const QByteArray cipher = aes256CbcEncrypt(kAesKey, kAesIv, "secret");
    QByteArray otherKey = kAesKey;
    // The write detaches otherKey from the data it shares with kAesKey, which stays as it was. A
    // wrong key can yield valid padding by chance, so another key or text here may not throw.
    otherKey[0] = 'X';
    EXPECT_THROW(aes256CbcDecrypt(otherKey, kAesIv, cipher), CryptoError);          // wrong key: bad padding
    EXPECT_THROW(aes256CbcDecrypt(kAesKey, kAesIv, cipher.left(10)), CryptoError);  // not whole blocks
    EXPECT_THROW(aes256CbcEncrypt(kAesKey.left(31), kAesIv, "x"), CryptoError);
    EXPECT_THROW(aes256CbcDecrypt(kAesKey, kAesIv.left(8), cipher), CryptoError);
}

TEST(Sha1, KnownDigest)
{
    EXPECT_EQ(sha1("abc").toHex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Blowfish, Cfb8DecryptsKnownValues)
{
    const QByteArray key = sha1(utf16le("TESTKEY1234567"));
    struct Case {
        QString plain;
        QByteArray base64;
    };
    // CFB8 works byte by byte without padding, so the ciphertext is as long as the text: "otuser"
    // is 12 bytes in UTF-16LE, hence 16 base64 characters.
    const Case cases[] = {
        {QString::fromUtf8("Säm Pass;1"), "1xnSjLSt+rsvFZWK1geCzRpgJVw="},
        {"otuser", "6/rpQS+QSKh9/bpV"},
        {"HOST\\SQL2019", "zF09hy5wU4w6oLfLpmW2SOxdbJsU1sDJ"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(blowfishCfb8Decrypt(key, QByteArray::fromBase64(c.base64)), utf16le(c.plain))
            << c.plain.toStdString();
    EXPECT_TRUE(blowfishCfb8Decrypt(key, {}).isEmpty());
    // Any data length suits CFB8, so the key of 3 bytes is what gets refused; Blowfish keys start
    // at 4.
    EXPECT_THROW(blowfishCfb8Decrypt("abc", "x"), CryptoError);
}

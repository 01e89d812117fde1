/*
 * Decrypts older settings values byte by byte, building the feedback mode from single-block
 * Blowfish encryptions.
 */
#include "platform/crypto/omBlowfish.h"

#include "platform/crypto/omCryptoError.h"

// The low-level Blowfish routines stay in libcrypto without needing the
// legacy provider; they are only marked as deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <cstring>
#include <openssl/blowfish.h>
#include <openssl/crypto.h>

namespace omcrypto {

QByteArray blowfishCfb8Decrypt(const QByteArray &key, const QByteArray &cipher)
{
    if (key.size() < 4 || key.size() > 56)
        throw CryptoError("Blowfish needs a key of 4 to 56 bytes");
    BF_KEY schedule;
    BF_set_key(&schedule, int(key.size()), reinterpret_cast<const unsigned char *>(key.constData()));

    unsigned char reg[8] = {};
    BF_ecb_encrypt(reg, reg, &schedule, BF_ENCRYPT);

    QByteArray plain(cipher.size(), Qt::Uninitialized);
    unsigned char block[8];
    for (qsizetype i = 0; i < cipher.size(); ++i) {
        // CFB runs the cipher in its encrypt direction for decryption too; only the first byte of
        // the result is used.
        BF_ecb_encrypt(reg, block, &schedule, BF_ENCRYPT);
        const auto c = static_cast<unsigned char>(cipher.at(i));
        plain[i] = char(block[0] ^ c);
        // The register moves on by one byte and takes in the cipher byte, so a damaged byte spoils
        // itself and the next eight.
        std::memmove(reg, reg + 1, 7);
        reg[7] = c;
    }
    OPENSSL_cleanse(&schedule, sizeof schedule);
    OPENSSL_cleanse(block, sizeof block);
    return plain;
}

}  // namespace omcrypto

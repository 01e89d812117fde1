#pragma once
// AES-256 in CBC mode with PKCS#7 padding.
#include "platform/crypto/omCryptoError.h"

#include <QByteArray>

namespace omcrypto {

// key: 32 bytes, iv: 16 bytes; throws CryptoError otherwise.
QByteArray aes256CbcEncrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plain);
// Throws CryptoError when the padding does not check out (wrong key or IV,
// damaged data).
QByteArray aes256CbcDecrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &cipher);

}  // namespace omcrypto

#pragma once
// Blowfish in CFB mode with 8-bit feedback, the cipher of the older settings
// values: no padding, one cipher byte per plain byte.
#include <QByteArray>

namespace omcrypto {

// key: 4 to 56 bytes. The initialisation vector is the encryption of one
// zero block under the key. Throws CryptoError on a bad key length.
QByteArray blowfishCfb8Decrypt(const QByteArray &key, const QByteArray &cipher);

}  // namespace omcrypto

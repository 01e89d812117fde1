/*
 * Encrypts and decrypts byte arrays through OpenSSL. Both public functions call run with a
 * different direction flag, so they share its length checks and error handling, and no cipher
 * state outlives a call.
 */
#include "platform/crypto/omAes.h"

#include <memory>
#include <openssl/evp.h>

namespace omcrypto {
namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray run(bool encrypt, const QByteArray &key, const QByteArray &iv, const QByteArray &in)
{
    // OpenSSL gets bare pointers and reads 32 and 16 bytes from them, so a shorter array would be
    // read past its end.
    if (key.size() != 32 || iv.size() != 16)
        throw CryptoError("AES-256-CBC needs a 32-byte key and a 16-byte initialisation vector");
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                                  reinterpret_cast<const unsigned char *>(key.constData()),
                                  reinterpret_cast<const unsigned char *>(iv.constData()), encrypt ? 1 : 0) != 1)
        throw CryptoError("AES-256-CBC could not be set up");
    // Padding adds 1 to 16 bytes, so 16 spare bytes are enough: 20 plain bytes encrypt to 32, and
    // 16 also to 32.
    QByteArray out(in.size() + 16, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                         reinterpret_cast<const unsigned char *>(in.constData()), int(in.size())) != 1)
        throw CryptoError("AES-256-CBC failed");
    total = len;
    // The last block is written behind the bytes already produced. A wrong key can by chance leave
    // valid padding, so success here does not prove the key right.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + total, &len) != 1)
        throw CryptoError("The encrypted value does not decrypt with this key (bad padding)");
    out.resize(total + len);
    return out;
}

}  // namespace

QByteArray aes256CbcEncrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plain)
{
    return run(true, key, iv, plain);
}

QByteArray aes256CbcDecrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &cipher)
{
    return run(false, key, iv, cipher);
}

}  // namespace omcrypto

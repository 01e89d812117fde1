/*
 * Hashes a byte array in one OpenSSL call, into a buffer of the largest digest size that is then
 * cut to the reported length.
 */
#include "platform/crypto/omSha1.h"

#include <openssl/evp.h>

namespace omcrypto {

QByteArray sha1(const QByteArray &data)
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int len = 0;
    EVP_Digest(data.constData(), size_t(data.size()), reinterpret_cast<unsigned char *>(digest.data()), &len,
               EVP_sha1(), nullptr);
    digest.resize(int(len));
    return digest;
}

}  // namespace omcrypto

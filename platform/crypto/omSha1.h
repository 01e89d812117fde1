#pragma once
#include <QByteArray>

namespace omcrypto {

// The 20-byte SHA-1 digest.
QByteArray sha1(const QByteArray &data);

}  // namespace omcrypto

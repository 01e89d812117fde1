#pragma once
#include <stdexcept>

namespace omcrypto {

// A cipher refused its input: wrong key length, damaged data or padding.
class CryptoError : public std::runtime_error {
    using runtime_error::runtime_error;
};

}  // namespace omcrypto

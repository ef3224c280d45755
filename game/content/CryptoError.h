#pragma once
// The error of content encryption and decryption: a ciphertext of a bad length, padding that does
// not check out (a wrong key or a damaged file), a malformed key setting. The message never holds
// the passphrase or the salt.

#include <stdexcept>

namespace Veltrano {

class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Veltrano

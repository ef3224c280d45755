/*
 * Encrypts and decrypts content files with AES-256-CBC through OpenSSL. The passphrase is hashed
 * by PasswordBytes, DeriveKey stretches the hash and salt into a key and IV, and RunCipher does
 * the work in both directions. The file-level functions chain these steps with GlobalKey's
 * settings, while Decrypt and Encrypt accept a key derived earlier. Failures surface as
 * CryptoError.
 */
#include "game/content/CryptoHelper.h"

#include "game/content/CryptoError.h"
#include "game/content/GlobalKey.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

namespace Veltrano {
namespace {

constexpr std::size_t kBlock = 16;

// Lets unique_ptr free the context on every way out of RunCipher, including the throws in Fail.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// OpenSSL keeps its reasons in a per-thread queue; ours are in the message, so the queue is
// emptied to leave nothing behind for the next caller.
[[noreturn]] void Fail(const std::string& message) {
    ERR_clear_error();
    throw CryptoError(message);
}

// Runs the whole input through one cipher context and returns the output cut to its real length.
// OpenSSL's default PKCS#7 padding stays on, so the final call adds the padding or checks and
// removes it.
std::vector<std::uint8_t> RunCipher(std::span<const std::uint8_t> input, const CryptoHelper::DerivedKey& key,
                                    bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) Fail("Cannot create a cipher context");
    const int direction = encrypt ? 1 : 0;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.key.data(), key.iv.data(), direction) != 1)
        Fail("Cannot start AES-256-CBC");

    // Padding adds 1 to 16 bytes, so one spare block is enough: 32 bytes of plaintext become 48 of
    // ciphertext.
    std::vector<std::uint8_t> output(input.size() + kBlock);
    std::size_t written = 0;
    // OpenSSL counts in int; larger inputs go through in pieces.
    constexpr std::size_t kPiece = std::size_t{1} << 30;
    // Empty input skips the loop; when encrypting, the final call then still produces one block of
    // padding.
    for (std::size_t offset = 0; offset < input.size(); offset += kPiece) {
        const std::size_t piece = std::min(kPiece, input.size() - offset);
        int produced = 0;
        if (EVP_CipherUpdate(context.get(), output.data() + written, &produced, input.data() + offset,
                             static_cast<int>(piece)) != 1)
            Fail(encrypt ? "Content encryption failed" : "Content decryption failed");
        // The cipher may hold bytes back until a later call, so the output position is counted
        // separately from `offset`.
        written += static_cast<std::size_t>(produced);
    }
    int produced = 0;
    // On decryption the padding is checked only here, after most of the plaintext has been
    // written, so the buffer is wiped before the error is raised.
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &produced) != 1) {
        OPENSSL_cleanse(output.data(), output.size());
        Fail(encrypt ? "Content encryption failed"
                     : "Content decryption failed: bad padding (a wrong key or a damaged file)");
    }
    output.resize(written + static_cast<std::size_t>(produced));
    return output;
}

}  // namespace

// OPENSSL_cleanse is used because a plain memset of memory about to die may be optimized away.
// Each copy of a key wipes its own bytes.
CryptoHelper::DerivedKey::~DerivedKey() {
    OPENSSL_cleanse(key.data(), key.size());
    OPENSSL_cleanse(iv.data(), iv.size());
}

std::vector<std::uint8_t> CryptoHelper::DeCryptContentFile(std::span<const std::uint8_t> bytesToBeDecrypted) {
    auto password = PasswordBytes(GlobalKey::GetMidiKey());
    auto plain = AES_Decrypt(bytesToBeDecrypted, password);
    OPENSSL_cleanse(password.data(), password.size());
    return plain;
}

std::vector<std::uint8_t> CryptoHelper::EnCryptContentFile(std::span<const std::uint8_t> bytesToBeEncrypted) {
    auto password = PasswordBytes(GlobalKey::GetMidiKey());
    auto cipher = AES_Encrypt(bytesToBeEncrypted, password);
    OPENSSL_cleanse(password.data(), password.size());
    return cipher;
}

std::vector<std::uint8_t> CryptoHelper::AES_Decrypt(std::span<const std::uint8_t> bytesToBeDecrypted,
                                                    std::span<const std::uint8_t> passwordBytes) {
    // The derived key is a temporary that lives until Decrypt returns or throws, and its
    // destructor wipes it then. Each call repeats the full derivation.
    return Decrypt(bytesToBeDecrypted, DeriveKey(passwordBytes, GlobalKey::GetSalt()));
}

std::vector<std::uint8_t> CryptoHelper::AES_Encrypt(std::span<const std::uint8_t> bytesToBeEncrypted,
                                                    std::span<const std::uint8_t> passwordBytes) {
    return Encrypt(bytesToBeEncrypted, DeriveKey(passwordBytes, GlobalKey::GetSalt()));
}

std::array<std::uint8_t, 32> CryptoHelper::PasswordBytes(std::string_view passphrase) {
    std::array<std::uint8_t, 32> digest{};
    unsigned int length = 0;
    if (EVP_Digest(passphrase.data(), passphrase.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != digest.size())
        Fail("SHA-256 failed");
    return digest;
}

CryptoHelper::DerivedKey CryptoHelper::DeriveKey(std::span<const std::uint8_t> passwordBytes,
                                                 std::span<const std::uint8_t> salt) {
    // OpenSSL takes both lengths as int, so they are checked before the casts below.
    if (passwordBytes.size() > INT_MAX || salt.size() > INT_MAX) Fail("Key derivation input too long");
    // One continuous output: the key, then the IV.
    std::array<std::uint8_t, 48> stream{};
    // The key and IV must come from one 48-byte request. Separate requests with the same password
    // and salt would each restart the stream, making the IV equal to the first 16 bytes of the
    // key.
    const int ok = PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(passwordBytes.data()),
                                     static_cast<int>(passwordBytes.size()), salt.data(), static_cast<int>(salt.size()),
                                     kIterations, EVP_sha1(), static_cast<int>(stream.size()), stream.data());
    if (ok != 1) Fail("Key derivation failed");
    DerivedKey derived;
    std::copy_n(stream.begin(), 32, derived.key.begin());
    std::copy_n(stream.begin() + 32, 16, derived.iv.begin());
    OPENSSL_cleanse(stream.data(), stream.size());
    return derived;
}

std::vector<std::uint8_t> CryptoHelper::Decrypt(std::span<const std::uint8_t> ciphertext, const DerivedKey& key) {
    // Padding makes even empty plaintext 16 bytes long, so zero length cannot be valid ciphertext.
    // A length of 32 passes and 20 is refused before any cipher work.
    if (ciphertext.empty() || ciphertext.size() % kBlock != 0)
        throw CryptoError(fmt::format("Encrypted content of {} bytes: the length must be a non-zero multiple of 16",
                                      ciphertext.size()));
    return RunCipher(ciphertext, key, false);
}

std::vector<std::uint8_t> CryptoHelper::Encrypt(std::span<const std::uint8_t> plaintext, const DerivedKey& key) {
    // No length check is needed, since padding fills up any size; a full last block gains another
    // whole block, so 16 bytes become 32.
    return RunCipher(plaintext, key, true);
}

}  // namespace Veltrano

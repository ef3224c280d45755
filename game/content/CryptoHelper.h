#pragma once
// CryptoHelper: encryption of content files.
//
// A content file is AES-256-CBC ciphertext of the plain MIDI file with PKCS#7 padding and nothing
// else (no header, no stored IV or salt). The key and IV come from the passphrase (GlobalKey):
// - password bytes = SHA-256 of the passphrase's UTF-8 bytes;
// - PBKDF2-HMAC-SHA1 of the password bytes with the salt, 1000 iterations, one 48-byte output:
//   bytes 0-31 are the key, 32-47 the IV.
// The derivation (DeriveKey) and the cipher (Decrypt, Encrypt) are separate steps, so a caller
// that reads many files derives once. Errors raise CryptoError; every OpenSSL object is freed.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Veltrano {

class CryptoHelper {
public:
    static constexpr int kIterations = 1000;

    /// An AES-256 key and CBC IV; wiped from memory when destroyed.
    struct DerivedKey {
        std::array<std::uint8_t, 32> key{};
        std::array<std::uint8_t, 16> iv{};

        DerivedKey() = default;
        DerivedKey(const DerivedKey&) = default;
        DerivedKey& operator=(const DerivedKey&) = default;
        ~DerivedKey();
    };

    /// The plain bytes of a content file encrypted with GlobalKey's passphrase and salt.
    static std::vector<std::uint8_t> DeCryptContentFile(std::span<const std::uint8_t> bytesToBeDecrypted);
    /// The content file of plain bytes, for our tools: the exact inverse of DeCryptContentFile.
    static std::vector<std::uint8_t> EnCryptContentFile(std::span<const std::uint8_t> bytesToBeEncrypted);

    /// Decryption with any password block (DeCryptContentFile passes the 32-byte passphrase hash)
    /// and GlobalKey's salt.
    static std::vector<std::uint8_t> AES_Decrypt(std::span<const std::uint8_t> bytesToBeDecrypted,
                                                 std::span<const std::uint8_t> passwordBytes);
    static std::vector<std::uint8_t> AES_Encrypt(std::span<const std::uint8_t> bytesToBeEncrypted,
                                                 std::span<const std::uint8_t> passwordBytes);

    /// SHA-256 of the passphrase's bytes.
    static std::array<std::uint8_t, 32> PasswordBytes(std::string_view passphrase);
    /// PBKDF2-HMAC-SHA1, kIterations rounds: the key and IV of one password and salt.
    static DerivedKey DeriveKey(std::span<const std::uint8_t> passwordBytes, std::span<const std::uint8_t> salt);
    /// AES-256-CBC without the derivation. Decrypt raises CryptoError for a length that is not a
    /// non-zero multiple of 16 or for bad padding.
    static std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> ciphertext, const DerivedKey& key);
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> plaintext, const DerivedKey& key);

    CryptoHelper() = delete;
};

}  // namespace Veltrano

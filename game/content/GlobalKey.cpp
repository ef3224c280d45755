/*
 * Supplies the passphrase and salt for content encryption, each from its environment variable or,
 * when that is unset, from a built-in default. The environment is read again on every call, and a
 * malformed setting raises CryptoError instead of falling back to the default.
 */
#include "game/content/GlobalKey.h"

#include "game/content/CryptoError.h"

#include <cstdlib>
#include <string_view>

namespace Veltrano {
namespace {

constexpr std::string_view kDefaultPassphrase = "RhythmRunnerContent-01";
constexpr std::array<std::uint8_t, 8> kDefaultSalt = {0x3A, 0x91, 0x5C, 0x07, 0xE4, 0x2B, 0xD8, 0x66};

// Returns 0 to 15, or -1 for a character that is not a hexadecimal digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string GlobalKey::GetMidiKey() {
    const char* set = std::getenv(kPassphraseVariable);
    if (!set) return std::string(kDefaultPassphrase);
    if (*set == '\0') throw CryptoError(std::string(kPassphraseVariable) + " is set but empty");
    return set;
}

std::array<std::uint8_t, 8> GlobalKey::GetSalt() {
    const char* set = std::getenv(kSaltVariable);
    if (!set) return kDefaultSalt;
    const std::string_view text(set);
    std::array<std::uint8_t, 8> salt{};
    // The length is checked first so that the loop never indexes past the text. Two digits make
    // one byte, high digit first: "1f" gives 1 * 16 + 15 = 31. The first bad pair ends the loop.
    bool ok = text.size() == 2 * salt.size();
    for (std::size_t i = 0; ok && i < salt.size(); ++i) {
        const int high = HexDigit(text[2 * i]), low = HexDigit(text[2 * i + 1]);
        ok = high >= 0 && low >= 0;
        salt[i] = static_cast<std::uint8_t>(ok ? high * 16 + low : 0);
    }
    if (!ok) throw CryptoError(std::string(kSaltVariable) + " must be 16 hexadecimal digits (8 bytes)");
    return salt;
}

}  // namespace Veltrano

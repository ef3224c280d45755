#pragma once
// GlobalKey: the passphrase and salt of content files, shared with the tools that encrypt them.
//
// Built-in defaults; the environment overrides them for content made with other keys:
// - RR_CONTENT_PASSPHRASE: any non-empty text (the built-in one is 22 ASCII characters);
// - RR_CONTENT_SALT: 16 hexadecimal digits, the 8 salt bytes in order.
// A setting that is present but malformed raises CryptoError. Read on every call, so a change of
// the environment takes effect at once. Never log or print what these return.

#include <array>
#include <cstdint>
#include <string>

namespace Veltrano {

class GlobalKey {
public:
    static constexpr const char* kPassphraseVariable = "RR_CONTENT_PASSPHRASE";
    static constexpr const char* kSaltVariable = "RR_CONTENT_SALT";

    /// The passphrase text.
    static std::string GetMidiKey();
    /// The 8-byte salt of the key derivation.
    static std::array<std::uint8_t, 8> GetSalt();

    GlobalKey() = delete;
};

}  // namespace Veltrano

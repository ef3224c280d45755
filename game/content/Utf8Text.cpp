#include "game/content/Utf8Text.h"

#include <cstddef>

namespace Veltrano {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the well-formed sequence at bytes[i], or 0 when there is none. `valid` gets the number
// of bytes that start a well-formed sequence, so a broken sequence is replaced once, not per byte.
std::size_t SequenceLength(std::span<const std::uint8_t> bytes, std::size_t i, std::size_t& valid) {
    const std::uint8_t lead = bytes[i];
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;       // no overlong forms
        else if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        else if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    }
    valid = 1;
    if (length == 0) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= bytes.size()) return 0;
        const std::uint8_t b = bytes[i + k];
        const bool ok = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!ok) return 0;
        valid = k + 1;
    }
    return length;
}

}  // namespace

std::string DecodeUtf8(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] < 0x80) {
            text += static_cast<char>(bytes[i++]);
            continue;
        }
        std::size_t valid = 0;
        const std::size_t length = SequenceLength(bytes, i, valid);
        if (length == 0) {
            text += kReplacement;
            i += valid;
            continue;
        }
        text.append(reinterpret_cast<const char*>(bytes.data() + i), length);
        i += length;
    }
    return text;
}

}  // namespace Veltrano

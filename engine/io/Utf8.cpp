#include "engine/io/Utf8.h"

namespace engine {

Utf8Char DecodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};

    // The lead byte gives the length and the payload bits; the range of the second byte rules out
    // overlong forms, surrogates and values past U+10FFFF without decoding first.
    std::size_t length = 0;
    char32_t cp = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;        // below U+0800: overlong
        if (lead == 0xED) high = 0x9F;       // U+D800 to U+DFFF: surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;        // below U+10000: overlong
        if (lead == 0xF4) high = 0x8F;       // past U+10FFFF
    } else {
        return {};  // a continuation byte, or a lead that never starts a character (C0, C1, F5 to FF)
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size()) return {kReplacementCharacter, k, false};  // cut short
        const unsigned char b = byte(at + k);
        const bool fits = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
        if (!fits) return {kReplacementCharacter, k, false};
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return {cp, length, true};
}

bool IsWellFormedUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = DecodeUtf8(text, at);
        if (!c.wellFormed) return false;
        at += c.length;
    }
    return true;
}

std::string ToWellFormedUtf8(std::string_view bytes) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Char c = DecodeUtf8(bytes, at);
        if (c.wellFormed)
            text.append(bytes.substr(at, c.length));
        else
            text.append(kReplacement);
        at += c.length;
    }
    return text;
}

}  // namespace engine

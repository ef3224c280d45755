#pragma once
// UTF-8 text as the engine and the game read it: fonts draw it character by character, the
// preference file keeps text as JSON only when it is well formed, the content reader turns the
// texts of outside files into text we can always print.
// Well formed means the shortest form of a code point up to U+10FFFF that is not a surrogate. An
// ill-formed sequence reads as one U+FFFD in place of its longest start that could still have
// become a character (at least one byte), as Unicode recommends: "\xE2\x82" followed by "A" is one
// replacement and then "A"; a stray continuation byte is a replacement of its own.
// Does not: normalise, or know other encodings.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// One character read from UTF-8 text.
struct Utf8Char {
    char32_t codePoint = kReplacementCharacter;  ///< U+FFFD for an ill-formed sequence
    std::size_t length = 1;                      ///< bytes read, at least 1
    bool wellFormed = false;
};

/// The character that starts at byte `at` (below text.size()).
Utf8Char DecodeUtf8(std::string_view text, std::size_t at);

/// Decodes the character at `at` and moves past it.
inline char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const Utf8Char c = DecodeUtf8(text, at);
    at += c.length;
    return c.codePoint;
}

/// True when every byte of `text` belongs to a well-formed character.
bool IsWellFormedUtf8(std::string_view text);

/// `bytes` with each ill-formed sequence replaced by U+FFFD: text that can always be printed or
/// written as JSON.
std::string ToWellFormedUtf8(std::string_view bytes);

}  // namespace engine

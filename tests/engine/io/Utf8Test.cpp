// The UTF-8 decoder that fonts, the preference file and the content reader share: every length of
// character at its edges, and each way a sequence can be ill-formed.

#include "engine/io/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sanitiser check below holds only because this value encodes to the bytes EF BF BD, the same
// three that the loop looks for in the raw text.
constexpr char32_t R = engine::kReplacementCharacter;

struct Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> codePoints;  // what decoding character by character reads
    // gtest finds this by argument lookup and prints the row's name for a failing parameter, not a
    // dump of raw bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// Written out by hand, apart from the decoder, to tell what the sanitised text must be.
std::string Encode(const std::vector<char32_t>& codePoints) {
    // No range checks here: a surrogate or a value past 0x10FFFF would be encoded as it stands, so
    // a row must list only real characters or R.
    std::string out;
    for (const char32_t cp : codePoints) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // U+20AC, for example: 0x20AC >> 12 is 2, giving E2; the middle six bits are 2, giving
            // 82; the low six are 0x2C, giving AC.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The number of R in a row fixes how far the decoder skips. A valid start that is cut short counts
// once, so F0 9F 8E at the end gives one R, while E0 80 80 gives three because 80 may not follow
// E0. Literals are split before a letter such as "A" or "b" since a hex escape would swallow it,
// and the NUL row passes its length because the text would otherwise end at the NUL.
const std::vector<Case> kCases = {
    {"empty", "", {}},
    {"ascii, NUL included", std::string("a\0~\x7F", 4), {U'a', 0, U'~', 0x7F}},
    {"two bytes at both ends", "\xC2\x80\xC3\xA9\xDF\xBF", {0x80, 0xE9, 0x7FF}},
    {"three bytes at both ends", "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF", {0x800, 0x20AC, 0xFFFF}},
    {"three bytes beside the surrogates", "\xED\x9F\xBF\xEE\x80\x80", {0xD7FF, 0xE000}},
    {"four bytes at both ends", "\xF0\x90\x80\x80\xF0\x9F\x8E\xB5\xF4\x8F\xBF\xBF", {0x10000, 0x1F3B5, 0x10FFFF}},
    {"a replacement character in the text is a character", "\xEF\xBF\xBD", {0xFFFD}},
    {"overlong two bytes", "\xC0\x80\xC1\xBF", {R, R, R, R}},
    {"overlong three bytes", "\xE0\x80\x80\xE0\x9F\xBF", {R, R, R, R, R, R}},
    {"overlong four bytes", "\xF0\x80\x80\x80\xF0\x8F\xBF\xBF", {R, R, R, R, R, R, R, R}},
    {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", {R, R, R, R, R, R}},
    {"past U+10FFFF", "\xF4\x90\x80\x80\xF5\x80\xFF", {R, R, R, R, R, R, R}},
    {"stray continuation bytes", "a\x80\xBF" "b", {U'a', R, R, U'b'}},
    {"cut short at the end", "\xC3", {R}},
    {"cut short at the end after a valid start", "x\xF0\x9F\x8E", {U'x', R}},
    {"cut short before a character", "\xE2\x82" "A\xF0\x9F" "\xC3\xA9", {R, U'A', R, 0xE9}},
    {"a lead byte instead of a continuation", "\xE2\xE2\x82\xAC", {R, 0x20AC}},
};

class Utf8Test : public ::testing::TestWithParam<Case> {};

TEST_P(Utf8Test, DecodesValidatesAndSanitises) {
    const Case& c = GetParam();
    std::vector<char32_t> read;
    std::size_t at = 0;
    bool allWellFormed = true;
    while (at < c.bytes.size()) {
        // DecodeUtf8 looks at the character without moving; NextCodePoint at the end of the loop
        // reads the same one and advances the position.
        const engine::Utf8Char ch = engine::DecodeUtf8(c.bytes, at);
        ASSERT_GE(ch.length, 1u);
        ASSERT_LE(at + ch.length, c.bytes.size());
        // R alone does not mean an error: the text may hold a real U+FFFD, which must be reported
        // as well formed.
        EXPECT_EQ(ch.wellFormed, ch.codePoint != R || c.bytes.compare(at, 3, "\xEF\xBF\xBD") == 0) << "at " << at;
        allWellFormed = allWellFormed && ch.wellFormed;
        read.push_back(engine::NextCodePoint(c.bytes, at));
    }
    EXPECT_EQ(read, c.codePoints);
    EXPECT_EQ(engine::IsWellFormedUtf8(c.bytes), allWellFormed);
    // A bad part becomes three bytes, so the result can be longer than the input: the lone C3
    // turns into EF BF BD.
    EXPECT_EQ(engine::ToWellFormedUtf8(c.bytes), Encode(c.codePoints));
    if (allWellFormed) {
        EXPECT_EQ(engine::ToWellFormedUtf8(c.bytes), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Test, ::testing::ValuesIn(kCases));

}  // namespace

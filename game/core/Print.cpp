/*
 * Both LogColor overloads end in Colored, which adds tags or returns the text as it is, depending
 * on the editor switch; a vector colour is first turned into hex text.
 */
#include "game/core/Print.h"

#include "engine/core/Log.h"

namespace rr {
namespace {

int ToByte(float component) {
    // Written as a negated test because every comparison with NaN is false; `component <= 0.0f`
    // would let NaN through to the cast, which is undefined for it.
    if (!(component > 0.0f)) return 0;  // also NaN
    if (component >= 1.0f) return 255;
    return static_cast<int>(component * 255.0f);
}

}  // namespace

void Print::Log(std::string_view message) { engine::Log::Info(message); }

void Print::LogColor(std::string_view message, std::string_view color) { engine::Log::Info(Colored(message, color)); }

void Print::LogColor(std::string_view message, const glm::vec4& color) { LogColor(message, ToHexString(color)); }

std::string Print::ToHexString(const glm::vec4& color) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (const float component : {color.x, color.y, color.z}) {
        // One byte gives two digits, high half first: 0.5 becomes 127, which is 7 and 15, so "7f".
        const int byte = ToByte(component);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xf];
    }
    return out;
}

std::string Print::Colored(std::string_view message, std::string_view color) {
    if (!editorColours()) return std::string(message);
    const std::string open = "<color=" + std::string(color) + ">";
    std::string out = open;
    // Tags do not span lines in the console, so every line gets its own pair.
    for (std::size_t i = 0; i < message.size(); ++i) {
        // A "\r\n" pair counts as one break and comes out as "\n"; a lone '\r' is copied as text.
        const bool crlf = message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n';
        if (message[i] == '\n' || crlf) {
            out += "</color>\n";
            out += open;
            if (crlf) ++i;
        } else {
            out += message[i];
        }
    }
    // Closes the last line's tag; an empty message still yields one empty pair.
    out += "</color>";
    return out;
}

}  // namespace rr

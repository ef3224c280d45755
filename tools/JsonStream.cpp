/*
 * Turns a run of calls into indented JSON text, written to the stream at once. The state is a
 * stack of open containers, each with a flag for whether it is still empty, and afterKey_, which
 * is set while a key waits for its value. Separators come from BeforeValue for array items and
 * from Key for object members. Value walks a tree by recursion through these same steps, so
 * streamed and ready-made parts can be mixed.
 */
#include "tools/JsonStream.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <ostream>
#include <string>

namespace rr::tool {

namespace {

constexpr std::size_t kIndent = 2;

// Text that JSON writes as it stands between quotes: printable ASCII without quote or backslash.
bool NeedsNoEscape(std::string_view text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    return true;
}

}  // namespace

void JsonStream::NewLine() {
    static constexpr std::string_view kSpaces = "                                                                ";
    out_.put('\n');
    // Indents by the number of containers still open: at depth 3 it writes 6 spaces. Depths beyond
    // the length of kSpaces take several rounds.
    for (std::size_t left = open_.size() * kIndent; left > 0;) {
        const std::size_t n = std::min(left, kSpaces.size());
        out_.write(kSpaces.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
}

void JsonStream::BeforeValue() {
    // Key has already written the comma and the line break, so the value follows on the same line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (open_.empty()) return;
    assert(!open_.back().object && "a member of an object needs its Key first");
    if (!open_.back().empty) out_ << ',';
    open_.back().empty = false;
    NewLine();
}

void JsonStream::Key(std::string_view key) {
    assert(!open_.empty() && open_.back().object && !afterKey_);
    if (!open_.back().empty) out_ << ',';
    open_.back().empty = false;
    NewLine();
    WriteText(key);
    out_ << ": ";
    afterKey_ = true;
}

void JsonStream::Begin(bool object, char bracket) {
    BeforeValue();
    out_ << bracket;
    open_.push_back({object});
}

void JsonStream::End(bool object, char bracket) {
    assert(!open_.empty() && open_.back().object == object && !afterKey_);
    (void)object;
    // Read before the pop, which discards it. The pop comes before NewLine so that the closing
    // bracket lines up with the line that opened the container.
    const bool empty = open_.back().empty;
    open_.pop_back();
    if (!empty) NewLine();
    out_ << bracket;
}

void JsonStream::BeginObject() { Begin(true, '{'); }
void JsonStream::EndObject() { End(true, '}'); }
void JsonStream::BeginArray() { Begin(false, '['); }
void JsonStream::EndArray() { End(false, ']'); }

void JsonStream::WriteText(std::string_view text) {
    if (NeedsNoEscape(text)) {
        out_.put('"');
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        out_.put('"');
    } else {
        Scalar(std::string(text));
    }
}

void JsonStream::WriteUnsigned(std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so to_chars cannot run out of room.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out_.write(digits, written.ptr - digits);
}

void JsonStream::Scalar(const nlohmann::ordered_json& value) {
    if (value.is_number_unsigned())
        WriteUnsigned(value.get<std::uint64_t>());
    else
        out_ << value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonStream::Unsigned(std::string_view key, std::uint64_t value) {
    Key(key);
    // WriteUnsigned does not pass through BeforeValue, so the flag is cleared here; left set, it
    // would make the next array item lose its comma.
    afterKey_ = false;
    WriteUnsigned(value);
}

void JsonStream::Text(std::string_view key, std::string_view text) {
    Key(key);
    afterKey_ = false;
    WriteText(text);
}

void JsonStream::Value(const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        BeginObject();
        for (const auto& [key, member] : value.items()) Member(key, member);
        EndObject();
    } else if (value.is_array()) {
        BeginArray();
        for (const auto& item : value) Value(item);
        EndArray();
    } else {
        BeforeValue();
        Scalar(value);
    }
}

void JsonStream::Finish() {
    assert(open_.empty() && !afterKey_);
    out_ << '\n';
}

}  // namespace rr::tool

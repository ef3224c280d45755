/*
 * Converts a preference map to JSON text and back. Encoding chooses for each text between a plain
 * member and a hex one, and writes floats as text; decoding accepts both forms and checks each
 * entry before it joins the map. Every refusal is thrown as a PreferenceFormatError that names the
 * entry where there is one, so a caller gets either the whole map or none of it.
 */
#include "engine/prefs/PreferenceFile.h"

#include "engine/io/JsonNesting.h"
#include "engine/io/Utf8.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {
namespace {

using nlohmann::json;

constexpr int kVersion = 1;

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        // Where char is signed, a byte such as 0xC3 would be negative and index outside the
        // digits; as unsigned it gives 12 and 3, so "c3".
        const auto b = static_cast<unsigned char>(ch);
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

std::string FromHex(std::string_view hex, const std::string& where) {
    auto digit = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw PreferenceFormatError(where + " holds a character that is not a hex digit");
    };
    // Checked before the loop, which reads two digits a round and would otherwise run past the
    // last one.
    if (hex.size() % 2 != 0) throw PreferenceFormatError(where + " has an odd number of hex digits");
    std::string out;
    out.reserve(hex.size() / 2);
    // "ff00" becomes two bytes: 15 * 16 + 15 = 255, then 0.
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
    return out;
}

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::array<char, 32> buffer{};
    // Without a format or precision, to_chars writes the shortest text that from_chars reads back
    // to the same float, and it ignores the locale. The longest such text is well under 32
    // characters. No terminator is written, so the string is built from the end pointer.
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), end);
}

float ParseFloat(const json& v, const std::string& where) {
    // A bare JSON number is read as a double and then narrowed, so 0.1 ends up as the float
    // nearest to it.
    if (v.is_number()) return static_cast<float>(v.get<double>());
    if (!v.is_string()) throw PreferenceFormatError(where + " must be a number or the text of one");
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    float out = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Reading must use up the whole text: "12.5x" stops at the x and is refused, as is "1e99",
    // which is out of range for a float.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        throw PreferenceFormatError(where + " is not a number: \"" + s + "\"");
    return out;
}

// Exactly one of the two member names is written, which GetText relies on when it refuses an entry
// that has both.
void PutText(json& entry, const char* plain, const char* hex, std::string_view text) {
    if (IsWellFormedUtf8(text))  // what JSON text holds
        entry[plain] = std::string(text);
    else
        entry[hex] = ToHex(text);
}

// One member holding text, plain or as hex; nullopt when neither is present.
std::optional<std::string> GetText(const json& entry, const char* plain, const char* hex, const std::string& where) {
    const auto p = entry.find(plain);
    const auto h = entry.find(hex);
    // With both present there would be no telling which one holds, so neither is preferred.
    if (p != entry.end() && h != entry.end())
        throw PreferenceFormatError(where + " has both \"" + plain + "\" and \"" + hex + "\"");
    if (p != entry.end()) {
        if (!p->is_string()) throw PreferenceFormatError(where + ": \"" + plain + "\" must be a string");
        return p->get<std::string>();
    }
    if (h != entry.end()) {
        if (!h->is_string()) throw PreferenceFormatError(where + ": \"" + hex + "\" must be a string of hex digits");
        return FromHex(h->get_ref<const std::string&>(), where + ": \"" + hex + "\"");
    }
    return std::nullopt;
}

}  // namespace

std::string EncodePreferences(const PreferenceMap& values) {
    json list = json::array();
    // The map iterates in key order, which is what sorts the entries in the file.
    for (const auto& [key, value] : values) {
        json entry = json::object();
        PutText(entry, "key", "keyHex", key);
        if (const auto* s = std::get_if<std::string>(&value))
            PutText(entry, "string", "stringHex", *s);
        else if (const auto* i = std::get_if<std::int32_t>(&value))
            entry["int"] = *i;
        else
            entry["float"] = FloatText(std::get<float>(value));
        list.push_back(std::move(entry));
    }
    json root = json::object();
    root["version"] = kVersion;
    root["values"] = std::move(list);
    return root.dump(2) + "\n";
}

PreferenceMap DecodePreferences(std::string_view text) {
    // Runs before the parser, so text nested too deep is refused before a document is built from
    // it.
    if (const auto problem = engine::JsonNestingProblem(text)) throw PreferenceFormatError("the JSON is " + *problem);
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        // Bad syntax, and numbers JSON can write but no double can hold (1e400).
        throw PreferenceFormatError(std::string("not JSON: ") + e.what());
    }
    if (!root.is_object()) throw PreferenceFormatError("the file is not a JSON object");
    const auto version = root.find("version");
    // is_number_integer is true for signed and unsigned integers but not for 1.0, so that spelling
    // of the version is refused too.
    if (version == root.end() || !version->is_number_integer() || version->get<std::int64_t>() != kVersion)
        throw PreferenceFormatError("expected \"version\": 1");
    const auto list = root.find("values");
    if (list == root.end() || !list->is_array()) throw PreferenceFormatError("expected a \"values\" list");

    PreferenceMap values;
    for (std::size_t index = 0; index < list->size(); ++index) {
        const json& entry = (*list)[index];
        // Prefixes the errors of this entry, as in "values[2] has no "key""; the index counts from
        // 0.
        const std::string where = "values[" + std::to_string(index) + "]";
        if (!entry.is_object()) throw PreferenceFormatError(where + " is not an object");
        std::optional<std::string> key = GetText(entry, "key", "keyHex", where);
        if (!key) throw PreferenceFormatError(where + " has no \"key\"");

        std::optional<PreferenceValue> value;
        // Counts the value members found. A later kind overwrites value, which does no harm
        // because any count but 1 is refused below before value is used.
        int kinds = 0;
        if (std::optional<std::string> s = GetText(entry, "string", "stringHex", where)) {
            value = std::move(*s);
            ++kinds;
        }
        if (const auto i = entry.find("int"); i != entry.end()) {
            if (!i->is_number_integer()) throw PreferenceFormatError(where + ": \"int\" must be a whole number");
            // The parser stores non-negative integers as unsigned, and these must be compared as
            // such: 18446744073709551615 read as a signed 64-bit number would turn into -1 and
            // seem to fit. Negative numbers take the signed branch, where -2147483648 is the
            // lowest accepted.
            const bool fits = i->is_number_unsigned()
                                  ? i->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                                  : i->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                        i->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
            if (!fits) throw PreferenceFormatError(where + ": \"int\" does not fit in 32 bits");
            value = static_cast<std::int32_t>(i->get<std::int64_t>());
            ++kinds;
        }
        if (const auto f = entry.find("float"); f != entry.end()) {
            value = ParseFloat(*f, where + ": \"float\"");
            ++kinds;
        }
        if (kinds != 1) throw PreferenceFormatError(where + " must have exactly one of \"string\", \"int\", \"float\"");
        // One key member and one value member are known to be present here, so any other size
        // means an unknown extra member.
        if (entry.size() != 2) throw PreferenceFormatError(where + " has members besides its key and value");
        // emplace leaves the map alone when the key exists and reports false. Keys are compared
        // after hex decoding, so "key": "a" and "keyHex": "61" count as the same key.
        if (!values.emplace(std::move(*key), std::move(*value)).second)
            throw PreferenceFormatError(where + " repeats a key given earlier");
    }
    return values;
}

}  // namespace engine

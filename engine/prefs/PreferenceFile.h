#pragma once
// The preference file's text: every key with its kind and value, readable and exact.
//
//   {
//     "version": 1,
//     "values": [
//       {"key": "PlayerData", "string": "{\"gems\":100}"},
//       {"key": "kPlayCount", "int": 3},
//       {"key": "total_time", "float": "12.5"},
//       {"keyHex": "ff00", "stringHex": "c328"}
//     ]
//   }
//
// - entries are sorted by key; each has one key member and one value member
// - floats are written as the shortest text that reads back to the same 32-bit float ("0.1", "NaN",
//   "Infinity", "-Infinity"), so every value, the non-finite ones too, round-trips bit for bit; a
//   hand-written JSON number is accepted as well
// - a key or string that is not valid UTF-8 (JSON text cannot hold it) is written as hex bytes
//   under "keyHex" / "stringHex"
// Reading is strict: anything else (another version, a missing or doubled member, an integer
// outside 32 bits, a key given twice, JSON nested deeper than engine/io/JsonNesting.h allows) is a
// PreferenceFormatError, and the caller keeps the file.

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// One stored value: a string, a 32-bit integer or a 32-bit float.
using PreferenceValue = std::variant<std::string, std::int32_t, float>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

class PreferenceFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The file text for `values`.
std::string EncodePreferences(const PreferenceMap& values);
/// The values of a file text; throws PreferenceFormatError saying what is wrong.
PreferenceMap DecodePreferences(std::string_view text);

}  // namespace engine

#pragma once
// RemoteConfigValue: how remote-configuration values are held and read. Every value is text (the
// back end sends text, and a registered default becomes text when registered); the readers turn it
// into the kind they ask for:
//   64-bit integer  a whole decimal number ("-12"), else 0
//   64-bit float    a finite decimal number ("2.5", "1e3"), else 0
//   bool            "1", "true", "t", "yes", "y" or "on" (letter case ignored) is true, else false
// Does not: fetch, store or decide which value is in force (IRemoteConfigSource does).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rr {

/// A default as the start-up registers it (a boxed value).
using RemoteConfigDefault = std::variant<bool, std::int64_t, double, std::string>;
/// Key and default, in registration order.
using RemoteConfigDefaults = std::vector<std::pair<std::string, RemoteConfigDefault>>;

/// The text a default is held as: "true"/"false", a decimal number (the shortest that reads back
/// the same double), or the string itself.
std::string RemoteConfigText(const RemoteConfigDefault& value);

std::int64_t ReadRemoteConfigInt64(std::string_view text);
double ReadRemoteConfigDouble(std::string_view text);
bool ReadRemoteConfigBool(std::string_view text);

}  // namespace rr

/*
 * Converts typed defaults to text and text back to typed values. The readers report no errors:
 * text that does not fit the asked kind gives zero or false.
 */
#include "game/app/RemoteConfigValue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <system_error>

namespace rr {

std::string RemoteConfigText(const RemoteConfigDefault& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
    if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
    if (const double* number = std::get_if<double>(&value)) {
        std::array<char, 64> buffer{};
        // to_chars ignores the locale, so the decimal point stays a dot that from_chars can read
        // back.
        const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *number);
        return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
    }
    return std::get<std::string>(value);
}

std::int64_t ReadRemoteConfigInt64(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "12" gives 12, while "12abc", "2.5", "+5" or an overflowing
    // number gives 0.
    return ec == std::errc() && ptr == end && !text.empty() ? value : 0;
}

double ReadRemoteConfigDouble(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also accepts "inf" and "nan", so isfinite is needed to turn them into 0.
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value) ? value : 0.0;
}

bool ReadRemoteConfigBool(std::string_view text) {
    std::string lower(text);
    // Taking unsigned char matters, as tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<std::string_view, 6> kTrue = {"1", "true", "t", "yes", "y", "on"};
    return std::find(kTrue.begin(), kTrue.end(), lower) != kTrue.end();
}

}  // namespace rr

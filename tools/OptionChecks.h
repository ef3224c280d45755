#pragma once
// CLI11 checks for rr-tool's numeric options. Each refuses text that is not a number, NaN and the
// infinities, and values outside its range, with a message such as "must be a finite number of
// seconds, 0 or more"; CLI11 puts the option's name in front ("--time: must be ...") and rr-tool
// exits with the usage status 2. The checks run on the option's text, before CLI11 converts it, so
// "nan" never reaches a float and "1e99" never wraps an integer.
// Does not: know limits that depend on the input (a note index past the song's end); commands
// check those once they have read it and raise UsageError.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace rr::tool {

/// No bound but the float the option is read into: a larger number would read as infinity.
inline constexpr double kNoUpperLimit = std::numeric_limits<float>::max();

/// A finite decimal number from `min` to `max`; `unit` ("seconds") is named in the message.
CLI::Validator FiniteNumber(double min, double max = kNoUpperLimit, const std::string& unit = "");

/// A whole decimal number from `min` to `max` (a `max` of the int64 maximum reads "or more").
CLI::Validator WholeNumber(std::int64_t min, std::int64_t max, const std::string& unit = "");

/// A whole number of at least `min` that fits an option of type T (up to the int64 maximum).
template <typename T>
CLI::Validator WholeNumberOf(std::int64_t min = 0) {
    constexpr auto kLargest = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMax = std::numeric_limits<T>::max();
    return WholeNumber(min, static_cast<std::uint64_t>(kMax) > static_cast<std::uint64_t>(kLargest)
                                ? kLargest
                                : static_cast<std::int64_t>(kMax));
}

}  // namespace rr::tool

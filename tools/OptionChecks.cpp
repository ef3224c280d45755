/*
 * Builds CLI11 validators that parse an option's text with from_chars and return either an empty
 * string, which accepts it, or the requirement it breaks. The requirement is put together once,
 * when the validator is made, and copied into its lambda together with the limits, because the
 * lambda runs later, during parsing.
 */
#include "tools/OptionChecks.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace rr::tool {
namespace {

// "0 or more", "from 0 to 1"; whole numbers print without a fraction either way.
std::string RangeText(double min, double max) {
    if (max == kNoUpperLimit) return fmt::format("{} or more", min);
    return fmt::format("from {} to {}", min, max);
}

// "must be a finite number of seconds, 0 or more", "must be a finite number from 0 to 1".
std::string Requirement(const char* kind, const std::string& unit, const std::string& range) {
    // A range starting with "from" reads on without a comma only when no unit stands before it: "a
    // finite number from 0 to 1", but "a finite number of seconds, from 0 to 1".
    const bool comma = !unit.empty() || range.rfind("from", 0) != 0;
    return fmt::format("must be {}{}{}{}", kind, unit.empty() ? "" : " of " + unit, comma ? ", " : " ", range);
}

// The text without a leading '+', which from_chars does not take.
std::string_view Digits(const std::string& text) {
    std::string_view digits = text;
    // "+5" becomes "5", while "+-5" keeps its plus so that from_chars refuses it instead of
    // reading -5.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    return digits;
}

}  // namespace

CLI::Validator FiniteNumber(double min, double max, const std::string& unit) {
    const std::string requirement = Requirement("a finite number", unit, RangeText(min, max));
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            const std::string_view digits = Digits(text);
            double value = 0.0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // Parsing must reach the end of the text, or "5s" would pass as 5. from_chars does
            // accept "inf" and "nan", hence the isfinite test below.
            const bool number = error == std::errc{} && end == digits.data() + digits.size();
            if (!number || !std::isfinite(value) || value < min || value > max) return requirement;
            return {};
        },
        "");
}

CLI::Validator WholeNumber(std::int64_t min, std::int64_t max, const std::string& unit) {
    const std::string requirement =
        Requirement("a whole number", unit,
                    max == std::numeric_limits<std::int64_t>::max() ? fmt::format("{} or more", min)
                                                                     : fmt::format("from {} to {}", min, max));
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            const std::string_view digits = Digits(text);
            std::int64_t value = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            // "1.5" and "1e3" stop the integer parse early and are refused; a number beyond 64
            // bits gives an error.
            const bool number = error == std::errc{} && end == digits.data() + digits.size();
            if (!number || value < min || value > max) return requirement;
            return {};
        },
        "");
}

}  // namespace rr::tool

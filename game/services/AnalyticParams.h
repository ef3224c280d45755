#pragma once
// The parameters of an analytics event: keys with typed values, in the order the caller gave them
// (the order the log line and the back ends see).

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace rr {

/// A parameter value. 32-bit integers and 64-bit integers are kept apart: back ends treat them
/// differently.
using AnalyticValue = std::variant<std::int32_t, std::int64_t, float, double, bool, std::string>;

struct AnalyticParam {
    std::string key;
    AnalyticValue value;

    friend bool operator==(const AnalyticParam&, const AnalyticParam&) = default;
};

using AnalyticParams = std::vector<AnalyticParam>;

/// The value's text: numbers in their shortest exact form ("2.5", "-3"), booleans as "True" or
/// "False", strings unchanged.
std::string ToText(const AnalyticValue& value);

}  // namespace rr

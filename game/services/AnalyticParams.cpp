/*
 * Turns a typed parameter value into text, for the event's log line and for the AppsFlyer leg.
 */
#include "game/services/AnalyticParams.h"

#include <fmt/format.h>

namespace rr {

std::string ToText(const AnalyticValue& value) {
    struct Visitor {
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        // Formatted as float, not widened first: 0.1f gives "0.1", where its double would give
        // "0.10000000149011612".
        std::string operator()(float v) const { return fmt::format("{}", v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace rr

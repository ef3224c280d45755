#pragma once
// CustomEvent: an analytics event as a scene event carries it — a name and its parameters —
// for AnalyticService::OnAnalyticLogEvent to log.
// Does not: choose the back ends (OnAnalyticLogEvent sends to the game's usual ones).

#include "game/services/AnalyticParams.h"

#include <optional>
#include <string>
#include <utility>

namespace rr {

struct CustomEvent {
    std::string eventName;
    AnalyticParams eventParams;

    explicit CustomEvent(std::string name) : eventName(std::move(name)) {}
    CustomEvent(std::string name, std::string key, std::string value)
        : eventName(std::move(name)), eventParams{{std::move(key), std::move(value)}} {}
    /// An absent dictionary is an empty one.
    CustomEvent(std::string name, std::optional<AnalyticParams> params)
        : eventName(std::move(name)), eventParams(params ? std::move(*params) : AnalyticParams{}) {}
};

}  // namespace rr

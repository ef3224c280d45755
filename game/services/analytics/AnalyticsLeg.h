#pragma once
// AnalyticsLeg: which of the game's analytics back ends an event was meant for, as the event store
// and the back end's protocol name them ("engine", "firebase", "appsflyer").

#include <string_view>

namespace rr {

enum class AnalyticsLeg { Engine, Firebase, AppsFlyer };

constexpr std::string_view ToString(AnalyticsLeg leg) {
    switch (leg) {
        case AnalyticsLeg::Engine: return "engine";
        case AnalyticsLeg::Firebase: return "firebase";
        case AnalyticsLeg::AppsFlyer: return "appsflyer";
    }
    return "engine";
}

}  // namespace rr

#include "game/services/LocalAnalyticsBackend.h"

namespace rr {

void LocalAnalyticsBackend::CustomEvent(std::string_view name, const std::optional<AnalyticParams>& parameters) {
    events_.push_back({std::string(name), parameters});
}

std::vector<LocalAnalyticsBackend::Event> LocalAnalyticsBackend::EventsNamed(std::string_view name) const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.name == name) out.push_back(e);
    return out;
}

}  // namespace rr

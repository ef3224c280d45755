/*
 * Records each event and user property in memory first, then passes the same arguments to the next
 * back end, if one is set.
 */
#include "game/services/LocalAnalyticsBackend.h"

namespace rr {

void LocalAnalyticsBackend::CustomEvent(std::string_view name, const std::optional<AnalyticParams>& parameters) {
    events_.push_back({std::string(name), parameters});
    if (forward_) forward_->CustomEvent(name, parameters);
}

void LocalAnalyticsBackend::SetUserProperty(std::string_view name, std::string_view value) {
    // Setting a name again replaces its value, so the map keeps one entry per name.
    userProperties_.insert_or_assign(std::string(name), std::string(value));
    if (forward_) forward_->SetUserProperty(name, value);
}

std::vector<LocalAnalyticsBackend::Event> LocalAnalyticsBackend::EventsNamed(std::string_view name) const {
    std::vector<Event> out;
    for (const Event& e : events_)
        if (e.name == name) out.push_back(e);
    return out;
}

}  // namespace rr

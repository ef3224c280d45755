/*
 * Forwards each analytics call to the shared event store, tagged with this object's leg, so
 * backends for different legs can fill one store.
 */
#include "game/services/analytics/StoreAnalyticsBackend.h"

#include <string>

namespace rr {

void StoreAnalyticsBackend::CustomEvent(std::string_view name, const std::optional<AnalyticParams>& parameters) {
    store_->Add(leg_, name, parameters);
}

void StoreAnalyticsBackend::SetUserProperty(std::string_view name, std::string_view value) {
    store_->Add(leg_, "user_property", AnalyticParams{{"name", std::string(name)}, {"value", std::string(value)}});
}

}  // namespace rr

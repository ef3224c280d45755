#pragma once
// StoreAnalyticsBackend: one analytics leg ("engine", "firebase" or "appsflyer") writing into the
// on-device event store. A user property becomes the event "user_property" with the parameters
// {"name": ..., "value": ...}, as the back end's protocol has it.
// Does not: upload (EventUploader does), or log the events (AnalyticService has).

#include "game/services/IAnalyticsBackend.h"
#include "game/services/analytics/AnalyticsLeg.h"
#include "game/services/analytics/EventStore.h"

#include <memory>

namespace rr {

class StoreAnalyticsBackend final : public IAnalyticsBackend {
public:
    StoreAnalyticsBackend(std::shared_ptr<EventStore> store, AnalyticsLeg leg) : store_(std::move(store)), leg_(leg) {}

    void CustomEvent(std::string_view name, const std::optional<AnalyticParams>& parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    AnalyticsLeg leg() const { return leg_; }

private:
    std::shared_ptr<EventStore> store_;
    AnalyticsLeg leg_;
};

}  // namespace rr

#pragma once
// LocalAnalyticsBackend: the engine's analytics service as this build has it — a recorder that
// keeps every event it receives, in order, for tests and tools to read. Nothing leaves the device.
// Sending to a real collection service is still to come.

#include "game/services/AnalyticParams.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class LocalAnalyticsBackend {
public:
    struct Event {
        std::string name;
        std::optional<AnalyticParams> parameters;  ///< none when the event was sent without any
    };

    /// A custom event, name and parameters as given.
    void CustomEvent(std::string_view name, const std::optional<AnalyticParams>& parameters);

    const std::vector<Event>& events() const { return events_; }
    /// The events named `name`, in order.
    std::vector<Event> EventsNamed(std::string_view name) const;
    void Clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

}  // namespace rr

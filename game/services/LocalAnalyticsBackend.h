#pragma once
// LocalAnalyticsBackend: the engine's analytics service as this build has it — a recorder that
// keeps every event it receives, in order, for tests and tools to read, and hands each on to the
// back end given by SetForward (the on-device event store, when the game has one).
// Does not: send anywhere itself, or limit how many events it keeps (a run's events are few).

#include "game/services/AnalyticParams.h"
#include "game/services/IAnalyticsBackend.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class LocalAnalyticsBackend final : public IAnalyticsBackend {
public:
    struct Event {
        std::string name;
        std::optional<AnalyticParams> parameters;  ///< none when the event was sent without any
    };

    /// A custom event, name and parameters as given.
    void CustomEvent(std::string_view name, const std::optional<AnalyticParams>& parameters) override;
    /// Keeps the property's latest value.
    void SetUserProperty(std::string_view name, std::string_view value) override;

    const std::vector<Event>& events() const { return events_; }
    /// The events named `name`, in order.
    std::vector<Event> EventsNamed(std::string_view name) const;
    /// The user properties set so far, by name.
    const std::map<std::string, std::string, std::less<>>& userProperties() const { return userProperties_; }
    /// Every later event and property also goes to `next` (null: to nothing more).
    void SetForward(std::shared_ptr<IAnalyticsBackend> next) { forward_ = std::move(next); }
    const std::shared_ptr<IAnalyticsBackend>& forward() const { return forward_; }
    void Clear() {
        events_.clear();
        userProperties_.clear();
    }

private:
    std::vector<Event> events_;
    std::map<std::string, std::string, std::less<>> userProperties_;
    std::shared_ptr<IAnalyticsBackend> forward_;
};

}  // namespace rr

#pragma once
// IAnalyticsBackend: one analytics back end as AnalyticService sends to it — an event name with its
// parameters, exactly as the caller gave them. AnalyticService has already logged the event and
// chosen the back ends by module; a back end only delivers. The Firebase leg sends user
// properties through the same door.
// Does not: queue, retry or report failures (an event a back end cannot deliver is lost).

#include "game/services/AnalyticParams.h"

#include <optional>
#include <string_view>

namespace rr {

class IAnalyticsBackend {
public:
    virtual ~IAnalyticsBackend() = default;

    /// Delivers one custom event; `parameters` is none when the event was sent without any.
    virtual void CustomEvent(std::string_view name, const std::optional<AnalyticParams>& parameters) = 0;
    /// Sets a property of the user (Firebase's user properties); back ends without them ignore it.
    virtual void SetUserProperty(std::string_view /*name*/, std::string_view /*value*/) {}
};

}  // namespace rr

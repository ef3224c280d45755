#pragma once
// AnalyticService: the one door for analytics events. LogEvent writes the event to the log and
// sends it to the back ends its module names: the engine's analytics (an IAnalyticsBackend: the
// local recorder unless another is set), Firebase Analytics and AppsFlyer. A back end that is not
// initialised loses the event; nothing is queued or retried.
// Still to come: the Firebase and AppsFlyer legs, which arrive with those services; until then
// their events are lost, as for any back end that is not initialised.

#include "game/core/SingletonMono.h"
#include "game/services/AnalyticModule.h"
#include "game/services/AnalyticParams.h"
#include "game/services/IAnalyticsBackend.h"
#include "game/services/LocalAnalyticsBackend.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

class AnalyticService : public SingletonMono<AnalyticService> {
    RR_COMPONENT(AnalyticService)

public:
    bool isShowDebugLog = true;     ///< every event is written to the log
    bool isEnableAnalytics = true;  ///< false drops every event, the log line too
    bool isInitAppFlyerSuccess = false;

    bool IsInitAppFlyerSuccess() const { return isInitAppFlyerSuccess; }

    /// Logs the event and sends it to the back ends of `type`: the engine's analytics first, then
    /// Firebase, then AppsFlyer.
    void LogEvent(std::string_view customEventName, const std::optional<AnalyticParams>& eventData,
                  ANALYTIC_MODULE type);

    /// Puts `backend` in place of the engine's analytics; null puts a fresh local recorder back.
    /// Copies of this component share the back end: it is one connection.
    void SetEngineAnalytics(std::shared_ptr<IAnalyticsBackend> backend);
    /// The local recorder when it is the engine's analytics (what tests and tools read), else null.
    LocalAnalyticsBackend* localAnalytics() const { return dynamic_cast<LocalAnalyticsBackend*>(_engineAnalytics.get()); }

private:
    std::shared_ptr<IAnalyticsBackend> _engineAnalytics = std::make_shared<LocalAnalyticsBackend>();
};

}  // namespace rr

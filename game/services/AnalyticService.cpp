#include "game/services/AnalyticService.h"

#include "engine/core/Log.h"

#include <utility>

namespace rr {

void AnalyticService::LogEvent(std::string_view customEventName, const std::optional<AnalyticParams>& eventData,
                               ANALYTIC_MODULE type) {
    if (!isEnableAnalytics) return;
    if (isShowDebugLog) {
        std::string line = " ..... Analytics Event: " + std::string(customEventName) + " \n";
        if (eventData)
            for (const AnalyticParam& p : *eventData) line += "[" + p.key + "] = " + ToText(p.value) + "\n";
        engine::Log::Info(line);
    }
    const AnalyticReceivers to = ReceiversOf(type);
    if (to.engineAnalytics) _engineAnalytics->CustomEvent(customEventName, eventData);
    // Still to come: the Firebase leg (sent once FirebaseManager has enabled analytics) and the
    // AppsFlyer leg (sent once isInitAppFlyerSuccess is set). Neither service starts in this
    // build, so, like any back end that is not initialised, they lose the event.
}

void AnalyticService::SetEngineAnalytics(std::shared_ptr<IAnalyticsBackend> backend) {
    _engineAnalytics = backend ? std::move(backend) : std::make_shared<LocalAnalyticsBackend>();
}

}  // namespace rr

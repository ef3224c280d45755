#pragma once
// AnalyticService: the one door for analytics events. LogEvent writes the event to the log and
// sends it to the back ends its module names, in this order: the engine's analytics (an
// IAnalyticsBackend: the local recorder unless another is set), Firebase Analytics (through
// FirebaseManager, once it has enabled analytics) and AppsFlyer (through AppsFlyerService, once it
// has been initialised). Each back end gets the parameters in the form it takes: Firebase names
// with "_" for spaces and hyphens, and typed values; AppsFlyer everything as text.
// Does not: queue or retry (a back end that is not initialised loses the event; the event store
// behind the legs keeps what they were given).

#include "game/core/SingletonMono.h"
#include "game/services/AnalyticModule.h"
#include "game/services/AnalyticParams.h"
#include "game/services/CustomEvent.h"
#include "game/services/IAnalyticsBackend.h"
#include "game/services/LocalAnalyticsBackend.h"

#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <string_view>

namespace rr {

/// An event held for a later send; nothing in the game fills the queues that hold these.
struct AnalycticEventData {
    std::string eventName;
    std::optional<AnalyticParams> eventData;
    ANALYTIC_MODULE type = ANALYTIC_MODULE::ALL;
};

class AnalyticService : public SingletonMono<AnalyticService> {
    RR_COMPONENT(AnalyticService)

public:
    bool isShowDebugLog = true;     ///< every event is written to the log
    bool isEnableAnalytics = true;  ///< false drops every event, the log line too
    bool isInitAppFlyerSuccess = false;  ///< set by AppsFlyerService::Init
    /// The AppsFlyer leg's parameters, refilled for each event that has some.
    std::map<std::string, std::string> paraConvert;
    std::queue<AnalycticEventData> firebaseEventQueue;
    std::queue<AnalycticEventData> facebookEventQueue;
    std::queue<AnalycticEventData> appFlyerEventQueue;

    bool IsInitAppFlyerSuccess() const { return isInitAppFlyerSuccess; }

    /// Logs the event and sends it to the back ends of `type`: the engine's analytics first, then
    /// Firebase, then AppsFlyer.
    void LogEvent(std::string_view customEventName, const std::optional<AnalyticParams>& eventData,
                  ANALYTIC_MODULE type);
    /// A scene event's listener: logs it for the engine's analytics and Firebase.
    void OnAnalyticLogEvent(const CustomEvent& customEvent);

    /// The Firebase leg: dropped until FirebaseManager has enabled analytics.
    void FirebaseLogEvent(std::string_view eventName, const std::optional<AnalyticParams>& eventData);
    /// The AppsFlyer leg: dropped until isInitAppFlyerSuccess. Values go as text; an event without
    /// parameters goes with "test" = "test".
    void AppsFlyerLogEvent(std::string_view eventName, const std::optional<AnalyticParams>& para);

    /// Every space and "-" replaced by "_".
    static std::string ValidateFirebaseName(std::string_view text);

    /// Puts `backend` in place of the engine's analytics; null puts a fresh local recorder back.
    /// Copies of this component share the back end: it is one connection.
    void SetEngineAnalytics(std::shared_ptr<IAnalyticsBackend> backend);
    /// The local recorder when it is the engine's analytics (what tests and tools read), else null.
    LocalAnalyticsBackend* localAnalytics() const { return dynamic_cast<LocalAnalyticsBackend*>(_engineAnalytics.get()); }

private:
    std::shared_ptr<IAnalyticsBackend> _engineAnalytics = std::make_shared<LocalAnalyticsBackend>();
};

}  // namespace rr

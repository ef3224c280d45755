#include "game/services/AppsFlyerService.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/app/GameInitialManager.h"
#include "game/services/AnalyticService.h"

#include <utility>

namespace rr {

AppsFlyerService* AppsFlyerService::Instance() {
    AppsFlyerService* live = FirstInstance<AppsFlyerService>::Get();
    if (!live) engine::Log::Error("InterstitialManager instance is null, is this an error?");
    return live;
}

void AppsFlyerService::Awake() { FirstInstance<AppsFlyerService>::Claim(*this); }

void AppsFlyerService::OnDestroy() {
    FirstInstance<AppsFlyerService>::Release(*this);
}

void AppsFlyerService::Init() {
    if (_initialized) return;
    engine::Log::Info("Appsflyer Init:");  // the key itself is never written
    const InitialSettingData* settings = GameInitialManager::Instance()->InitSettingData();
    _devKey = settings ? settings->appsflyer_dev_key : std::string();
    _appId = std::string(kAppIdentifier);
    // The service starts with the key; without one, events are still recorded on the device, but
    // say so, since a real attribution network would refuse them.
    if (_devKey.empty()) engine::Log::Warning("Appsflyer: the start-up settings have no developer key.");
    _initialized = true;
    // Conversion data for the receiver: with no attribution network every install is organic.
    engine::Log::Info("Appsflyer conversion data for " + std::string(kConversionReceiver) +
                      ": af_status = Organic (no attribution network in this build)");
    _attribution->CustomEvent("af_app_launch", AnalyticParams{{"app_id", _appId}});
    if (AnalyticService* analytics = AnalyticService::Instance()) analytics->isInitAppFlyerSuccess = true;
    TrackRichEvent("af_open_session", {{"af_count", "1"}});
}

void AppsFlyerService::TrackRichEvent(std::string_view eventName, const std::map<std::string, std::string>& values) {
    AnalyticParams params;
    params.reserve(values.size());
    for (const auto& [key, value] : values) params.push_back({key, value});
    _attribution->CustomEvent(eventName, params);
}

void AppsFlyerService::SetAttributionBackend(std::shared_ptr<IAnalyticsBackend> backend) {
    _attribution = backend ? std::move(backend) : std::make_shared<LocalAnalyticsBackend>();
}

}  // namespace rr

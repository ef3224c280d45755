#pragma once
// AppsFlyerService: the attribution service. Init() starts it at start-up with the developer key
// of the start-up settings and sends the launch events; TrackRichEvent is the AppsFlyer leg of
// AnalyticService. This build has no attribution network: the service's back end is an
// IAnalyticsBackend (a local recorder, with the event store behind it in the game), the launch is
// recorded there as "af_app_launch", and conversion data are always those of an organic install.
// The first instance made becomes the instance; later ones remove themselves.
// The developer key is kept, never logged, and never put in an event.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/FirstInstance.h"
#include "game/services/IAnalyticsBackend.h"
#include "game/services/LocalAnalyticsBackend.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rr {

class AppsFlyerService : public engine::Component {
    RR_COMPONENT(AppsFlyerService)

public:
    /// The application's package identifier, as the attribution service knows the game.
    static constexpr std::string_view kAppIdentifier = "com.rhythmrunner.game";
    /// The receiver named when conversion data are asked for.
    static constexpr std::string_view kConversionReceiver = "StartUp";

    /// The instance; null, with an error line, when there is none.
    static AppsFlyerService* Instance();
    /// The instance, or null without a word (a run without the attribution service).
    static AppsFlyerService* InstanceOrNull() { return FirstInstance<AppsFlyerService>::Get(); }

    /// Starts the service: the key from the start-up settings, the app identifier, conversion data
    /// for "StartUp", the launch report; then lets AnalyticService send to it and sends
    /// "af_open_session". Once per run: a second call does nothing.
    void Init();
    /// One rich event, its values as text.
    void TrackRichEvent(std::string_view eventName, const std::map<std::string, std::string>& values);

    bool isInitialized() const { return _initialized; }
    bool hasDevKey() const { return !_devKey.empty(); }
    const std::string& appId() const { return _appId; }

    /// Puts `backend` in place of the attribution back end; null puts a fresh local recorder back.
    void SetAttributionBackend(std::shared_ptr<IAnalyticsBackend> backend);
    /// The local recorder when it is the back end (what tests read), else null.
    LocalAnalyticsBackend* localAnalytics() const { return dynamic_cast<LocalAnalyticsBackend*>(_attribution.get()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string _devKey;
    std::string _appId;
    bool _initialized = false;
    std::shared_ptr<IAnalyticsBackend> _attribution = std::make_shared<LocalAnalyticsBackend>();

};

}  // namespace rr

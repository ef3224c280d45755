#pragma once
// FirebaseManager: the bridge to the remote services (remote configuration, analytics, cloud
// messaging). What this build has of it: reading remote-configuration values and the end-of-fetch
// event that FirebaseFetcher waits for. The values come from its remote-configuration source
// (IRemoteConfigSource), by default a LocalRemoteConfig that starts empty, so every key reads as
// empty and the readers use their built-in JSON resources.
// Still to come: the dependency check, the fetch and activation, the registered defaults,
// analytics and messaging; until then dependencyStatus stays unavailable and no fetch is made.

#include "engine/core/Event.h"
#include "game/app/FirebaseParameter.h"
#include "game/app/IRemoteConfigSource.h"
#include "game/app/LocalRemoteConfig.h"
#include "game/core/SingletonMono.h"
#include "game/services/AnalyticParams.h"
#include "game/services/IAnalyticsBackend.h"
#include "game/services/LocalAnalyticsBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class FirebaseManager : public SingletonMono<FirebaseManager> {
    RR_COMPONENT(FirebaseManager)

public:
    /// The services' dependency status; 0 means usable.
    enum class DependencyStatus : std::int32_t {
        Available = 0,
        UnavailableOther = 7,
    };

    bool enableFirebaseRemoteConfig = false;  ///< scene data: switches remote configuration on
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;

    /// Raised on the main thread when a fetch has ended; false when it was cancelled or faulted.
    static inline engine::Event<bool> onRemoteConfigFetchComplete;

    // ---- analytics (the Firebase leg of AnalyticService) ----
    bool isFirebaseAnalyticInitSuccess = false;  ///< false until analytics collection is enabled
    bool IsFirebaseAnalyticInitSuccess() const { return isFirebaseAnalyticInitSuccess; }

    /// Logs an event to Firebase Analytics: bare, with parameters, or with a dictionary (whose
    /// values go as text, but 64-bit integers and floating numbers as numbers).
    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view eventName, const std::vector<FirebaseParameter>& parameters);
    void LogEvent(std::string_view eventName, const AnalyticParams& dictionary);
    /// Sets a Firebase user property.
    void SetUserProperty(std::string_view name, std::string_view value);
    /// Every space and "-" replaced by "_".
    static std::string ValidateFirebaseName(std::string_view text);
    /// Puts `backend` in place of Firebase Analytics; null puts a fresh local recorder back.
    void SetAnalyticsBackend(std::shared_ptr<IAnalyticsBackend> backend);
    /// The local recorder when it is the analytics back end (what tests read), else null.
    LocalAnalyticsBackend* localAnalytics() const { return dynamic_cast<LocalAnalyticsBackend*>(_analytics.get()); }

    /// The current value of `name` from the source; a key with no value reads as "".
    std::string GetStringValueRemoteConfig(std::string_view name) const;

    /// Puts `source` in place of the current one; null puts an empty LocalRemoteConfig back.
    /// Copies of this component share the source: it is one connection.
    void SetRemoteConfigSource(std::shared_ptr<IRemoteConfigSource> source);

    /// Whether a fetch can happen at all: the services are usable and remote configuration is on.
    bool CanFetchRemoteConfig() const {
        return enableFirebaseRemoteConfig && dependencyStatus == DependencyStatus::Available;
    }

private:
    std::shared_ptr<IRemoteConfigSource> _remoteConfig = std::make_shared<LocalRemoteConfig>();
    std::shared_ptr<IAnalyticsBackend> _analytics = std::make_shared<LocalAnalyticsBackend>();
};

}  // namespace rr

#pragma once
// FirebaseManager: the bridge to the remote services (remote configuration, analytics, cloud
// messaging). What this build has of it: reading remote-configuration values and the end-of-fetch
// event that FirebaseFetcher waits for. The values come from its remote-configuration source
// (IRemoteConfigSource), by default a LocalRemoteConfig that starts empty, so every key reads as
// empty and the readers use their built-in JSON resources.
// Still to come: the dependency check, the fetch and activation, the registered defaults,
// analytics and messaging; until then dependencyStatus stays unavailable and no fetch is made.

#include "engine/core/Event.h"
#include "game/app/IRemoteConfigSource.h"
#include "game/app/LocalRemoteConfig.h"
#include "game/core/SingletonMono.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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
};

}  // namespace rr

#include "game/app/FirebaseFetcher.h"

#include "game/app/FirebaseManager.h"
#include "game/core/Development.h"

#include <utility>

namespace rr {

void FirebaseFetcher::OnEnable() {
    _fetchListener = FirebaseManager::onRemoteConfigFetchComplete.AddListener(
        [this](bool result) { OnRemoteConfigFetchComplete(result); });
    _unavailableListener = FirebaseManager::onRemoteConfigUnavailable.AddListener([this] {
        Development::Log("RemoteConfig is not available: the built-in defaults are in force", LogType::Warning);
        OnRemoteConfigFetchComplete(false);
    });
}

void FirebaseFetcher::OnDisable() {
    _fetchListener.Disconnect();
    _unavailableListener.Disconnect();
}

void FirebaseFetcher::DoStuff(OnCompleted onCompleted) {
    if (!_completed) {
        const FirebaseManager* firebase = FirebaseManager::Instance();
        if (!firebase || !firebase->CanFetchRemoteConfig()) {
            // No fetch will ever end: go on at once with the built-in defaults.
            Development::Log("RemoteConfig is not available: the built-in defaults are in force", LogType::Warning);
            _completed = true;
        }
    }
    if (_completed) {
        onCompleted(*this);
        return;
    }
    _onCompleted = std::move(onCompleted);
}

void FirebaseFetcher::OnRemoteConfigFetchComplete(bool) {
    _completed = true;
    if (_onCompleted) {
        // Called once: a second end of fetch must not complete the dependency again.
        OnCompleted callback = std::exchange(_onCompleted, {});
        callback(*this);
    }
}

}  // namespace rr

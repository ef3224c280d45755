#pragma once
// FirebaseFetcher: the loading dependency that waits for the end of the remote-configuration fetch,
// so that the catalogue and settings loaders read their remote values only after it. The end of
// the fetch completes it for good, whatever the fetch's result.
// When no fetch can happen (no back end, so the remote services cannot start, or remote
// configuration is off) it completes at once, with the built-in defaults in force; so it does when
// the services' check reports them unusable while it waits.

#include "engine/core/Component.h"
#include "game/app/IDependency.h"
#include "game/core/OwnedConnection.h"

#include <string_view>

namespace rr {

class FirebaseFetcher : public engine::Component, public IDependency {
    RR_COMPONENT(FirebaseFetcher)

public:
    static constexpr std::string_view kSongListRemoteConfigKey = "song_list";
    static constexpr std::string_view kGachaRemoteConfigKey = "gacha_config";
    static constexpr std::string_view kCharListRemoveConfigKey = "char_list";
    static constexpr std::string_view kGameSetting = "game_setting";

    /// Completes at once when the fetch has ended (or cannot happen); otherwise keeps `onCompleted`
    /// for the end of the fetch (a later call replaces an earlier stored callback).
    void DoStuff(OnCompleted onCompleted) override;
    /// Listener of FirebaseManager::onRemoteConfigFetchComplete.
    void OnRemoteConfigFetchComplete(bool result);

    bool completed() const { return _completed; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _completed = false;
    OnCompleted _onCompleted;
    OwnedConnection _fetchListener;
    OwnedConnection _unavailableListener;
};

}  // namespace rr

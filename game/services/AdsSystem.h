#pragma once
// AdsSystem: what the screens ask of advertising — watch a rewarded video for a reward and learn
// whether it was earned; show an interstitial at the end of a level once the player has completed
// enough songs.
// Still to come: the ad layer behind it (AdHelper and the network adapter) and the readiness query
// backed by real adapters. With no ad network initialised no rewarded video is ever available, and
// a request fails at once with the on-screen notice; an interstitial that is due fails at once too.
// The requests are virtual so that a scene (or a test) can put a derived AdsSystem in its place.

#include "engine/core/Component.h"
#include "game/services/RewardType.h"

#include <functional>
#include <string_view>

namespace rr {

class AdsSystem : public engine::Component {
    RR_COMPONENT(AdsSystem)

public:
    /// The notice shown when no rewarded video can be played.
    static constexpr std::string_view kVideoNotAvailableMessage =
        "Video Ads is not available right now, please try again later.";

    /// Plays a rewarded video for `rewardType`; `onCompleted(true)` when the reward was earned.
    virtual void DoWatchRewardAds(RewardType rewardType, std::function<void(bool)> onCompleted);
    /// At the end of a level: below GameSetting::minPlayBeforeShowAds completed songs no ad is due
    /// and `onCompleted(true)` runs at once; otherwise the interstitial is asked for, and with no ad
    /// network it fails at once: `onCompleted(false)`.
    virtual void DoWatchInterstialAds(std::function<void(bool)> onCompleted);
    /// Whether a rewarded video can be shown now; never, until an ad network is initialised.
    virtual bool IsRewardAdsReady() const { return false; }
};

}  // namespace rr

#pragma once
// AdsSystem: what the screens ask of advertising — watch a rewarded video for a reward and learn
// whether it was earned; show an interstitial at the end of a level once the player has completed
// enough songs; tell whether a rewarded video is ready. It is a thin layer over AdHelper, which
// runs the flows with the ad network; with no AdHelper, or none initialised (no ad network set
// up), no rewarded video is ever available and an interstitial that is due fails.
// Every request's onCompleted runs exactly once, also when the network reports more than one
// outcome for it.
// Raises: NoticeService notices when a rewarded video cannot be shown (the toast presenter listens).
// The requests are virtual so that a test can put a derived AdsSystem in its place.
// Does not: pace interstitials by time, retry, or know any network's workings.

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
    /// With no video available: the notice, and `onCompleted(false)` at once. A request made while
    /// another video is opening is ignored (its onCompleted never runs).
    virtual void DoWatchRewardAds(RewardType rewardType, std::function<void(bool)> onCompleted);
    /// At the end of a level: below GameSetting::minPlayBeforeShowAds completed songs no ad is due
    /// and `onCompleted(true)` runs at once; otherwise an interstitial is asked for:
    /// `onCompleted(true)` once it closed, `onCompleted(false)` when none could be shown.
    virtual void DoWatchInterstialAds(std::function<void(bool)> onCompleted);
    /// Whether a rewarded video can be shown now.
    virtual bool IsRewardAdsReady() const;
};

}  // namespace rr

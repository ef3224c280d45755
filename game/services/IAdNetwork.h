#pragma once
// IAdNetwork: the connection to an outside ad network, as AdsSystem uses it: whether a rewarded
// video is ready, and showing a rewarded video or an interstitial with callbacks for each outcome.
// The ad layer with its network adapters, or a simulated network, is meant to sit behind it; this
// build has NoAdNetwork only. Callbacks run on the main thread; an implementation that hears from
// its network on another thread hands them over first.
// Does not: pace interstitials (AdsSystem decides when one is due) or tell the player anything.

#include "game/services/RewardType.h"

#include <functional>

namespace rr {

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    /// Whether a rewarded video can be shown now.
    virtual bool IsRewardVideoAvailable() const = 0;
    /// Shows a rewarded video for `type`. `onWatched` when the reward is earned, `onFailed` when no
    /// video could be shown, `onClosed` once a shown video is closed (after `onWatched`, if earned).
    virtual void ShowRewardVideo(RewardType type, std::function<void()> onWatched, std::function<void()> onFailed,
                                 std::function<void()> onClosed) = 0;
    /// Shows an interstitial: `onClosed` once one was shown and closed, `onFailed` when none could be.
    virtual void ShowInterstitial(std::function<void()> onClosed, std::function<void()> onFailed) = 0;
};

}  // namespace rr

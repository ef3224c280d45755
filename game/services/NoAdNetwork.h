#pragma once
// NoAdNetwork: the ad network of a build that has none set up. No rewarded video is ever
// available, and every request fails at once, through its failure callback.
// Does not: log (AdsSystem writes the outcome), retry, or wait for a timeout.

#include "game/services/IAdNetwork.h"

namespace rr {

class NoAdNetwork final : public IAdNetwork {
public:
    bool IsRewardVideoAvailable() const override { return false; }
    void ShowRewardVideo(RewardType type, std::function<void()> onWatched, std::function<void()> onFailed,
                         std::function<void()> onClosed) override;
    void ShowInterstitial(std::function<void()> onClosed, std::function<void()> onFailed) override;
};

}  // namespace rr

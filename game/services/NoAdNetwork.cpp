/*
 * Refuses both kinds of show request by calling the failure callback before returning; the other
 * callbacks are dropped uncalled.
 */
#include "game/services/NoAdNetwork.h"

namespace rr {

void NoAdNetwork::ShowRewardVideo(RewardType, std::function<void()>, std::function<void()> onFailed,
                                  std::function<void()>) {
    if (onFailed) onFailed();
}

void NoAdNetwork::ShowInterstitial(std::function<void()>, std::function<void()> onFailed) {
    if (onFailed) onFailed();
}

}  // namespace rr

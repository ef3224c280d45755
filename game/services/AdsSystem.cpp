#include "game/services/AdsSystem.h"

#include "engine/core/Log.h"
#include "game/core/SingletonMono.h"
#include "game/data/GameSetting.h"
#include "game/data/PlayerData.h"
#include "game/ui/home/OnScreenMessagePresenter.h"

#include <string>

namespace rr {

void AdsSystem::DoWatchRewardAds(RewardType, std::function<void(bool)> onCompleted) {
    // No ad network is initialised, so no rewarded video is available: the request fails at once.
    // Showing a video through the ad layer, when one is ready, is still to come.
    if (OnScreenMessagePresenter* messages = SingletonMono<OnScreenMessagePresenter>::Instance())
        messages->ShowMessage(std::string(kVideoNotAvailableMessage));
    engine::Log::Info(std::string("ShowRewardVideo Failed ") + (onCompleted ? "with Callback" : "no Callback"));
    if (onCompleted) onCompleted(false);
}

void AdsSystem::DoWatchInterstialAds(std::function<void(bool)> onCompleted) {
    const GameSetting* settings = GameSetting::Instance();
    const std::int32_t minPlay = settings ? settings->minPlayBeforeShowAds : GameSetting{}.minPlayBeforeShowAds;
    const PlayerData* data = SingletonMono<PlayerData>::Instance();
    const std::int32_t completed = data ? data->playerRecord.numberOfSongCompleted : 0;
    if (completed < minPlay) {
        if (onCompleted) onCompleted(true);
        return;
    }
    // An interstitial is due, but no ad network is initialised to show one.
    engine::Log::Info(std::string("ShowInterstitial Failed ") + (onCompleted ? "with Callback" : "no Callback"));
    if (onCompleted) onCompleted(false);
}

}  // namespace rr

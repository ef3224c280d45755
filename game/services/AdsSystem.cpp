#include "game/services/AdsSystem.h"

#include "engine/core/Log.h"
#include "game/core/NoticeService.h"
#include "game/core/SingletonMono.h"
#include "game/data/GameSetting.h"
#include "game/data/PlayerData.h"

#include <string>
#include <utility>

namespace rr {
namespace {

std::string_view CallbackSuffix(const std::function<void(bool)>& onCompleted) {
    return onCompleted ? "with Callback" : "no Callback";
}

// No rewarded video could be played: the player is told, and the caller hears false.
void RewardVideoFailed(const std::function<void(bool)>& onCompleted) {
    NoticeService::Show(AdsSystem::kVideoNotAvailableMessage);
    engine::Log::Info("ShowRewardVideo Failed " + std::string(CallbackSuffix(onCompleted)));
    if (onCompleted) onCompleted(false);
}

}  // namespace

void AdsSystem::SetAdNetwork(std::shared_ptr<IAdNetwork> network) {
    _network = network ? std::move(network) : std::make_shared<NoAdNetwork>();
}

bool AdsSystem::IsRewardAdsReady() const { return _network->IsRewardVideoAvailable(); }

void AdsSystem::DoWatchRewardAds(RewardType rewardType, std::function<void(bool)> onCompleted) {
    if (!_network->IsRewardVideoAvailable()) {
        RewardVideoFailed(onCompleted);
        return;
    }
    // The outcome may arrive after this component is gone: the callbacks hold only what they use.
    auto caller = std::make_shared<std::function<void(bool)>>(std::move(onCompleted));
    auto earned = std::make_shared<bool>(false);
    _network->ShowRewardVideo(
        rewardType,
        [caller, earned] {
            engine::Log::Info("ShowRewardVideo Success " + std::string(CallbackSuffix(*caller)));
            *earned = true;
        },
        [caller] { RewardVideoFailed(*caller); },
        [caller, earned] {
            if (*caller) (*caller)(*earned);
        });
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
    auto caller = std::make_shared<std::function<void(bool)>>(std::move(onCompleted));
    _network->ShowInterstitial(
        [caller] {
            engine::Log::Info("ShowInterstitial Success " + std::string(CallbackSuffix(*caller)));
            if (*caller) (*caller)(true);
        },
        [caller] {
            engine::Log::Info("ShowInterstitial Failed " + std::string(CallbackSuffix(*caller)));
            if (*caller) (*caller)(false);
        });
}

}  // namespace rr

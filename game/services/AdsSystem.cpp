#include "game/services/AdsSystem.h"

#include "engine/core/Log.h"
#include "game/core/NoticeService.h"
#include "game/core/SingletonMono.h"
#include "game/data/GameSetting.h"
#include "game/data/PlayerData.h"
#include "game/services/ads/AdHelper.h"

#include <memory>
#include <string>
#include <utility>

namespace rr {
namespace {

std::string_view CallbackSuffix(const std::function<void(bool)>& onCompleted) {
    return onCompleted ? "with Callback" : "no Callback";
}

// The caller's callback, run at most once however many outcomes arrive.
class Completion {
public:
    explicit Completion(std::function<void(bool)> onCompleted) : onCompleted_(std::move(onCompleted)) {}
    const std::function<void(bool)>& callback() const { return onCompleted_; }
    void Complete(bool result) {
        if (done_) return;
        done_ = true;
        if (onCompleted_) onCompleted_(result);
    }

private:
    std::function<void(bool)> onCompleted_;
    bool done_ = false;
};

// No rewarded video could be played: the player is told, and the caller hears false.
void RewardVideoFailed(Completion& completion) {
    NoticeService::Show(AdsSystem::kVideoNotAvailableMessage);
    engine::Log::Info("ShowRewardVideo Failed " + std::string(CallbackSuffix(completion.callback())));
    completion.Complete(false);
}

// The ad layer, without the error line Instance writes when there is none (no ads is a valid run).
AdHelper* Helper() { return AdHelper::InstanceOrNull(); }

}  // namespace

bool AdsSystem::IsRewardAdsReady() const {
    const AdHelper* helper = Helper();
    return helper && helper->RewardVideoAvailable();
}

void AdsSystem::DoWatchRewardAds(RewardType rewardType, std::function<void(bool)> onCompleted) {
    auto completion = std::make_shared<Completion>(std::move(onCompleted));
    AdHelper* helper = Helper();
    if (!helper || !helper->RewardVideoAvailable()) {
        RewardVideoFailed(*completion);
        return;
    }
    // The outcome may arrive after this component is gone: the callbacks hold only what they use.
    auto earned = std::make_shared<bool>(false);
    helper->ShowRewardVideo(
        rewardType,
        [completion, earned] {
            engine::Log::Info("ShowRewardVideo Success " + std::string(CallbackSuffix(completion->callback())));
            *earned = true;
        },
        [completion] { RewardVideoFailed(*completion); },
        [completion, earned] { completion->Complete(*earned); });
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
    auto completion = std::make_shared<Completion>(std::move(onCompleted));
    auto success = [completion] {
        engine::Log::Info("ShowInterstitial Success " + std::string(CallbackSuffix(completion->callback())));
        completion->Complete(true);
    };
    auto failure = [completion] {
        engine::Log::Info("ShowInterstitial Failed " + std::string(CallbackSuffix(completion->callback())));
        completion->Complete(false);
    };
    if (AdHelper* helper = Helper())
        helper->ShowInterstitial(success, failure, ClickShowAdsType::IntertitialAds);
    else
        failure();  // no ad layer in this run: nothing can be shown
}

}  // namespace rr

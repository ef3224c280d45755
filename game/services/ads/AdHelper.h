#pragma once
// AdHelper: the game's single door to advertising. It owns the ad adapters (AdsProvider, by name,
// in the order of adsProviders), listens to all 26 events of each, runs the interstitial flow
// (a 3 s timeout, retried at 3, 6 and 9 s, failing at 12 s) and the rewarded-video flow (one video
// at a time, failing when it has not opened within 3 s), calls the callers' callbacks, and reports
// every step as an analytics event (module ALL_EXCLUDE_APPSFLYER) with the user-properties counter
// after it. The timeouts wait real time: the game is paused under an ad.
// Each request completes once: its callbacks are dropped when it succeeds or fails, so a late
// event of the network (a preload failing after a shown ad, a video opening after its timeout)
// never reaches an earlier caller.
// The first AdHelper made is the instance; any later one removes itself.
// Does not: decide when an interstitial is due (AdsSystem), tell the player anything, or draw.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/FirstInstance.h"
#include "game/services/RewardType.h"
#include "game/services/ads/AdsBanner.h"
#include "game/services/ads/AdsProvider.h"
#include "game/services/ads/ClickShowAdsType.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class UserPropertiesTracker;

class AdHelper final : public engine::Component {
    RR_COMPONENT(AdHelper)

public:
    using Callback = std::function<void()>;

    static constexpr std::int32_t NumberRetryIntertitial = 3;
    /// Seconds of real time either flow waits before it retries or fails.
    static constexpr float kTimeoutSeconds = 3.0f;

    /// The instance; null, with an error line, when there is none.
    static AdHelper* Instance();
    /// The instance, or null without a word (a run without ads).
    static AdHelper* InstanceOrNull() { return FirstInstance<AdHelper>::Get(); }

    /// Adapter names in order of preference; scene data. Only "IronSource" is known.
    std::vector<std::string> adsProviders{"IronSource"};

    bool isAdsEnabled() const { return adsEnabled; }
    void setAdsEnabled(bool enabled) { adsEnabled = enabled; }
    void SetNoAds(bool isNoAds) { adsEnabled = !isNoAds; }

    /// Makes the adapters, listens to them and starts their initialisation with `keyIronsource`.
    /// Only the first call does anything.
    void Initialize(const std::string& keyIronsource, UserPropertiesTracker* userPropertiesTracker);

    void ShowInterstitial(Callback successCallback, Callback failCallback, ClickShowAdsType clickShowAdsType);
    void ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed, Callback onClosed);
    /// Whether any rewarded-video adapter has a video, asked in list order.
    bool RewardVideoAvailable() const;
    bool LoadingRewardVideo() const { return openingRewardVideo; }

    void ShowBannerAds(PositionType type, AdsBannerPosition position, Callback onWatched, Callback onFailed);
    void ShowBannerAdsPlacement(PositionType type, AdsBannerPosition position, std::string_view placement,
                                Callback onWatched, Callback onFailed);
    void HideBannerAds();
    void DestroyBannerAds() {}
    bool IsBannerReady() const { return true; }

    static bool CanShowInterstitial() { return true; }
    void SkipNextInterstitialTrigger() { skipNextInterstitial = true; }

    AdsProvider* GetAdsProvider(std::string_view name) const;
    bool IsAdsProviderInitialized(std::string_view name) const;
    std::int32_t RewardVideoProviderCount() const { return static_cast<std::int32_t>(rewardVideoProviders.size()); }
    std::int32_t InterstitialProviderCount() const { return static_cast<std::int32_t>(interstitialProviders.size()); }

    bool IsOpeningIntertitial = false;
    bool skipNextInterstitial = false;
    float interstitialShownTime = 0.0f;

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    /// The adapter named `name`, made on this object, or null for a name no adapter has.
    std::shared_ptr<AdsProvider> MakeProvider(const std::string& name);
    void Listen(AdsProvider& provider);
    void OnProviderInitialized();

    void Send(std::string_view name, void (UserPropertiesTracker::*counter)() = nullptr);
    void SendWith(std::string_view name, std::vector<std::pair<std::string, std::string>> params,
                   void (UserPropertiesTracker::*counter)() = nullptr);
    std::string RewardText() const;
    std::string ClickTypeText() const;

    void StopInterstitialTimeout();
    void StartInterstitialTimeout();
    engine::Routine InterstitialTimeout();
    void StopRewardTimeout();
    engine::Routine RewardTimeout();
    void InterstitialFailed();
    void EndInterstitialRequest();
    void EndRewardRequest();

    // Interstitial outcomes
    void HandleInterstitialShown();
    void HandleInterstitialClosed();
    void HandleInterstitialShowFailed();
    // Rewarded-video outcomes
    void HandleRewardOpened();
    void HandleRewarded(const AdsProvider& provider);
    void HandleRewardClosed();
    void HandleRewardShowFailed(const AdsProvider& provider);

    bool adsEnabled = true;
    std::map<std::string, std::shared_ptr<AdsProvider>, std::less<>> adsProvidersMap;
    std::int32_t nInitializedAdsProviders = 0;
    std::vector<AdsProvider*> interstitialProviders;
    std::int32_t iInterstitalProvider = 0;
    std::vector<AdsProvider*> rewardVideoProviders;
    std::int32_t iRewardVideoProvider = 0;
    RewardType typeReward = RewardType::Ruby;
    bool openingRewardVideo = false;
    std::int32_t indexTimeout = 0;
    ClickShowAdsType clickShowAdsType = ClickShowAdsType::RewardVideoAds;
    Callback onRewardVideoClosed, onRewardVideoFailed, onRewardVideoWatched, onIntertitialFailed, onIntertitialWatched;
    Callback onBannerFailed, onBannerWatched;
    std::int32_t indexIntertitialAdsRetry = 0;
    bool _interstitialPending = false;  // a request waits for its outcome
    bool isShowBanner = false;

    engine::RoutineId _rewardTimeout = 0;
    engine::RoutineId _interstitialTimeout = 0;
    engine::Ref<UserPropertiesTracker> _tracker;
    std::vector<engine::Connection> _providerListeners;

};

}  // namespace rr

#pragma once
// AdsIronSource: the ad adapter for the IronSource network, over our simulated SDK (SimAdNetwork).
// It starts the interstitial and rewarded-video units (and the banner unit when banners are
// active), keeps an interstitial preloaded, retries a failed interstitial load up to
// MAX_INTERSTITIAL_ATTEMPTS loads in all, and turns the SDK's callbacks into the adapter's events.
// The app key is handed to the SDK and never written anywhere.
// Does not: pace ads, call anyone's callbacks or send analytics (AdHelper does), or draw.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/services/ads/AdsProvider.h"
#include "game/services/ads/sim/SimAdNetwork.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class AdsIronSource final : public AdsProvider {
public:
    static constexpr std::string_view NAME = "IronSource";
    static constexpr std::int32_t MAX_INTERSTITIAL_ATTEMPTS = 3;

    /// Works through `sdk`; starts the banner unit only when `bannerActive`.
    AdsIronSource(SimAdNetwork& sdk, bool bannerActive);
    AdsIronSource(const AdsIronSource&) = delete;
    AdsIronSource& operator=(const AdsIronSource&) = delete;

    std::string Name() const override { return std::string(NAME); }
    engine::Routine Initialize(std::string keyIronsource, UserPropertiesTracker* userPropertiesTracker) override;
    void OnApplicationPaused(bool isPaused) override;
    void OnEnabled() override {}
    void ShowInterstitial() override;
    void ShowRewardVideo() override;
    void ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position) override;
    void ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position,
                                std::string_view placementName) override;
    void HideBannerAds() override;
    void DestroyBannerAds() override;
    bool IsInterstitialReady() const override { return initialized; }
    bool IsRewardVideoReady() const override { return initialized; }
    /// Not supported by this adapter: always false.
    bool IsBannerReady() const override { return false; }
    bool IsRewardVideoAvailable() const override;

    void ShowReadyInterstitial();
    void RequestInterstial(bool thenShow);
    void RequestBanner(bool thenShow);

    bool initialized = false;
    std::int32_t nInterstitialAttempts = 0;
    bool showingInterstitial = false;
    bool requestingInterstitial = false;
    bool showinRewardVideo = false;
    bool requestingRewardVideo = false;
    bool showingBanner = false;
    bool requestingBanner = false;
    bool isIniBannerAds = false;
    bool isInitInterstitialAds = false;
    bool isInitRewardVideoAds = false;
    AdsBannerPosition positionBannerAds = AdsBannerPosition::BOTTOM;

private:
    /// The SDK; throws when it is gone.
    SimAdNetwork& Sdk() const;
    void StartInterstitialUnit();
    void StartRewardVideoUnit();
    void StartBannerUnit();
    void LoadBanner(const AdsBannerSize& size, AdsBannerPosition position, std::string_view placementName);

    engine::Ref<SimAdNetwork> _sdk;
    bool _bannerActive = true;
    std::string APP_KEY;  // never logged
    std::vector<engine::ScopedConnection> _sdkCallbacks;
};

}  // namespace rr

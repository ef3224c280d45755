#pragma once
// AdsProvider: the adapter between the ad layer (AdHelper) and one ad network. The ad layer
// subscribes to every event, in declaration order, and drives the rest through the operations.
// Events are raised on the main thread.
// Does not: pace ads, call the screens' callbacks or send analytics (the ad layer does).

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/services/ads/AdsBanner.h"

#include <string>
#include <string_view>

namespace rr {

class UserPropertiesTracker;

class AdsProvider {
public:
    virtual ~AdsProvider() = default;

    engine::Event<> OnInitialized;
    engine::Event<> OnInterstitialRequest;
    engine::Event<> OnInterstitialRequestFailed;
    engine::Event<> OnInterstitialRequestSuccess;
    engine::Event<> OnInterstitialShowSuccess;
    engine::Event<> OnInterstitialShowFailed;
    engine::Event<> OnInterstitialClosed;
    engine::Event<> OnInterstitialRewareded;
    engine::Event<> OnInterstitialClicked;
    engine::Event<> OnRewardVideoOpened;
    engine::Event<> OnRewardVideoClosed;
    engine::Event<> OnRewardedVideoAvailabilityChanged;
    engine::Event<> OnRewardedVideoAdStarted;
    engine::Event<> OnRewardedVideoAdEnded;
    engine::Event<> OnRewardedVideoAdRewarded;
    engine::Event<> OnRewardedVideoAdShowFailed;
    engine::Event<> OnRewardedVideoAdShowNotReady;
    engine::Event<> OnRewardedVideoAdClicked;
    engine::Event<> OnBannerOpen;
    engine::Event<> OnBannerWatched;
    engine::Event<> OnBannerAdLoaded;
    engine::Event<> OnBannerAdClicked;
    engine::Event<> OnBannerAdLoadFailed;
    engine::Event<> OnBannerAdLeftApplication;
    engine::Event<> OnBannerAdScreenDismissed;
    engine::Event<> OnBannerAdScreenPresented;

    virtual std::string Name() const = 0;
    /// The initialisation routine, run by the ad layer's component; raises OnInitialized once.
    virtual engine::Routine Initialize(std::string keyIronsource, UserPropertiesTracker* userPropertiesTracker) = 0;
    virtual void OnApplicationPaused(bool isPaused) = 0;
    virtual void OnEnabled() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardVideo() = 0;
    virtual void ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position) = 0;
    virtual void ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position,
                                        std::string_view placementName) = 0;
    virtual void HideBannerAds() = 0;
    virtual void DestroyBannerAds() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardVideoReady() const = 0;
    virtual bool IsBannerReady() const = 0;
    virtual bool IsRewardVideoAvailable() const = 0;
};

}  // namespace rr

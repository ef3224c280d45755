#pragma once
// InHouseCrossPromotionProvider: one channel of the in-house cross promotion, driven by
// InHouseCrossPromotionHelper, which subscribes to all 16 events (in declaration order) once the
// channel is activated. Events are raised on the main thread.
// Does not: keep callers' callbacks (the helper does).

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <string>

namespace rr {

class InHouseCrossPromotionProvider {
public:
    virtual ~InHouseCrossPromotionProvider() = default;

    engine::Event<> OnInitIntertitialAds;
    engine::Event<> OnInterstitialRequest;
    engine::Event<> OnInterstitialRequestFailed;
    engine::Event<> OnInterstitialRequestSuccess;
    engine::Event<> OnInterstitialShowSuccess;
    engine::Event<> OnInterstitialClosed;
    engine::Event<> OnInterstitialEnd;
    engine::Event<> OnInterstitialClicked;
    engine::Event<> OnInitRewardAds;
    engine::Event<> OnRewardVideoRequest;
    engine::Event<> OnRewardVideoShowSuccess;
    engine::Event<> OnRewardVideoClosed;
    engine::Event<> OnRewardedVideoAdsRequestSuccess;
    engine::Event<> OnRewardedVideoAdEnded;
    engine::Event<> OnRewardedVideoAdRequestFailed;
    engine::Event<> OnRewardedVideoAdClicked;

    virtual std::string Name() const = 0;
    /// Hands the parameter text (which carries the secret key) to the plugin.
    virtual void ActiveOstrel(const std::string& parmas) = 0;
    /// The start routine, run on the helper's object.
    virtual engine::Routine Initialize() = 0;
    virtual void OnApplicationPaused(bool isPaused) = 0;
    virtual void OnEnabled() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardVideo() = 0;
    virtual void ShowBanner() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsRewardVideoReady() const = 0;
};

}  // namespace rr

/*
 * Turns the events and calls of one ad network SDK into those of an ad adapter. Initialize stores
 * the key and starts the interstitial, rewarded and, when active, banner units; each unit
 * subscribes lambdas that log an SDK event and mostly raise the adapter's own. Interstitials share
 * two flags: requestingInterstitial marks a load under way, showingInterstitial an ad to be shown
 * as soon as it loads. After an interstitial closes or fails to show, the next one is loaded.
 * Rewarded videos are never requested here, only checked and shown. Sdk() throws when the network
 * is gone, so its callers either catch or pass the exception on.
 */
#include "game/services/ads/AdsIronSource.h"

#include "game/core/Development.h"
#include "game/services/UserPropertiesTracker.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace rr {
namespace {

using Error = SimAdNetwork::Error;

// Code 7 with the description "no ad" gives "7, description : no ad"; the callers put their own
// "code:" in front.
std::string ErrorText(const Error& e) {
    return std::to_string(e.code) + ", description : " + e.description;
}

SimAdNetwork::BannerPlace PlaceOf(AdsBannerPosition position) {
    return position == AdsBannerPosition::TOP ? SimAdNetwork::BannerPlace::Top : SimAdNetwork::BannerPlace::Bottom;
}

}  // namespace

AdsIronSource::AdsIronSource(SimAdNetwork& sdk, bool bannerActive) : _sdk(sdk), _bannerActive(bannerActive) {}

// Throws instead of returning null, so a caller can handle a lost SDK and an error thrown by the
// SDK in one catch.
SimAdNetwork& AdsIronSource::Sdk() const {
    SimAdNetwork* sdk = _sdk.get();
    if (!sdk) throw std::runtime_error("the ad network SDK is gone");
    return *sdk;
}

// The tracker is a raw pointer and is used only before the wait, so it need not live through the
// second that follows. A null tracker just skips SetUID.
engine::Routine AdsIronSource::Initialize(std::string keyIronsource, UserPropertiesTracker* userPropertiesTracker) {
    APP_KEY = std::move(keyIronsource);
    Development::Log("Ads - Initializing IronSource:", LogType::Warning);
    initialized = false;
    try {
        SimAdNetwork& sdk = Sdk();
        sdk.setClientSideCallbacks(true);
        const std::string advertiserId = sdk.getAdvertiserId();
        Development::Log("Ads - IronSource Advertiser Id : " + advertiserId);
        Development::Log("Ads - IronSource validateIntegration");
        sdk.validateIntegration();
        Development::Log("Ads - IronSource: Ostrel version " + std::string(SimAdNetwork::pluginEngineVersion()));
        sdk.setUserId(advertiserId);
        StartInterstitialUnit();
        StartRewardVideoUnit();
        if (_bannerActive) StartBannerUnit();
        OnEnabled();
        // Set only after every wanted unit has started, so an exception from any of them leaves it
        // false.
        initialized = true;
        if (userPropertiesTracker) userPropertiesTracker->SetUID(advertiserId);
    } catch (const std::exception& e) {
        // The adapter stays not initialised; the ad layer lists it for nothing. The SDK's errors
        // never carry the key.
        Development::Log(std::string("Ads - IronSource could not start: ") + e.what(), LogType::Warning);
    }
    // Raised after success and failure alike, so a listener counting adapters is not left waiting
    // for a failed one. It must read initialized to tell the two apart.
    OnInitialized.Invoke();

    co_await engine::WaitForSecondsRealtime{1.0f};
    try {
        RequestInterstial(false);
    } catch (const std::exception&) {
        // Not started: there is nothing to preload.
    }
}

// Runs once: the flag keeps a second Initialize from subscribing the listeners twice. It is set
// after init, so an init that throws can be tried again. The lambdas capture this, so the
// connections in _sdkCallbacks must not outlive the adapter.
void AdsIronSource::StartInterstitialUnit() {
    if (isInitInterstitialAds) return;
    SimAdNetwork& sdk = Sdk();
    sdk.init(APP_KEY, SimAdNetwork::Unit::Interstitial);
    isInitInterstitialAds = true;
    _sdkCallbacks.emplace_back(sdk.interstitialReady.AddListener([this] {
        Development::Log("Ads - IronSource interstitial ready");
        requestingInterstitial = false;
        // True only when the load came from ShowInterstitial; a preload just stays ready. The show
        // starts before OnInterstitialRequestSuccess goes out.
        if (showingInterstitial) ShowReadyInterstitial();
        OnInterstitialRequestSuccess.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.interstitialLoadFailed.AddListener([this](const Error& e) {
        Development::Log("Ads - IronSource interstitial not loaded, code: " + ErrorText(e));
        ++nInterstitialAttempts;
        // Stops once the count reaches the maximum. With a maximum of 3, failures 1 and 2 load
        // again and failure 3 clears both flags. During the retries the flags keep their values,
        // so a wanted ad still shows if a later load succeeds. OnInterstitialRequestFailed goes
        // out for each failure, not just the last.
        if (nInterstitialAttempts > MAX_INTERSTITIAL_ATTEMPTS - 1) {
            showingInterstitial = false;
            requestingInterstitial = false;
        } else {
            try {
                Sdk().loadInterstitial();
            } catch (const std::exception&) {
                requestingInterstitial = false;
            }
        }
        OnInterstitialRequestFailed.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.interstitialShowSucceeded.AddListener([this] {
        Development::Log("Ads - IronSource interstitial shown");
        OnInterstitialShowSuccess.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.interstitialShowFailed.AddListener([this](const Error& e) {
        Development::Log("Ads - IronSource interstitial not shown, code :  " + ErrorText(e));
        // A failed show raises the same event as a failed load. It goes out before the new load
        // starts, so listeners hear of this failure before any from that load.
        OnInterstitialRequestFailed.Invoke();
        RequestInterstial(false);
    }));
    _sdkCallbacks.emplace_back(sdk.interstitialClicked.AddListener([this] {
        Development::Log("Ads - IronSource interstitial clicked");
        OnInterstitialClicked.Invoke();
    }));
    _sdkCallbacks.emplace_back(
        sdk.interstitialOpened.AddListener([] { Development::Log("Ads - IronSource interstitial opened"); }));
    _sdkCallbacks.emplace_back(sdk.interstitialClosed.AddListener([this] {
        Development::Log("Ads - IronSource interstitial closed");
        OnInterstitialClosed.Invoke();
        RequestInterstial(false);
    }));
    _sdkCallbacks.emplace_back(sdk.interstitialRewarded.AddListener([this] {
        Development::Log("Ads - IronSource interstitial rewarded");
        OnInterstitialRewareded.Invoke();
    }));
}

// Same once-only pattern as the interstitial unit. No listener here loads a video; the SDK reports
// by itself when one becomes available.
void AdsIronSource::StartRewardVideoUnit() {
    if (isInitRewardVideoAds) return;
    SimAdNetwork& sdk = Sdk();
    sdk.init(APP_KEY, SimAdNetwork::Unit::RewardedVideo);
    isInitRewardVideoAds = true;
    _sdkCallbacks.emplace_back(sdk.rewardedVideoOpened.AddListener([this] {
        Development::Log("Ads - IronSource rewarded video opened");
        OnRewardVideoOpened.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.rewardedVideoClosed.AddListener([this] {
        Development::Log("Ads - IronSource rewarded video closed");
        OnRewardVideoClosed.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.rewardedVideoAvailabilityChanged.AddListener([this](bool available) {
        Development::Log(std::string("Ads - IronSource rewarded video ready = ") + (available ? "True" : "False"));
        // The event carries no value, so a listener must call IsRewardVideoAvailable to learn the
        // new state.
        OnRewardedVideoAvailabilityChanged.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.rewardedVideoStarted.AddListener([this] {
        Development::Log("Ads - IronSource rewarded video started");
        OnRewardedVideoAdStarted.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.rewardedVideoEnded.AddListener([this] {
        Development::Log("Ads - IronSource rewarded video ended");
        OnRewardedVideoAdEnded.Invoke();
    }));
    // The SDK's amount and name are only logged. What the player receives is decided by whoever
    // listens to the event.
    _sdkCallbacks.emplace_back(sdk.rewardedVideoRewarded.AddListener([this](int amount, const std::string& name) {
        Development::Log("Ads - IronSource rewarded video rewarded: amount = " + std::to_string(amount) +
                         " name = " + name);
        OnRewardedVideoAdRewarded.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.rewardedVideoShowFailed.AddListener([this](const Error& e) {
        Development::Log("Ads - IronSource rewarded video failed, code :  " + ErrorText(e));
        OnRewardedVideoAdShowFailed.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.rewardedVideoClicked.AddListener([this] {
        Development::Log("Ads - IronSource rewarded video clicked");
        OnRewardedVideoAdClicked.Invoke();
    }));
}

void AdsIronSource::StartBannerUnit() {
    if (isIniBannerAds) return;
    SimAdNetwork& sdk = Sdk();
    sdk.init(APP_KEY, SimAdNetwork::Unit::Banner);
    isIniBannerAds = true;
    _sdkCallbacks.emplace_back(sdk.bannerLoaded.AddListener([this] {
        Development::Log("Ads - IronSource banner loaded");
        requestingBanner = false;
        OnBannerAdLoaded.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.bannerClicked.AddListener([this] {
        Development::Log("Ads - IronSource banner click");
        OnBannerAdClicked.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.bannerLoadFailed.AddListener([this](const Error&) {
        Development::Log("Ads - IronSource banner loaded fail");
        requestingBanner = false;
        OnBannerAdLoadFailed.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.bannerLeftApplication.AddListener([this] {
        Development::Log("Ads - IronSource banner left");
        OnBannerAdLeftApplication.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.bannerScreenDismissed.AddListener([this] {
        Development::Log("Ads - IronSource banner dissmiss");
        OnBannerAdScreenDismissed.Invoke();
    }));
    _sdkCallbacks.emplace_back(sdk.bannerScreenPresented.AddListener([this] {
        Development::Log("Ads - IronSource banner present");
        OnBannerAdScreenPresented.Invoke();
    }));
}

void AdsIronSource::OnApplicationPaused(bool isPaused) {
    try {
        Sdk().onApplicationPause(isPaused);
    } catch (const std::exception&) {
        // Nothing to tell a network that is gone.
    }
}

// A ready ad shows at once; otherwise a load starts and the ready listener shows the ad. While a
// load is under way the call returns without raising an event, so a caller needs its own timeout.
void AdsIronSource::ShowInterstitial() {
    if (showingInterstitial || requestingInterstitial) return;
    if (!Sdk().isInterstitialReady()) {
        RequestInterstial(true);
        return;
    }
    showingInterstitial = false;
    ShowReadyInterstitial();
}

void AdsIronSource::ShowReadyInterstitial() {
    // Cleared before the show, so a later ready event, such as that of the preload after closing,
    // does not show a second ad.
    showingInterstitial = false;
    try {
        Sdk().showInterstitial();
        OnInterstitialClicked.Invoke();  // the ad layer counts a shown interstitial as a click
    } catch (const std::exception&) {
        OnInterstitialRequestFailed.Invoke();
    }
}

// Starts a fresh series of attempts. The flags are set before the SDK call, so its answer finds
// them in place. Exceptions reach the caller.
void AdsIronSource::RequestInterstial(bool thenShow) {
    nInterstitialAttempts = 0;
    showingInterstitial = thenShow;
    requestingInterstitial = true;
    Sdk().loadInterstitial();
}

// The return inside the try is the only way past the last line, so no video, a lost SDK and a show
// that throws all end in OnRewardedVideoAdShowNotReady.
void AdsIronSource::ShowRewardVideo() {
    try {
        SimAdNetwork& sdk = Sdk();
        if (sdk.isRewardedVideoAvailable()) {
            sdk.showRewardedVideo();
            return;
        }
    } catch (const std::exception&) {
        // Reported below, as a video that is not ready.
    }
    OnRewardedVideoAdShowNotReady.Invoke();
}

// Reads the reference directly rather than through Sdk(), so a lost network counts as no video
// instead of throwing.
bool AdsIronSource::IsRewardVideoAvailable() const {
    const SimAdNetwork* sdk = _sdk.get();
    return sdk && sdk->isRewardedVideoAvailable();
}

// Shared by both banner calls below. An exception becomes OnBannerAdLoadFailed, the event a failed
// load raises too.
void AdsIronSource::LoadBanner(const AdsBannerSize& size, AdsBannerPosition position, std::string_view placementName) {
    Development::Log("[AdsIronSource] show banner");
    try {
        Sdk().loadBanner(size.Width(), size.Height(), PlaceOf(position), std::string(placementName));
    } catch (const std::exception&) {
        OnBannerAdLoadFailed.Invoke();
    }
}

void AdsIronSource::ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position) {
    LoadBanner(size, position, {});
}

void AdsIronSource::ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position,
                                           std::string_view placementName) {
    LoadBanner(size, position, placementName);
}

// Unlike LoadBanner, this marks the request in requestingBanner, which the loaded and load-failed
// listeners clear, and lets exceptions through to the caller.
void AdsIronSource::RequestBanner(bool thenShow) {
    showingBanner = thenShow;
    requestingBanner = true;
    Sdk().loadBanner(350, 100, PlaceOf(positionBannerAds));
}

// Raises no event on an exception, so hiding is harmless when the banner unit was never started;
// DestroyBannerAds does the same.
void AdsIronSource::HideBannerAds() {
    try {
        Sdk().hideBanner();
    } catch (const std::exception&) {
        // No banner unit: nothing shows.
    }
}

void AdsIronSource::DestroyBannerAds() {
    try {
        Sdk().destroyBanner();
    } catch (const std::exception&) {
        // No banner unit: nothing to destroy.
    }
}

}  // namespace rr

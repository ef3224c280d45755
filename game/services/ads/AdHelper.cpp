/*
 * Runs ad requests across a list of providers and turns their events into callbacks, analytics
 * events and user counters. Initialize() makes the providers, subscribes to them and starts them;
 * once all have reported, the ready ones are listed in order of preference. A show request stores
 * its callbacks in member slots, starts a timeout and calls the first listed provider. The
 * provider's events then move on to the next provider or end the request. Ending follows one
 * order: take the callback out, clear the request, then call it, so that a callback may start a
 * new request.
 */
#include "game/services/ads/AdHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/app/GameInitialManager.h"
#include "game/core/Development.h"
#include "game/core/SingletonMono.h"
#include "game/services/AnalyticService.h"
#include "game/services/UserPropertiesTracker.h"
#include "game/services/ads/AdsIronSource.h"
#include "game/services/ads/sim/SimAdNetwork.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace rr {
namespace {

std::string_view TrueFalse(bool value) { return value ? "True" : "False"; }

// Runs a caller's callback taken out of its slot first, so the callback may start a new request.
void Call(AdHelper::Callback callback) {
    // Calling an empty std::function throws, and callers may leave out any callback.
    if (callback) callback();
}

}  // namespace

AdHelper* AdHelper::Instance() {
    AdHelper* live = FirstInstance<AdHelper>::Get();
    if (!live) engine::Log::Error("Adhelper instance is null, is this an error?");
    return live;
}

void AdHelper::Awake() { FirstInstance<AdHelper>::Claim(*this); }

void AdHelper::OnDestroy() {
    // An instance that does not hold the claim leaves here, with nothing to undo.
    if (!FirstInstance<AdHelper>::Release(*this)) return;
    // The handlers capture this object, so they are disconnected before anything they use is
    // cleared.
    for (engine::Connection& c : _providerListeners) c.Disconnect();
    _providerListeners.clear();
    // These lists hold plain pointers to providers owned by adsProvidersMap, so they are emptied
    // before the map lets the providers go.
    interstitialProviders.clear();
    rewardVideoProviders.clear();
    adsProvidersMap.clear();
}

void AdHelper::OnApplicationPause(bool paused) {
    // Goes to every provider made, including those that were not ready and are in neither show
    // list.
    for (auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(paused);
}

// ---- initialisation ----

std::shared_ptr<AdsProvider> AdHelper::MakeProvider(const std::string& name) {
    // A name without an adapter gives null; Initialize() skips it, and OnProviderInitialized()
    // later logs that it won't be used.
    if (name != AdsIronSource::NAME) return nullptr;
    // The settings may be absent. The network then gets default settings and banners count as
    // active.
    const auto* initial = gameObject().engine().FindObjectOfType<GameInitialManager>(true);
    const InitialSettingData* settings = initial ? initial->InitSettingData() : nullptr;
    // The network stand-in lives on this object; one put there already keeps its configuration.
    SimAdNetwork* sdk = gameObject().GetComponent<SimAdNetwork>();
    if (!sdk) {
        sdk = &gameObject().AddComponent<SimAdNetwork>();
        std::vector<std::string> errors;
        // Parse errors do not stop the set-up: the network is configured with what Parse returned,
        // and the errors are logged afterwards.
        sdk->Configure(settings ? SimAdSettings::Parse(settings->ad_network, errors) : SimAdSettings{});
        for (const std::string& e : errors) engine::Log::Error("Ads - " + e);
    }
    return std::make_shared<AdsIronSource>(*sdk, settings ? settings->is_banner_active : true);
}

void AdHelper::Initialize(const std::string& keyIronsource, UserPropertiesTracker* userPropertiesTracker) {
    // Once a provider exists, a second call does nothing, so listeners are not attached twice. If
    // no provider was made, a later call tries again.
    if (!adsProvidersMap.empty()) return;
    _tracker = userPropertiesTracker;
    for (const std::string& name : adsProviders) {
        // A name listed twice gets one provider. The count in OnProviderInitialized() is compared
        // with the map's size, so it expects one report per provider.
        if (adsProvidersMap.count(name)) continue;
        if (auto provider = MakeProvider(name)) adsProvidersMap.emplace(name, std::move(provider));
    }
    nInitializedAdsProviders = 0;
    // Copied first: an adapter may report at once, while the map is walked.
    std::vector<std::shared_ptr<AdsProvider>> providers;
    for (auto& [name, provider] : adsProvidersMap) providers.push_back(provider);
    // All providers are listened to before any is started; a report made during start-up would
    // otherwise be missed and the count would never be complete.
    for (const auto& provider : providers) Listen(*provider);
    // The tracker is the ad layer's: the adapters are not handed it.
    for (const auto& provider : providers) StartCoroutine(provider->Initialize(keyIronsource, nullptr));
}

void AdHelper::OnProviderInitialized() {
    ++nInitializedAdsProviders;
    // The show lists are built only on the last report: with two providers, the first report makes
    // the count 1 and returns, the second makes it 2 and goes on. Until then both lists are empty
    // and requests find no provider.
    if (nInitializedAdsProviders != static_cast<std::int32_t>(adsProvidersMap.size())) return;
    interstitialProviders.clear();
    rewardVideoProviders.clear();
    // Walking the configured names, not the map, keeps their order, which is the order in which
    // providers are tried.
    for (const std::string& name : adsProviders) {
        AdsProvider* provider = GetAdsProvider(name);
        if (!provider) {
            Development::Log("Ads - Ads provider " + name + " won't be used");
            continue;
        }
        // Readiness is read once, here. A provider that is not ready for a kind of ad now stays
        // out of that list, though it can still be in the other one.
        if (provider->IsInterstitialReady()) interstitialProviders.push_back(provider);
        if (provider->IsRewardVideoReady()) rewardVideoProviders.push_back(provider);
    }
}

void AdHelper::Listen(AdsProvider& p) {
    auto on = [this](engine::Event<>& event, std::function<void()> handler) {
        // Each connection is kept so that OnDestroy() can disconnect it.
        _providerListeners.push_back(event.AddListener(std::move(handler)));
    };
    // Captured by the handlers that need to name the provider. The map keeps the provider alive
    // until after they are disconnected.
    const AdsProvider* self = &p;
    on(p.OnInitialized, [this] { OnProviderInitialized(); });
    on(p.OnInterstitialRequest, [this] {
        Development::Log("Ads - OnInterstitialRequest");
        SendWith("FullAds_Request_Failed", {{"Error", "Request fail"}});
    });
    on(p.OnInterstitialRequestFailed, [this] { InterstitialFailed(); });
    on(p.OnInterstitialRequestSuccess, [this] {
        Development::Log("Ads - OnInterstitialRequestSuccess");
        Send("FullAds_Request_Success");
    });
    on(p.OnInterstitialShowSuccess, [this] { HandleInterstitialShown(); });
    on(p.OnInterstitialShowFailed, [this] { HandleInterstitialShowFailed(); });
    on(p.OnInterstitialClosed, [this] { HandleInterstitialClosed(); });
    on(p.OnInterstitialRewareded, [this] {
        Development::Log("Ads - OnInterstitialRewareded");
        IsOpeningIntertitial = false;
    });
    on(p.OnInterstitialClicked, [this] {
        Development::Log("Ads - OnInterstitialClicked");
        Send("FullAds_Click", &UserPropertiesTracker::AddInterstitialClickCount);
    });
    on(p.OnRewardVideoOpened, [this] { HandleRewardOpened(); });
    on(p.OnRewardVideoClosed, [this] { HandleRewardClosed(); });
    on(p.OnRewardedVideoAvailabilityChanged, [] { Development::Log("Ads - OnRewardedVideoAvailabilityChanged"); });
    on(p.OnRewardedVideoAdStarted, [this] {
        Development::Log("Ads - OnRewardedVideoAdStarted");
        SendWith("VideoAds_Show", {{"reward", RewardText()}, {"ClickType", ClickTypeText()}},
                  &UserPropertiesTracker::AddRewardVideoShowCount);
    });
    on(p.OnRewardedVideoAdEnded, [this] {
        Development::Log("Ads - OnRewardedVideoAdEnded");
        StopRewardTimeout();
        Send("VideoAds_End");
    });
    on(p.OnRewardedVideoAdRewarded, [this, self] { HandleRewarded(*self); });
    on(p.OnRewardedVideoAdShowFailed, [this, self] { HandleRewardShowFailed(*self); });
    on(p.OnRewardedVideoAdShowNotReady, [this] { Send("VideoAds_Show_NotReady"); });
    on(p.OnRewardedVideoAdClicked, [this] {
        Development::Log("Ads - OnRewardVideoClicked");
        SendWith("VideoAds_Click", {{"reward", RewardText()}}, &UserPropertiesTracker::AddRewardVideoClickCount);
    });
    on(p.OnBannerOpen, [] {});
    // Call() receives a copy, so the banner slots stay set and run again on each later banner
    // event, unlike the one-shot interstitial and video callbacks.
    on(p.OnBannerWatched, [this] { Call(onBannerWatched); });
    on(p.OnBannerAdLoaded, [this] { Send("bannerads_show", &UserPropertiesTracker::AddBannerAdsShowCount); });
    on(p.OnBannerAdClicked, [this] {
        Development::Log("Ads - OnBannerAdClicked");
        Send("bannerads_click", &UserPropertiesTracker::AddBannerAdsClickCount);
    });
    on(p.OnBannerAdLoadFailed, [this] { Call(onBannerFailed); });
    on(p.OnBannerAdLeftApplication, [] {});
    on(p.OnBannerAdScreenDismissed, [] {});
    on(p.OnBannerAdScreenPresented, [] {});
}

AdsProvider* AdHelper::GetAdsProvider(std::string_view name) const {
    const auto it = adsProvidersMap.find(name);
    return it == adsProvidersMap.end() ? nullptr : it->second.get();
}

bool AdHelper::IsAdsProviderInitialized(std::string_view name) const {
    const AdsProvider* provider = GetAdsProvider(name);
    // The answer is the provider's interstitial readiness; an unknown name gives false.
    return provider && provider->IsInterstitialReady();
}

// ---- analytics ----

void AdHelper::Send(std::string_view name, void (UserPropertiesTracker::*counter)()) { SendWith(name, {}, counter); }

void AdHelper::SendWith(std::string_view name, std::vector<std::pair<std::string, std::string>> params,
                         void (UserPropertiesTracker::*counter)()) {
    // An empty parameter list is sent as none, not as an empty list, because the back ends tell
    // the two apart.
    std::optional<AnalyticParams> data;
    if (!params.empty()) {
        data.emplace();
        for (auto& [key, value] : params) data->push_back(AnalyticParam{std::move(key), std::move(value)});
    }
    SingletonMono<AnalyticService>::Instance()->LogEvent(name, data, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
    // The counter is optional, and so is the tracker: without one the event is still sent and only
    // the count is skipped.
    if (counter)
        if (UserPropertiesTracker* tracker = _tracker.get()) (tracker->*counter)();
}

std::string AdHelper::RewardText() const { return std::string(RewardTypeName(typeReward)); }
std::string AdHelper::ClickTypeText() const { return std::string(ClickShowAdsTypeName(clickShowAdsType)); }

// ---- interstitials ----

void AdHelper::ShowInterstitial(Callback successCallback, Callback failCallback, ClickShowAdsType type) {
    Development::Log("Ads - Trigger interstitial");
    Send("FullAds_Show_Ready");
    clickShowAdsType = type;
    onIntertitialWatched = std::move(successCallback);
    onIntertitialFailed = std::move(failCallback);
    _interstitialPending = true;
    indexIntertitialAdsRetry = 0;
    // Started before the provider is called: a provider that answers at once stops this timer,
    // whereas one started afterwards would outlive the answer.
    StartInterstitialTimeout();
    if (interstitialProviders.empty()) {
        Development::Log("Ads - There is no interstitial provider");
        return;  // the timeout fails the request
    }
    Send("FullAds_Click", &UserPropertiesTracker::AddInterstitialClickCount);
    Send("FullAds_Request");
    iInterstitalProvider = 0;
    IsOpeningIntertitial = true;
    interstitialProviders.front()->ShowInterstitial();
    // Sent after the show call, so the events of a provider that answers at once come before it.
    Send("fullads_user_all_show");
}

void AdHelper::StopInterstitialTimeout() {
    // The handle is zeroed as it is handed over, which makes a second stop harmless.
    if (_interstitialTimeout) StopCoroutine(std::exchange(_interstitialTimeout, 0));
}

void AdHelper::StartInterstitialTimeout() {
    StopInterstitialTimeout();
    _interstitialTimeout = StartCoroutine(InterstitialTimeout());
}

engine::Routine AdHelper::InterstitialTimeout() {
    co_await engine::WaitForSecondsRealtime{kTimeoutSeconds};
    // Without this, ending the request or starting the next timeout below would try to stop the
    // routine that is running.
    _interstitialTimeout = 0;  // this routine ends here or starts its successor
    try {
        // A retry starts over from the first provider, even if the request had moved on to a later
        // one.
        iInterstitalProvider = 0;
        ++indexIntertitialAdsRetry;
        // Joins the failure path of an adapter that throws. The list is checked only after the
        // wait, so providers that became ready meanwhile are still used.
        if (interstitialProviders.empty()) throw std::runtime_error("no interstitial provider");
        interstitialProviders.front()->ShowInterstitial();
        if (!_interstitialPending) co_return;  // the adapter answered at once
        // With NumberRetryIntertitial at 2, for example, the first and second timeouts raise the
        // index to 1 and 2, both below 3, and wait again; the third makes it 3 and gives up. The
        // show call above is repeated on each of the three.
        if (indexIntertitialAdsRetry < NumberRetryIntertitial + 1) {
            StartInterstitialTimeout();
            co_return;
        }
        Send("FullAds_Show_NotReady");
        IsOpeningIntertitial = false;
        indexIntertitialAdsRetry = 0;
        // Taken out before EndInterstitialRequest() empties the slots. Ending the request after
        // the callback would wipe out a new request started inside it.
        Callback fail = std::move(onIntertitialFailed);
        EndInterstitialRequest();
        Call(std::move(fail));
    } catch (const std::exception&) {
        Callback fail = std::move(onIntertitialFailed);
        EndInterstitialRequest();
        Call(std::move(fail));
    }
}

// Drops both callbacks without running them, so a caller that wants to report an outcome moves its
// callback out first.
void AdHelper::EndInterstitialRequest() {
    _interstitialPending = false;
    onIntertitialWatched = {};
    onIntertitialFailed = {};
    StopInterstitialTimeout();
}

void AdHelper::InterstitialFailed() {
    Development::Log("Ads - Cannot open interstitial from ");
    indexTimeout = 0;
    IsOpeningIntertitial = false;
    ++iInterstitalProvider;
    StopInterstitialTimeout();
    // A failure with no request waiting (a preload) ends here; a request hears of it once.
    if (!_interstitialPending) return;
    const auto count = static_cast<std::int32_t>(interstitialProviders.size());
    // Moves on to the next provider in the list. With two providers, the first failure makes the
    // index 1 and tries the second; the next makes it 2, which is past the end, and the request
    // fails.
    if (iInterstitalProvider < count && interstitialProviders[iInterstitalProvider]) {
        AdsProvider* next = interstitialProviders[iInterstitalProvider];
        Development::Log("Ads - Try to open interstitial from " + next->Name());
        // Each provider tried gets a full timeout of its own, again started before the show call.
        // The retry index is not reset, so the limit on retries covers the whole request.
        StartInterstitialTimeout();
        next->ShowInterstitial();
        return;
    }
    Development::Log("Ads - Opening interstitial completely failed");
    Callback fail = std::move(onIntertitialFailed);
    EndInterstitialRequest();
    Call(std::move(fail));
    Send("FullAds_Show_NotReady");
}

void AdHelper::HandleInterstitialShown() {
    // The time limit covers the wait for an ad, not the viewing. The request itself stays pending,
    // since success is reported on closing.
    StopInterstitialTimeout();
    IsOpeningIntertitial = false;
    SendWith("FullAds_Show", {{"ClickType", ClickTypeText()}}, &UserPropertiesTracker::AddInterstitialShowCount);
}

void AdHelper::HandleInterstitialShowFailed() {
    Development::Log("Ads - OnInterstitialShowFailed");
    StopInterstitialTimeout();
    IsOpeningIntertitial = false;
    Send("FullAds_Show_Failed");
}

void AdHelper::HandleInterstitialClosed() {
    StopInterstitialTimeout();
    // Taken at closing, so time spent watching the ad does not count towards the time since the
    // last one.
    interstitialShownTime = engine::Time::realtimeSinceStartup();
    SendWith("FullAds_Finish", {{"ClickType", ClickTypeText()}}, &UserPropertiesTracker::AddInterstitialFinishCount);
    Callback success = std::move(onIntertitialWatched);
    EndInterstitialRequest();
    Call(std::move(success));
}

// ---- rewarded videos ----

bool AdHelper::RewardVideoAvailable() const {
    // One provider with a video is enough, even if it is not the first; ShowRewardVideo() still
    // starts with the first and reaches the others through show failures.
    for (const AdsProvider* provider : rewardVideoProviders)
        if (provider->IsRewardVideoAvailable()) return true;
    return false;
}

void AdHelper::ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed, Callback onClosed) {
    clickShowAdsType = ClickShowAdsType::RewardVideoAds;
    Send("VideoAds_Show_Ready");
    // None of the ignored request's callbacks run, but its VideoAds_Show_Ready has already been
    // sent.
    if (openingRewardVideo) return;  // one video at a time: this request is ignored
    onRewardVideoWatched = std::move(onWatched);
    onRewardVideoFailed = std::move(onFailed);
    onRewardVideoClosed = std::move(onClosed);
    typeReward = type;
    // Fails at once, where an interstitial request without a provider waits for its timeout.
    if (rewardVideoProviders.empty()) {
        Development::Log("Ads - There is no rewarded video provider");
        Callback fail = std::move(onRewardVideoFailed);
        EndRewardRequest();
        Call(std::move(fail));
        return;
    }
    Send("VideoAds_Request");
    // Set before the provider is called, because the handlers for a reward and for a final show
    // failure do nothing while it is false.
    openingRewardVideo = true;
    SendWith("VideoAds_Click", {{"reward", RewardText()}}, &UserPropertiesTracker::AddRewardVideoClickCount);
    iRewardVideoProvider = 0;
    StopRewardTimeout();
    // Runs once per request: moving to another provider does not restart it, so loading has one
    // time limit in all.
    _rewardTimeout = StartCoroutine(RewardTimeout());
    rewardVideoProviders.front()->ShowRewardVideo();
}

void AdHelper::StopRewardTimeout() {
    if (_rewardTimeout) StopCoroutine(std::exchange(_rewardTimeout, 0));
}

engine::Routine AdHelper::RewardTimeout() {
    co_await engine::WaitForSecondsRealtime{kTimeoutSeconds};
    _rewardTimeout = 0;
    Development::Log("Ads - Loading rewarded video time out " + std::string(TrueFalse(openingRewardVideo)) +
                     " isOpen " + std::string(TrueFalse(openingRewardVideo)) + " callback " +
                     (onRewardVideoFailed ? "set" : "none"));
    if (!openingRewardVideo) co_return;
    Callback fail = std::move(onRewardVideoFailed);
    // Also drops the watched callback, so a reward that arrives late has none of this request's
    // callbacks left to run.
    EndRewardRequest();
    if (fail) {
        fail();
        Send("VideoAds_Request_Failed");
    }
}

void AdHelper::EndRewardRequest() {
    openingRewardVideo = false;
    onRewardVideoWatched = {};
    onRewardVideoFailed = {};
    onRewardVideoClosed = {};
    StopRewardTimeout();
}

void AdHelper::HandleRewardOpened() {
    Development::Log("Ads - OnRewardVideoOpened");
    openingRewardVideo = true;
    // Loading is over, so the timeout must not end a video that is being watched.
    StopRewardTimeout();
    SendWith("VideoAds_Show", {{"reward", RewardText()}, {"ClickType", ClickTypeText()}},
              &UserPropertiesTracker::AddRewardVideoShowCount);
}

void AdHelper::HandleRewarded(const AdsProvider& provider) {
    Development::Log("Ads - on reward video watched " + provider.Name());
    StopRewardTimeout();
    if (!openingRewardVideo) return;  // closed first: nothing is granted
    // Cleared before the callback runs, so a repeated reward event for the same video grants
    // nothing. The closed callback stays in its slot for the close event.
    openingRewardVideo = false;
    skipNextInterstitial = true;
    Call(std::exchange(onRewardVideoWatched, {}));
    SendWith("VideoAds_Finish", {{"reward", RewardText()}, {"ClickType", ClickTypeText()}},
              &UserPropertiesTracker::AddRewardVideoFinishCount);
}

void AdHelper::HandleRewardClosed() {
    Development::Log("Ads - OnRewardVideoClosed");
    StopRewardTimeout();
    // A video closed without a reward runs this callback alone: the watched and failed ones are
    // dropped by EndRewardRequest(). After an earned reward, the watched callback has already run.
    Callback closed = std::move(onRewardVideoClosed);
    EndRewardRequest();
    Call(std::move(closed));
}

void AdHelper::HandleRewardShowFailed(const AdsProvider& provider) {
    Development::Log("Ads - Cannot open rewarded video from " + provider.Name());
    ++iRewardVideoProvider;
    // With two providers, the first failure makes the index 1 and tries the second; another makes
    // it 2 and falls through to fail the request.
    if (iRewardVideoProvider < static_cast<std::int32_t>(rewardVideoProviders.size())) {
        AdsProvider* next = rewardVideoProviders[iRewardVideoProvider];
        Development::Log("Ads - Try to open rewarded video from " + next->Name());
        next->ShowRewardVideo();
        return;
    }
    // The request has already ended, by timeout for example, and its failure must not be reported
    // twice.
    if (!openingRewardVideo) return;
    Send("VideoAds_Show_Failed");
    Callback fail = std::move(onRewardVideoFailed);
    EndRewardRequest();
    Call(std::move(fail));
}

// ---- banners ----

void AdHelper::ShowBannerAds(PositionType type, AdsBannerPosition position, Callback onWatched, Callback onFailed) {
    // An empty placement selects the provider's plain banner call below.
    ShowBannerAdsPlacement(type, position, {}, std::move(onWatched), std::move(onFailed));
}

void AdHelper::ShowBannerAdsPlacement(PositionType, AdsBannerPosition position, std::string_view placement,
                                      Callback onWatched, Callback onFailed) {
    onBannerWatched = std::move(onWatched);
    onBannerFailed = std::move(onFailed);
    iRewardVideoProvider = 0;
    // Banners are shown through the first rewarded-video provider, so without one the request
    // fails at once and isShowBanner keeps its value.
    if (rewardVideoProviders.empty()) {
        Call(onBannerFailed);
        return;
    }
    isShowBanner = true;
    const AdsBannerSize size(350, 100);
    if (placement.empty())
        rewardVideoProviders.front()->ShowbannerAds(size, position);
    else
        rewardVideoProviders.front()->ShowBannerAdsPlacement(size, position, placement);
}

void AdHelper::HideBannerAds() {
    // Cleared even when there is no provider to tell.
    isShowBanner = false;
    if (!rewardVideoProviders.empty()) rewardVideoProviders.front()->HideBannerAds();
}

}  // namespace rr

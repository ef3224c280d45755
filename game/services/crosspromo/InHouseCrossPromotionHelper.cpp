/*
 * Runs the cross promotion from start-up to the closing report. Initialize builds the bridge and
 * the channels once, then requests the advertising id; the answer arrives in OnAdvertisingId,
 * which activates the first channel, subscribes to all of them and starts their routines. A show
 * request parks the caller's callback in a slot, and a plugin report or channel event later takes
 * it out and runs it. The map owns the channels, the provider list only points into it, and the
 * bridge has to outlive both.
 */
#include "game/services/crosspromo/InHouseCrossPromotionHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeBridge.h"
#include "game/app/GameInitialManager.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/resources/AssetBundleSystem.h"
#include "game/services/crosspromo/AdvertisingId.h"
#include "game/services/crosspromo/IPManager.h"
#include "game/services/crosspromo/InHouseCrossPromotionAndroid.h"
#include "game/services/crosspromo/InHouseEventCallback.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

namespace rr {
namespace {

// Serves both as the name looked for in adsProviders and as the key in the channel map, so scene
// data must spell it exactly like this.
constexpr const char* kProviderName = "Crosspromotion";

// Calls a closed callback once: it is cleared before it runs, so a report it causes cannot call it again.
void Complete(InHouseCrossPromotionHelper::ClosedCallback& slot, bool watched) {
    if (!slot) return;
    InHouseCrossPromotionHelper::ClosedCallback callback = std::move(slot);
    // A moved-from std::function is in an unspecified state, so only the explicit null makes the
    // emptiness test above reliable for the next report.
    slot = nullptr;
    callback(watched);
}

// Init callbacks may be unset, and unlike the closed ones they stay in place to run again.
void Call(const InHouseCrossPromotionHelper::Callback& callback) {
    if (callback) callback();
}

}  // namespace

// The channels, bridge, receivers and listeners are left out because they belong to the other
// helper: its provider pointers lead into its own map and its handlers capture its address. The
// callbacks, the device and the host's hooks also start empty.
InHouseCrossPromotionHelper::InHouseCrossPromotionHelper(const InHouseCrossPromotionHelper& other)
    : SingletonMono<InHouseCrossPromotionHelper>(other),
      isShowLog(other.isShowLog),
      iosSecretKey(other.iosSecretKey),
      androidSecretKey(other.androidSecretKey),
      adsProviders(other.adsProviders),
      pluginFolders(other.pluginFolders),
      backendUrl(other.backendUrl),
      offlinePromotions(other.offlinePromotions) {}

// After OnDestroy this second run finds empty lists and no bridge, so it does nothing; it matters
// when the object dies without that call.
InHouseCrossPromotionHelper::~InHouseCrossPromotionHelper() { Disconnect(); }

void InHouseCrossPromotionHelper::Start() { engine::DontDestroyOnLoad(gameObject()); }

void InHouseCrossPromotionHelper::OnDestroy() {
    Disconnect();
    SingletonMono<InHouseCrossPromotionHelper>::OnDestroy();
}

// Undoes the connections in dependency order. Listeners and receivers go first because their
// handlers capture this object, then the raw provider pointers, then the map that owns the
// channels, and last the bridge whose class the channel points to. The initialized flag stays set,
// so ActiveCPro will not build anything again afterwards.
void InHouseCrossPromotionHelper::Disconnect() {
    for (engine::Connection& c : providerListeners_) c.Disconnect();
    providerListeners_.clear();
    if (bridge_)
        for (const std::uint64_t id : receivers_) bridge_->RemoveReceiver(id);
    receivers_.clear();
    interstitialProviders.clear();
    adsProvidersMap.clear();
    bridge_.reset();  // stops the plugin
}

void InHouseCrossPromotionHelper::OnApplicationPause(bool paused) {
    for (const auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(paused);
}

// Fills only what is still empty, so scene data and values set by the host win over the start-up
// settings. With no manager or no settings the fields stay as they are.
void InHouseCrossPromotionHelper::TakeStartupSettings() {
    const auto managers = gameObject().engine().FindObjectsOfType<GameInitialManager>();
    const InitialSettingData* settings = managers.empty() ? nullptr : managers.front()->InitSettingData();
    if (!settings) return;
    if (iosSecretKey.empty()) iosSecretKey = settings->iosSecretKey;
    if (androidSecretKey.empty()) androidSecretKey = settings->androidSecretKey;
    if (backendUrl.empty()) backendUrl = settings->backend_url;
}

void InHouseCrossPromotionHelper::TakeShippedPromotions() {
    if (!offlinePromotions.empty()) return;
    const auto bundles = gameObject().engine().FindObjectsOfType<AssetBundleSystem>();
    // The bundle may not be loaded yet; the text then stays empty, and the plugin is started
    // without an offline list.
    if (bundles.empty() || !bundles.front()->bundle()) return;
    if (std::optional<std::string> text = bundles.front()->LoadText(kShippedPromotions)) offlinePromotions = std::move(*text);
}

void InHouseCrossPromotionHelper::Initialize() {
    ActiveCPro();
    RequestAdvertisingId();
}

void InHouseCrossPromotionHelper::ActiveCPro() {
    if (initialized) return;
    // Raised before the work, so a repeated Initialize skips straight to the advertising-id
    // request.
    initialized = true;
    // Both steps must come before the bridge is made, because it receives the settings text in its
    // constructor.
    TakeStartupSettings();
    TakeShippedPromotions();
    if (!bridge_) {
        nlohmann::json pluginSettings{{"backend_url", backendUrl}};
        // Empty or malformed text parses to a discarded value and a single object is not a list;
        // in either case the key is omitted from the settings.
        const nlohmann::json offline = nlohmann::json::parse(offlinePromotions, nullptr, false);
        if (offline.is_array()) pluginSettings["offline_promotions"] = offline;
        const std::string settings = pluginSettings.dump();
        bridge_ = std::make_shared<engine::NativeBridge>(
            gameObject().engine().mainThread(),
            pluginFolders.empty() ? engine::NativeBridge::DefaultFolders() : pluginFolders, settings);
        // The handlers capture this object, so the returned ids are kept for Disconnect to remove
        // them.
        receivers_.push_back(bridge_->AddReceiver(kReceiverName, "LogEvent", [this](const std::string& m) { LogEvent(m); }));
        receivers_.push_back(
            bridge_->AddReceiver(kReceiverName, "ShowPromotion", [this](const std::string& m) { OnShowPromotion(m); }));
    }
    const bool wanted = std::find(adsProviders.begin(), adsProviders.end(), kProviderName) != adsProviders.end();
    if (adsProvidersMap.empty() && wanted)
        adsProvidersMap.emplace(kProviderName, std::make_shared<InHouseCrossPromotionAndroid>(*this, *bridge_));
    // Follows the order of adsProviders and skips names without a channel: {"Other",
    // "Crosspromotion"} gives a list of one. The front entry is the one that gets activated and
    // asked for shows.
    for (const std::string& name : adsProviders)
        if (InHouseCrossPromotionProvider* provider = GetAdsProvider(name)) interstitialProviders.push_back(provider);
}

void InHouseCrossPromotionHelper::RequestAdvertisingId() {
    // The answer can arrive after this object is gone, so it holds a Ref and checks it instead of
    // capturing the bare pointer.
    AdvertisingIdCallback answer = [self = engine::Ref<InHouseCrossPromotionHelper>(this)](
                                       const std::string& id, bool tracking, const std::string& error) {
        if (InHouseCrossPromotionHelper* live = self.get()) live->OnAdvertisingId(id, tracking, error);
    };
    // A source set by the host replaces the preference store entirely and may answer whenever it
    // likes, even within this call.
    if (advertisingIdSource) return advertisingIdSource(std::move(answer));
    // Asked of the preference store, answered on the next frame as a platform answers.
    gameObject().engine().mainThread().Post([answer = std::move(answer)] {
        // Looked up when the task runs, not when it is posted. Without a store the id is empty,
        // and OnAdvertisingId stops there.
        PlayerPrefsStorage* storage = SingletonMono<PlayerPrefsStorage>::Instance();
        answer(storage ? AdvertisingIdOfThisInstall(*storage) : "", true, "");
    });
}

void InHouseCrossPromotionHelper::OnAdvertisingId(const std::string& id, bool, const std::string&) {
    advertisingId = id;
    if (advertisingId.empty()) return;
    // No channel was made, so there is nothing to activate; this also guards the front() call
    // below.
    if (interstitialProviders.empty()) return;

    CrossPromotionParameters parameters;
    parameters.advertisingId = advertisingId;
    parameters.device = device ? *device : CrossPromotionDevice::OfThisHost();
    parameters.secretKey = GetSecretKey();
    parameters.isShowLog = isShowLog;
    // The address is found before the plugin hears anything, so a failure here leaves the channels
    // untouched. Another Initialize asks for the id again and so comes back to this point.
    try {
        parameters.localAddress = localAddress ? localAddress() : IPManager::GetLocalIPAddress();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());  // the channels are not started
        return;
    }
    // Not the text itself: it carries the secret key.
    engine::Log::Info("[CrossPromotion: ] params 2 ");
    // Must precede the Initialize routines below, which pass the id and the key on to the plugin.
    interstitialProviders.front()->ActiveOstrel(parameters.Text());

    // Guards against a second id answer, which would otherwise add every handler twice.
    // Subscribing comes before the routines start, so events raised while they run are heard.
    if (!listening_) {
        listening_ = true;
        for (const auto& [name, provider] : adsProvidersMap) ListenTo(*provider);
    }
    for (const auto& [name, provider] : adsProvidersMap) StartCoroutine(provider->Initialize());
}

// Connects the channel's events to the same slots that LogEvent serves. Closed and End both
// complete with true; whichever comes first empties the slot, so the other has no effect. The
// connections are kept for Disconnect to cut.
void InHouseCrossPromotionHelper::ListenTo(InHouseCrossPromotionProvider& p) {
    auto on = [this](engine::Event<>& event, std::function<void()> handler) {
        providerListeners_.push_back(event.AddListener(std::move(handler)));
    };
    auto nothing = [] {};
    on(p.OnInitIntertitialAds, [this] { Call(OnIntertitialInitEvent); });
    on(p.OnInterstitialRequest, nothing);
    on(p.OnInterstitialRequestFailed, nothing);
    on(p.OnInterstitialRequestSuccess, nothing);
    on(p.OnInterstitialShowSuccess, nothing);
    on(p.OnInterstitialClosed, [this] { Complete(OnIntertitialClosedEvent, true); });
    on(p.OnInterstitialEnd, [this] { Complete(OnIntertitialClosedEvent, true); });
    on(p.OnInterstitialClicked, nothing);
    on(p.OnInitRewardAds, [this] { Call(OnRewardVideoInitEvent); });
    on(p.OnRewardVideoRequest, nothing);
    on(p.OnRewardVideoShowSuccess, nothing);
    on(p.OnRewardVideoClosed, [this] { Complete(OnRewardVideoClosedEvent, true); });
    on(p.OnRewardedVideoAdsRequestSuccess, nothing);
    on(p.OnRewardedVideoAdEnded, [this] { Complete(OnRewardVideoClosedEvent, true); });
    on(p.OnRewardedVideoAdRequestFailed, nothing);
    on(p.OnRewardedVideoAdClicked, nothing);
}

bool InHouseCrossPromotionHelper::Show(ClosedCallback& slot, ClosedCallback onComplete,
                                       void (InHouseCrossPromotionProvider::*show)()) {
    // Only the Android channel can report a missing plugin; for another kind the cast gives null
    // and the channel counts as available.
    const auto* android = interstitialProviders.empty()
                              ? nullptr
                              : dynamic_cast<const InHouseCrossPromotionAndroid*>(interstitialProviders.front());
    if (interstitialProviders.empty() || (android && !android->available())) {
        // Not started, or no plugin: the caller hears of the failure at once rather than never.
        engine::Log::Warning("[CrossPromotion: ] not available");
        if (onComplete) onComplete(false);
        return false;
    }
    // The slot is filled before the channel is asked, so a report that arrives during the call
    // already finds its callback.
    slot = std::move(onComplete);
    (interstitialProviders.front()->*show)();
    return true;
}

void InHouseCrossPromotionHelper::ShowIntertitialAds(ClosedCallback onComplete) {
    Show(OnIntertitialClosedEvent, std::move(onComplete), &InHouseCrossPromotionProvider::ShowInterstitial);
}

void InHouseCrossPromotionHelper::ShowRewardVideoAds(ClosedCallback onComplete) {
    Show(OnRewardVideoClosedEvent, std::move(onComplete), &InHouseCrossPromotionProvider::ShowRewardVideo);
}

void InHouseCrossPromotionHelper::ShowRewardBannerAds(ClosedCallback onComplete) {
    Show(OnBannerClosedEvent, std::move(onComplete), &InHouseCrossPromotionProvider::ShowBanner);
}

// Sorts a plugin report by its text, and the first match wins. Init, end and close must match
// exactly, while an error is recognised anywhere in the text, so it may carry details. End
// followed by close completes the callback once, since the first one clears the slot. Texts that
// match nothing are ignored.
void InHouseCrossPromotionHelper::LogEvent(const std::string& eventData) {
    namespace E = InHouseEventCallback;
    const auto failed = [&eventData](ClosedCallback& slot) {
        // An error with no show waiting is passed over without a log line.
        if (!slot) return;
        engine::Log::Error("ad request failed to load: " + eventData);
        Complete(slot, false);
    };
    if (eventData == E::videoads_init) Call(OnRewardVideoInitEvent);
    else if (eventData == E::videoads_end || eventData == E::videoads_close) Complete(OnRewardVideoClosedEvent, true);
    else if (eventData.find(E::videoads_error) != std::string::npos) failed(OnRewardVideoClosedEvent);
    else if (eventData == E::fullads_init) Call(OnIntertitialInitEvent);
    else if (eventData == E::fullads_end || eventData == E::fullads_close) Complete(OnIntertitialClosedEvent, true);
    else if (eventData.find(E::fullads_error) != std::string::npos) failed(OnIntertitialClosedEvent);
}

void InHouseCrossPromotionHelper::OnShowPromotion(const std::string& message) {
    std::string error;
    const std::optional<CrossPromotionAd> ad = CrossPromotionAd::Parse(message, &error);
    if (!ad) return engine::Log::Warning("[CrossPromotion: ] promotion not shown: " + error);
    // The ad is a local object passed by reference, so a listener that needs it after this method
    // returns must copy it.
    promotionShown.Invoke(*ad);
}

// Only tells the plugin. The caller's closed callback is not run here; it waits for the plugin's
// own report. Before the channels exist the lookup gives null and nothing happens.
void InHouseCrossPromotionHelper::PlayerClosed(CrossPromotionAd::Kind kind) {
    if (auto* android = dynamic_cast<InHouseCrossPromotionAndroid*>(GetAdsProvider(kProviderName)))
        android->CloseAds(CrossPromotionAd::KindText(kind));
}

void InHouseCrossPromotionHelper::PlayerClicked(CrossPromotionAd::Kind kind) {
    if (auto* android = dynamic_cast<InHouseCrossPromotionAndroid*>(GetAdsProvider(kProviderName)))
        android->ClickAds(CrossPromotionAd::KindText(kind));
}

std::string InHouseCrossPromotionHelper::GetSecretKey() const {
    // The iPhone player is never this build's platform.
    return androidSecretKey;
}

InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::GetAdsProvider(std::string_view name) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    // The pointer returned stays owned by the map and is invalid after Disconnect.
    const auto it = adsProvidersMap.find(name);
    return it == adsProvidersMap.end() ? nullptr : it->second.get();
}

bool InHouseCrossPromotionHelper::IsAdsProviderInitialized(std::string_view name) const {
    const InHouseCrossPromotionProvider* provider = GetAdsProvider(name);
    // An unknown name gives false; otherwise the channel's full-screen readiness stands for the
    // whole channel.
    return provider && provider->IsInterstitialReady();
}

}  // namespace rr

#pragma once
// InHouseCrossPromotionHelper: the door to the in-house cross promotion, a second ad channel that
// promotes our other games. Initialize() makes the channel (the plugin through the native bridge),
// asks for this install's advertising id and then activates the plugin with a description of the
// app and the device and the platform's secret key; the Show* operations ask it for a full-screen
// promotion, a rewarded one or a banner, and the plugin's reports (LogEvent, delivered on the
// main thread) call the stored callbacks. A promotion the plugin wants drawn is announced on
// promotionShown (CrossPromotionPresenter draws it).
// The parameter text and the secret keys never reach the log.
// Reached through SingletonMono; once started it keeps its object across scene switches.
// Does not: decide when to promote anything (no screen calls it), or draw.

#include "game/core/SingletonMono.h"
#include "game/services/crosspromo/CrossPromotionAd.h"
#include "game/services/crosspromo/CrossPromotionParameters.h"
#include "game/services/crosspromo/InHouseCrossPromotionProvider.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class NativeBridge;
}

namespace rr {

class InHouseCrossPromotionHelper : public SingletonMono<InHouseCrossPromotionHelper> {
    RR_COMPONENT(InHouseCrossPromotionHelper)

public:
    using Callback = std::function<void()>;
    using ClosedCallback = std::function<void(bool)>;
    /// (id, tracking enabled, error): the platform's answer to the advertising-id request.
    using AdvertisingIdCallback = std::function<void(const std::string&, bool, const std::string&)>;
    using AdvertisingIdSource = std::function<void(AdvertisingIdCallback)>;

    /// The object name the plugin sends its reports to.
    static constexpr const char* kReceiverName = "InHouseCrossPromotionHelper";
    /// The shipped bundle's text entry listing the promotions shown offline.
    static constexpr const char* kShippedPromotions = "promotions";

    bool isShowLog = true;
    /// Scene data; when empty at Initialize(), taken from the start-up settings.
    std::string iosSecretKey;
    std::string androidSecretKey;
    bool initialized = false;
    std::string advertisingId;
    std::vector<std::string> adsProviders{"Crosspromotion"};
    std::vector<InHouseCrossPromotionProvider*> interstitialProviders;

    Callback OnIntertitialInitEvent;
    Callback OnIntertitialEndEvent;
    ClosedCallback OnIntertitialClosedEvent;
    Callback OnRewardVideoInitEvent;
    Callback OnRewardVideoEndedEvent;
    ClosedCallback OnRewardVideoClosedEvent;
    Callback OnBannerEndedEvent;
    ClosedCallback OnBannerClosedEvent;

    // ---- set by the host before Initialize() ----
    /// Where the plugin library may be; empty: beside the program, then the build's plugins folder.
    std::vector<std::filesystem::path> pluginFolders;
    /// The back end the plugin fetches its promotions from; empty: the start-up settings' one.
    std::string backendUrl;
    /// The promotions the plugin shows offline (a JSON list in the back end's form); empty: the
    /// shipped asset bundle's "promotions" text, when the bundle is loaded.
    std::string offlinePromotions;
    /// Answers the advertising-id request; none: this install's id from the preference store, on
    /// the next frame.
    AdvertisingIdSource advertisingIdSource;
    /// What the parameter text says of the app and device; none: this host.
    std::optional<CrossPromotionDevice> device;
    /// The local address; none: IPManager::GetLocalIPAddress (which may throw).
    std::function<std::string()> localAddress;

    /// A promotion the plugin wants on screen.
    engine::Event<const CrossPromotionAd&> promotionShown;

    InHouseCrossPromotionHelper() = default;
    /// A copy keeps the scene data and starts unconnected.
    InHouseCrossPromotionHelper(const InHouseCrossPromotionHelper& other);
    ~InHouseCrossPromotionHelper() override;

    /// ActiveCPro(), then asks for the advertising id.
    void Initialize();
    /// Once: makes the channels named in adsProviders.
    void ActiveCPro();
    /// The advertising-id answer: activates and starts the channels, unless the id is empty.
    void OnAdvertisingId(const std::string& id, bool trackingEnabled, const std::string& error);

    void ShowIntertitialAds(ClosedCallback onComplete);
    void ShowRewardVideoAds(ClosedCallback onComplete);
    void ShowRewardBannerAds(ClosedCallback onComplete);

    /// A report of the plugin (InHouseEventCallback).
    void LogEvent(const std::string& eventData);

    /// The player closed or clicked the promotion on screen.
    void PlayerClosed(CrossPromotionAd::Kind kind);
    void PlayerClicked(CrossPromotionAd::Kind kind);

    std::string GetSecretKey() const;
    std::string GetAdsId() const { return advertisingId; }
    InHouseCrossPromotionProvider* GetAdsProvider(std::string_view name) const;
    bool IsAdsProviderInitialized(std::string_view name) const;

    /// The bridge, once ActiveCPro made it.
    engine::NativeBridge* bridge() const { return bridge_.get(); }

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void ListenTo(InHouseCrossPromotionProvider& provider);
    void RequestAdvertisingId();
    void TakeStartupSettings();
    void TakeShippedPromotions();
    void OnShowPromotion(const std::string& message);
    /// Stores `onComplete` in `slot` and asks the first channel; false with no channel.
    bool Show(ClosedCallback& slot, ClosedCallback onComplete, void (InHouseCrossPromotionProvider::*show)());
    void Disconnect();

    // The bridge outlives the channels that hold its classes.
    std::shared_ptr<engine::NativeBridge> bridge_;
    std::map<std::string, std::shared_ptr<InHouseCrossPromotionProvider>, std::less<>> adsProvidersMap;
    std::vector<engine::Connection> providerListeners_;
    std::vector<std::uint64_t> receivers_;
    bool listening_ = false;
};

}  // namespace rr

#pragma once
// SimAdNetwork: our stand-in for the outside ad network's SDK, with the operations and callbacks
// an adapter of that SDK uses: ad units started with the app key, the advertiser id, integration
// check, user id, interstitial load / ready / show, rewarded-video availability / show, banner
// load / hide / destroy, the application's pause, the plugin's engine-version text and the
// client-side callbacks switch. Error callbacks carry a code and a description, the reward a
// amount and a name.
// Behaviour comes from SimAdSettings and is seeded: the same settings and the same calls in the
// same frames give the same outcomes. Loads take load_seconds of real time (the engine's real-time
// clock, which runs on while the game is paused under an ad); rewarded videos load by themselves
// once their unit is started and again after every show. Every callback is delivered from Update,
// on the main thread, never inside the call that caused it.
// While an ad shows it raises presentationStarted / presentationEnded (and bannerShown /
// bannerHidden for a banner) for whoever draws it; the one who draws it calls PlayerClosed when
// the player closes it. With nobody listening, an ad closes by itself at the end of its countdown
// (watched to the end). Closing a rewarded video before its countdown ends grants nothing.
// The app key is kept, never logged or shown.
// Does not: draw anything, talk to a network, or know the game's ad layer.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/services/ads/sim/SimAdSettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class SimAdNetwork final : public engine::Component {
    RR_COMPONENT(SimAdNetwork)

public:
    enum class Unit { Interstitial, RewardedVideo, Banner };
    enum class BannerPlace { Top, Bottom };

    struct Error {
        int code = 0;
        std::string description;
    };
    /// A full-screen ad being shown.
    struct Presentation {
        enum class Kind { Interstitial, RewardedVideo };
        Kind kind = Kind::Interstitial;
        double seconds = 0.0;    ///< the countdown's length
        double startedAt = 0.0;  ///< real time it began
    };
    struct Banner {
        int width = 0;
        int height = 0;
        BannerPlace place = BannerPlace::Bottom;
        std::string placement;
    };

    // Error codes the callbacks carry.
    static constexpr int kNoFill = 509;
    static constexpr int kShowFailed = 520;
    static constexpr int kAlreadyShowing = 1036;

    SimAdNetwork() = default;
    /// Copies the settings only: a copy is a fresh network.
    SimAdNetwork(const SimAdNetwork& other);

    /// Takes `settings` (and reseeds). Call before the first unit starts.
    void Configure(const SimAdSettings& settings);
    const SimAdSettings& settings() const { return _settings; }

    // ---- SDK operations ----
    /// Starts one ad unit with the app key; a unit started again is left as it is. Throws
    /// std::invalid_argument for an empty key (the unit is not started).
    void init(std::string_view appKey, Unit unit);
    bool isUnitStarted(Unit unit) const;
    /// A stable id made from the seed.
    std::string getAdvertiserId() const;
    /// Writes which units are started to the log.
    void validateIntegration() const;
    void setUserId(std::string userId) { _userId = std::move(userId); }
    const std::string& userId() const { return _userId; }
    void setClientSideCallbacks(bool on) { _clientSideCallbacks = on; }
    bool clientSideCallbacks() const { return _clientSideCallbacks; }
    static std::string_view pluginEngineVersion();
    /// The application went to the background (true) or came back: callbacks wait meanwhile.
    void onApplicationPause(bool paused) { _paused = paused; }

    /// Loads an interstitial; ignored while one is loading, reported ready again when one is. Throws std::logic_error
    /// before the interstitial unit started (so do the other unit operations).
    void loadInterstitial();
    bool isInterstitialReady() const { return _interstitialReady; }
    void showInterstitial();
    bool isRewardedVideoAvailable() const { return _videoAvailable; }
    void showRewardedVideo();
    void loadBanner(int width, int height, BannerPlace place, std::string placementName = {});
    void hideBanner();
    void destroyBanner();

    // ---- SDK callbacks ----
    engine::Event<> interstitialReady;
    engine::Event<const Error&> interstitialLoadFailed;
    engine::Event<> interstitialShowSucceeded;
    engine::Event<const Error&> interstitialShowFailed;
    engine::Event<> interstitialClicked;
    engine::Event<> interstitialOpened;
    engine::Event<> interstitialClosed;
    engine::Event<> interstitialRewarded;
    engine::Event<> rewardedVideoOpened;
    engine::Event<> rewardedVideoClosed;
    engine::Event<bool> rewardedVideoAvailabilityChanged;
    engine::Event<> rewardedVideoStarted;
    engine::Event<> rewardedVideoEnded;
    engine::Event<int, const std::string&> rewardedVideoRewarded;
    engine::Event<const Error&> rewardedVideoShowFailed;
    engine::Event<> rewardedVideoClicked;
    engine::Event<> bannerLoaded;
    engine::Event<> bannerClicked;
    engine::Event<const Error&> bannerLoadFailed;
    engine::Event<> bannerLeftApplication;
    engine::Event<> bannerScreenDismissed;
    engine::Event<> bannerScreenPresented;

    // ---- presentation ----
    engine::Event<const Presentation&> presentationStarted;
    engine::Event<> presentationEnded;
    engine::Event<const Banner&> bannerShown;
    engine::Event<> bannerHidden;

    const std::optional<Presentation>& presenting() const { return _presenting; }
    /// Real seconds left of the current ad's countdown (0 when none shows or it is over).
    double CountdownLeft() const;
    /// The current ad's countdown has ended and been reported (a rewarded video has paid its
    /// reward): from now on closing it loses nothing. False while none shows.
    bool IsCountdownOver() const { return _presenting && _countdownOver; }
    const std::optional<Banner>& banner() const { return _bannerVisible ? _banner : kNoBanner; }
    /// The player closed the ad on screen; nothing when none shows.
    void PlayerClosed();
    /// The player tapped the ad on screen (or the banner when no full-screen ad shows).
    void PlayerClicked();

    /// Real-time callbacks still waiting to be delivered.
    std::size_t pendingCount() const { return _pending.size(); }

protected:
    void Update() override;

private:
    struct Pending {
        double due = 0.0;
        std::uint64_t order = 0;
        std::function<void()> run;
    };

    static inline const std::optional<Banner> kNoBanner{};

    double Now() const;
    /// Runs `run` from Update once `seconds` of real time have passed (0: the next Update).
    void After(double seconds, std::function<void()> run);
    /// A uniform draw in [0, 1) from the seeded stream.
    double Draw();
    void RequireUnit(Unit unit, const char* operation) const;
    void LoadVideo();
    void BeginPresentation(Presentation::Kind kind, double seconds);
    void CountdownOver(std::uint64_t presentationId);

    SimAdSettings _settings;
    std::mt19937 _random{1};
    std::string _appKey;  // kept for the units; never written anywhere
    std::string _userId;
    bool _clientSideCallbacks = false;
    bool _paused = false;
    bool _units[3] = {false, false, false};

    bool _interstitialLoading = false;
    bool _interstitialReady = false;
    bool _videoLoading = false;
    bool _videoAvailable = false;
    std::optional<Banner> _banner;
    bool _bannerVisible = false;
    std::uint64_t _bannerLoadId = 0;

    std::optional<Presentation> _presenting;
    std::uint64_t _presentationId = 0;
    bool _countdownOver = false;
    bool _attended = false;  // someone drew the ad when it began

    std::vector<Pending> _pending;
    std::uint64_t _nextOrder = 0;
};

}  // namespace rr

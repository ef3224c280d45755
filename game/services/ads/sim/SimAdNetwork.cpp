/*
 * Simulates an ad network on one queue of timed callbacks: an operation checks its unit, changes
 * flags and queues its outcome with After, and Update delivers that once it is due. Fills and show
 * failures draw from one seeded stream, so the order of draws shapes the outcomes. A full-screen
 * ad runs from BeginPresentation through CountdownOver to PlayerClosed, or straight to
 * PlayerClosed when closed early. Ids for presentations and banner loads let a callback that
 * outlived its ad do nothing.
 */
#include "game/services/ads/sim/SimAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace rr {
namespace {

// Indexed by the value of Unit, so the order must follow that enumeration.
constexpr const char* kUnitNames[] = {"interstitial", "rewarded video", "banner"};

}  // namespace

// Queued callbacks hold the source's `this`, so copying _pending would make the copy act on the
// source. The queue, flags and ids start from their defaults instead.
SimAdNetwork::SimAdNetwork(const SimAdNetwork& other) : engine::Component(other) { Configure(other._settings); }

void SimAdNetwork::Configure(const SimAdSettings& settings) {
    _settings = settings;
    _random.seed(settings.seed);
}

double SimAdNetwork::Now() const { return engine::Engine::current().time().realtimeSinceStartup; }

void SimAdNetwork::After(double seconds, std::function<void()> run) {
    _pending.push_back(Pending{Now() + seconds, _nextOrder++, std::move(run)});
}

// The shift leaves 0 to 16777215, so the quotient never reaches 1: a rate of 1 always passes the
// `<` tests and a rate of 0 never does.
double SimAdNetwork::Draw() {
    // 24 bits of the generator, the same on every standard library.
    return static_cast<double>(_random() >> 8) / 16777216.0;
}

void SimAdNetwork::Update() {
    if (_paused || _pending.empty()) return;
    const double now = Now();
    // Deliver what is due, oldest first; callbacks may queue more, which wait for the next frame
    // unless already due.
    for (;;) {
        auto due = std::min_element(_pending.begin(), _pending.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (due == _pending.end() || due->due > now + 1e-9) return;
        // Taken out and erased before it runs: the callback may queue more, and a push into
        // _pending can move the elements and leave `due` dangling.
        std::function<void()> run = std::move(due->run);
        _pending.erase(due);
        run();
    }
}

void SimAdNetwork::init(std::string_view appKey, Unit unit) {
    if (appKey.empty()) throw std::invalid_argument("the app key is empty");
    bool& started = _units[static_cast<int>(unit)];
    if (started) return;
    started = true;
    _appKey = appKey;
    if (unit == Unit::RewardedVideo) LoadVideo();
}

bool SimAdNetwork::isUnitStarted(Unit unit) const { return _units[static_cast<int>(unit)]; }

std::string SimAdNetwork::getAdvertiserId() const {
    std::mt19937 ids(_settings.seed ^ 0x5eed1dU);
    char text[40];
    std::snprintf(text, sizeof text, "sim-%08x-%08x", static_cast<unsigned>(ids()), static_cast<unsigned>(ids()));
    return text;
}

void SimAdNetwork::validateIntegration() const {
    std::string line = "Simulated ad network integration:";
    for (int i = 0; i < 3; ++i) line += std::string(" ") + kUnitNames[i] + (_units[i] ? " started;" : " off;");
    engine::Log::Info(line);
}

std::string_view SimAdNetwork::pluginEngineVersion() { return "rr-sim 1.0"; }

void SimAdNetwork::RequireUnit(Unit unit, const char* operation) const {
    if (!isUnitStarted(unit))
        throw std::logic_error(std::string(operation) + ": the " + kUnitNames[static_cast<int>(unit)] +
                               " unit is not started");
}

// ---- interstitials ----

void SimAdNetwork::loadInterstitial() {
    RequireUnit(Unit::Interstitial, "loadInterstitial");
    if (_interstitialLoading) return;
    if (_interstitialReady) {
        // Already loaded: say so again, as a fresh load would.
        After(0.0, [this] { interstitialReady.Invoke(); });
        return;
    }
    _interstitialLoading = true;
    After(_settings.load_seconds, [this] {
        // Cleared before the events, so that a listener can ask for the next load from inside the
        // failure callback; loadInterstitial ignores calls while this is set.
        _interstitialLoading = false;
        if (Draw() < _settings.fill_rate) {
            _interstitialReady = true;
            interstitialReady.Invoke();
        } else {
            interstitialLoadFailed.Invoke(Error{kNoFill, "No fill"});
        }
    });
}

void SimAdNetwork::showInterstitial() {
    RequireUnit(Unit::Interstitial, "showInterstitial");
    if (_presenting) {
        After(0.0, [this] { interstitialShowFailed.Invoke(Error{kAlreadyShowing, "An ad is already showing"}); });
        return;
    }
    if (!_interstitialReady) {
        After(0.0, [this] { interstitialShowFailed.Invoke(Error{kNoFill, "No interstitial is ready"}); });
        return;
    }
    // The ad is spent before the draw, so a failed show uses it up too and another needs
    // loadInterstitial.
    _interstitialReady = false;
    if (Draw() < _settings.fail_show_rate) {
        After(0.0, [this] { interstitialShowFailed.Invoke(Error{kShowFailed, "The ad could not be shown"}); });
        return;
    }
    BeginPresentation(Presentation::Kind::Interstitial, _settings.interstitial_seconds);
    After(0.0, [this] {
        interstitialOpened.Invoke();
        interstitialShowSucceeded.Invoke();
    });
}

// ---- rewarded videos ----

void SimAdNetwork::LoadVideo() {
    if (_videoLoading || _videoAvailable) return;
    _videoLoading = true;
    // With load_seconds at 0.5 a missed fill waits max(0.5, 1.0) = 1 second and then loads for
    // 0.5, so the next draw comes about 1.5 seconds later. The floor of 1 second keeps a
    // load_seconds of 0 from retrying at once.
    After(_settings.load_seconds, [this] {
        _videoLoading = false;
        if (Draw() < _settings.fill_rate) {
            _videoAvailable = true;
            rewardedVideoAvailabilityChanged.Invoke(true);
        } else {
            // No fill: try again a little later, as the real network keeps its video loaded.
            After(std::max(_settings.load_seconds, 1.0), [this] { LoadVideo(); });
        }
    });
}

void SimAdNetwork::showRewardedVideo() {
    RequireUnit(Unit::RewardedVideo, "showRewardedVideo");
    if (_presenting) {
        After(0.0, [this] { rewardedVideoShowFailed.Invoke(Error{kAlreadyShowing, "An ad is already showing"}); });
        return;
    }
    if (!_videoAvailable) {
        After(0.0, [this] { rewardedVideoShowFailed.Invoke(Error{kNoFill, "No ads to show"}); });
        return;
    }
    // The video is used up; its availability changes when the callback says so, as on a device.
    const bool fails = Draw() < _settings.fail_show_rate;
    // Queued ahead of the opened callback, so listeners hear that the video is gone before it
    // opens. After a failure no close will follow, so the next load starts here.
    After(0.0, [this, fails] {
        _videoAvailable = false;
        rewardedVideoAvailabilityChanged.Invoke(false);
        if (fails) {
            rewardedVideoShowFailed.Invoke(Error{kShowFailed, "The ad could not be shown"});
            LoadVideo();
        }
    });
    if (fails) return;
    BeginPresentation(Presentation::Kind::RewardedVideo, _settings.video_seconds);
    After(0.0, [this] {
        rewardedVideoOpened.Invoke();
        rewardedVideoStarted.Invoke();
    });
}

// ---- full-screen presentation ----

void SimAdNetwork::BeginPresentation(Presentation::Kind kind, double seconds) {
    _presenting = Presentation{kind, seconds, Now()};
    _countdownOver = false;
    const std::uint64_t id = ++_presentationId;
    // Decided before the event is raised and kept for the whole ad: with a listener the ad stays
    // up until PlayerClosed, without one CountdownOver closes it.
    _attended = presentationStarted.ListenerCount() > 0;
    presentationStarted.Invoke(*_presenting);
    After(seconds, [this, id] { CountdownOver(id); });
}

void SimAdNetwork::CountdownOver(std::uint64_t presentationId) {
    // If ad 1 is closed early, PlayerClosed moves the id to 2 and the next ad takes 3, so the
    // countdown queued with 1 cannot end that ad or pay its reward.
    if (!_presenting || presentationId != _presentationId) return;  // closed early
    _countdownOver = true;
    if (_presenting->kind == Presentation::Kind::RewardedVideo) {
        rewardedVideoEnded.Invoke();
        rewardedVideoRewarded.Invoke(1, "Reward");
    }
    if (!_attended) PlayerClosed();
}

double SimAdNetwork::CountdownLeft() const {
    if (!_presenting || _countdownOver) return 0.0;
    return std::max(0.0, _presenting->startedAt + _presenting->seconds - Now());
}

void SimAdNetwork::PlayerClosed() {
    if (!_presenting) return;
    const Presentation::Kind kind = _presenting->kind;
    _presenting.reset();
    ++_presentationId;  // a countdown still queued finds nothing to end
    presentationEnded.Invoke();
    // The next video load waits for this callback: the one that clears _videoAvailable was queued
    // earlier, at the show, and LoadVideo does nothing while that flag is set.
    After(0.0, [this, kind] {
        if (kind == Presentation::Kind::Interstitial) {
            interstitialClosed.Invoke();
        } else {
            rewardedVideoClosed.Invoke();
            LoadVideo();
        }
    });
}

void SimAdNetwork::PlayerClicked() {
    if (_presenting) {
        const bool video = _presenting->kind == Presentation::Kind::RewardedVideo;
        After(0.0, [this, video] { (video ? rewardedVideoClicked : interstitialClicked).Invoke(); });
    } else if (_bannerVisible) {
        After(0.0, [this] { bannerClicked.Invoke(); });
    }
}

// ---- banners ----

void SimAdNetwork::loadBanner(int width, int height, BannerPlace place, std::string placementName) {
    RequireUnit(Unit::Banner, "loadBanner");
    if (width <= 0 || height <= 0) throw std::invalid_argument("loadBanner: the size must be positive");
    // The newest load wins: one still under way finds its id outdated and ends without a callback
    // or a draw. A load that fails leaves a banner already showing in place.
    const std::uint64_t id = ++_bannerLoadId;
    After(_settings.load_seconds, [this, id, banner = Banner{width, height, place, std::move(placementName)}] {
        if (id != _bannerLoadId) return;  // destroyed or replaced meanwhile
        if (Draw() < _settings.fill_rate) {
            _banner = banner;
            _bannerVisible = true;
            bannerLoaded.Invoke();
            bannerShown.Invoke(*_banner);
        } else {
            bannerLoadFailed.Invoke(Error{kNoFill, "No fill"});
        }
    });
}

void SimAdNetwork::hideBanner() {
    RequireUnit(Unit::Banner, "hideBanner");
    if (!_bannerVisible) return;
    _bannerVisible = false;
    bannerHidden.Invoke();
}

void SimAdNetwork::destroyBanner() {
    RequireUnit(Unit::Banner, "destroyBanner");
    // Unlike hideBanner, this outdates a load under way, so no banner appears after the destroy
    // until a new load is asked for.
    ++_bannerLoadId;
    const bool wasVisible = _bannerVisible;
    _banner.reset();
    _bannerVisible = false;
    if (wasVisible) bannerHidden.Invoke();
}

}  // namespace rr

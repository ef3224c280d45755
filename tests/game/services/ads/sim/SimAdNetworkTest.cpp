// The simulated ad network: its settings, and that the same seed repeats the same outcomes.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/ads/sim/SimAdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

// Checks SimAdSettings::Parse on bad and boundary values, then the network component itself:
// repeatable outcomes for a seed, and the exceptions its unit operations throw. Trace builds a
// private engine and network, plays one scripted minute and returns the callbacks as text, so
// whole runs can be compared as lists. Parse reports problems through the error list and keeps
// defaults, whereas init and loadBanner throw.
TEST(SimAdSettingsTest, BadMembersAreReportedAndKeepTheirDefaults) {
    const struct {
        const char* json;
        int errors;
        const char* mentions;
    } cases[] = {
        {R"({})", 0, nullptr},
        {R"({"fill_rate": 1.5})", 1, "ad_network.fill_rate must be a number from 0 to 1; the default 0.9"},
        {R"({"fill_rate": "high"})", 1, "fill_rate"},
        {R"({"load_seconds": -1})", 1, "load_seconds"},
        {R"({"video_seconds": 601})", 1, "video_seconds"},
        {R"({"fail_show_rate": null})", 1, "fail_show_rate"},
        {R"({"seed": -3})", 1, "seed"},
        {R"({"seed": 4294967296})", 1, "seed"},
        {R"({"seed": 2.5})", 1, "seed"},
        {R"({"fill": 0.5})", 1, "ad_network.fill is not a setting"},
        {R"([1, 2])", 1, "must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        const SimAdSettings s = SimAdSettings::Parse(nlohmann::json::parse(c.json), errors);
        // Comparing the whole struct also catches a bad member that disturbs a different setting.
        EXPECT_EQ(s, SimAdSettings{}) << "every bad value keeps its default";
        // An assertion that stops the test, because errors[0] is read just below and must exist.
        ASSERT_EQ(static_cast<int>(errors.size()), c.errors);
        if (c.mentions) {
            EXPECT_NE(errors[0].find(c.mentions), std::string::npos) << errors[0];
        }
    }
    std::vector<std::string> errors;
    // Values on the edge of their ranges are accepted: rates of exactly 0 and 1, a video of 0
    // seconds, and the seed 4294967295, the largest 32-bit value; the table above refuses
    // 4294967296, one more.
    const SimAdSettings s = SimAdSettings::Parse(
        nlohmann::json::parse(R"({"fill_rate": 0, "load_seconds": 2, "fail_show_rate": 1, "video_seconds": 0,
                                   "interstitial_seconds": 7, "seed": 4294967295})"),
        errors);
    EXPECT_TRUE(errors.empty());
    // The expected values are given by position, so they depend on the order in which
    // SimAdSettings declares its members.
    EXPECT_EQ(s, (SimAdSettings{0.0, 2.0, 1.0, 0.0, 7.0, 4294967295u}));
}

// Every callback of a minute of asking for videos and interstitials, with their times.
std::vector<std::string> Trace(std::uint32_t seed) {
    // A fresh engine for each call, so frame numbers start over and nothing carries across from
    // one trace to the next.
    engine::Engine engine;
    engine.scenes().Register("T", [] {});
    engine.scenes().LoadScene("T");
    auto& sdk = engine::GameObject::Create("Network").AddComponent<SimAdNetwork>();
    SimAdSettings settings;
    settings.fill_rate = 0.5;
    settings.fail_show_rate = 0.3;
    settings.video_seconds = 2.0;
    settings.interstitial_seconds = 1.0;
    settings.seed = seed;
    sdk.Configure(settings);
    std::vector<std::string> trace;
    auto note = [&](const std::string& what) {
        // The frame number makes the comparison strict: two traces match only if every callback
        // falls on the same frame, not merely in the same order.
        trace.push_back(std::to_string(engine.time().frameCount) + " " + what);
    };
    // The listeners go on before init, so callbacks caused by starting a unit are part of the
    // trace too.
    sdk.rewardedVideoAvailabilityChanged.AddListener([&](bool a) { note(a ? "available" : "unavailable"); });
    sdk.rewardedVideoRewarded.AddListener([&](int, const std::string&) { note("rewarded"); });
    sdk.rewardedVideoShowFailed.AddListener([&](const SimAdNetwork::Error& e) { note("video failed " + std::to_string(e.code)); });
    sdk.rewardedVideoClosed.AddListener([&] { note("video closed"); });
    sdk.interstitialReady.AddListener([&] { note("interstitial ready"); });
    sdk.interstitialLoadFailed.AddListener([&](const SimAdNetwork::Error&) { note("interstitial no fill"); });
    sdk.interstitialShowFailed.AddListener([&](const SimAdNetwork::Error& e) { note("interstitial failed " + std::to_string(e.code)); });
    sdk.interstitialClosed.AddListener([&] { note("interstitial closed"); });
    sdk.init("key", SimAdNetwork::Unit::Interstitial);
    sdk.init("key", SimAdNetwork::Unit::RewardedVideo);
    for (int second = 0; second < 60; ++second) {
        if (sdk.isRewardedVideoAvailable()) sdk.showRewardedVideo();
        // A video started on the line above may hold the screen, in which case the interstitial
        // waits and the other branch runs instead, even if one is ready.
        if (sdk.isInterstitialReady() && !sdk.presenting()) {
            sdk.showInterstitial();
        } else {
            sdk.loadInterstitial();
        }
        engine.RunFor(1.0);
    }
    return trace;
}

TEST(SimAdNetworkTest, TheSameSeedGivesTheSameOutcomesAndAnotherSeedOthers) {
    const std::vector<std::string> first = Trace(7);
    EXPECT_EQ(Trace(7), first);
    // Guards against a seed that is ignored, which would let the check above pass for nothing.
    EXPECT_NE(Trace(8), first);
    // The minute saw each kind of outcome, so the comparison means something.
    for (const char* kind : {"rewarded", "video failed 520", "interstitial no fill", "interstitial closed"}) {
        bool seen = false;
        // Searched as a substring because each line starts with its frame number.
        for (const auto& line : first) seen = seen || line.find(kind) != std::string::npos;
        EXPECT_TRUE(seen) << kind;
    }
}

TEST(SimAdNetworkTest, UnitOperationsNeedTheirUnitAndAKey) {
    engine::Engine engine;
    engine.scenes().Register("T", [] {});
    engine.scenes().LoadScene("T");
    auto& sdk = engine::GameObject::Create("Network").AddComponent<SimAdNetwork>();
    // The size is a valid one, so the missing banner unit is the only reason left to throw.
    EXPECT_THROW(sdk.loadBanner(350, 100, SimAdNetwork::BannerPlace::Bottom), std::logic_error);
    EXPECT_THROW(sdk.init("", SimAdNetwork::Unit::Banner), std::invalid_argument);
    // The refused init must leave the unit unstarted.
    EXPECT_FALSE(sdk.isUnitStarted(SimAdNetwork::Unit::Banner));
    sdk.init("key", SimAdNetwork::Unit::Banner);
    // The unit is running now, so this failure comes from the zero width alone; the same call with
    // a width of 350 passes on the next line.
    EXPECT_THROW(sdk.loadBanner(0, 100, SimAdNetwork::BannerPlace::Bottom), std::invalid_argument);
    EXPECT_NO_THROW(sdk.loadBanner(350, 100, SimAdNetwork::BannerPlace::Bottom));
}

}  // namespace
}  // namespace rr

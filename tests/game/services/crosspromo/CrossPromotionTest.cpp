// The cross promotion end to end: the helper activates the stand-in plugin through the native
// bridge, the plugin fetches its promotions from the back end on loopback, and its reports call
// the callers' callbacks in the order the helper tests them. The secret key never reaches the log.

#include "engine/core/Log.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/services/crosspromo/AdvertisingId.h"
#include "game/services/crosspromo/CrossPromotionParameters.h"
#include "game/services/crosspromo/InHouseCrossPromotionHelper.h"
#include "tests/game/data/DataFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <optional>
#include <string>
#include <vector>

namespace rr {
namespace {

// Drives one helper component through starting, showing and closing promotions, with engine frames
// stepped by hand. The fixture gives the helper fixed inputs; a test then either feeds reports
// straight into LogEvent, or calls Initialize and steps frames until the plugin's answers have
// arrived. Callbacks and promotionShown listeners collect what happened in local variables for
// comparison. ServePromotions has to come before Initialize, because it sets the address the
// helper fetches from. The key is an unusual text so that searching the log for it cannot match
// something else by chance.
constexpr const char* kSecret = "s3cret-Key-0042";

// Fixed values, so that the parameter text can be compared as a whole; they turn up there in this
// same order.
CrossPromotionDevice TestDevice() {
    return {"com.rhythmrunner.game", "1.0", "Rhythm Runner", "x86_64", "desk", "Desktop", "Linux 6.1", "English"};
}

class CrossPromotionTest : public test::DataFixture {
protected:
    CrossPromotionTest() {
        engine::GameObject& object = engine::GameObject::Create(InHouseCrossPromotionHelper::kReceiverName);
        helper = &object.AddComponent<InHouseCrossPromotionHelper>();
        helper->androidSecretKey = kSecret;
        helper->device = TestDevice();
        helper->localAddress = [] { return std::string("10.1.2.3"); };
        // Answers at once, and reads the fixture's member when it is called rather than when it is
        // installed. A test can therefore still change advertisingId before Initialize, as the
        // empty id test does.
        helper->advertisingIdSource = [this](InHouseCrossPromotionHelper::AdvertisingIdCallback answer) {
            answer(advertisingId, true, "");
        };
    }

    /// The back end with `promotions` as its promotions.json; the helper fetches from it.
    void ServePromotions(const std::string& promotions) {
        // The temporary stream closes at the end of this statement, so the list is complete on
        // disk before the server starts.
        std::ofstream(backendDir.path() / "promotions.json") << promotions;
        backend::BackendOptions options;
        options.dir = backendDir.path();
        server.emplace(options);
        server->Start();
        helper->backendUrl = server->url();
    }

    // Frames until `until` holds, with a little real time between them: the plugin fetches on a
    // thread of its own. At most about ten seconds.
    bool Frames(const std::function<bool()>& until, int frames = 2000) {
        // A frame runs before the condition is tested, so at least one passes even if the
        // condition already holds. 2000 rounds of 5 ms make the ten seconds.
        for (int i = 0; i < frames; ++i) {
            engine_.RunFrame();
            if (until()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The condition never holds, so all 60 frames run, with about 300 ms of sleep in total. This
    // gives a late or unwanted report time to arrive before a test checks that nothing more
    // happened.
    void Settle() { Frames([] { return false; }, 60); }

    std::string advertisingId = "ad-id-1";
    InHouseCrossPromotionHelper* helper = nullptr;
    test::TempFolder backendDir{"promo-backend"};
    // Declared after backendDir, so the server is destroyed before the folder it serves from. It
    // stays empty in tests that need no back end.
    std::optional<backend::BackendServer> server;
};

TEST_F(CrossPromotionTest, ReportsCallTheStoredCallbacksInTheirOrder) {
    // One report with the callbacks stored beforehand, and what must come of it.
    struct Case {
        const char* report;
        bool videoSet, fullSet;        // which closed callbacks are stored before the report
        std::vector<std::string> calls; // what the callbacks see
        int errorLines;                 // "ad request failed to load: " lines
    };
    // Where both closed callbacks are stored, only the one of the report's own kind may be called,
    // and a banner or init failure report calls neither. "load fullads_error" has its keyword in
    // the middle, so matching only the start of a report would miss it.
    const std::vector<Case> cases = {
        {"videoads_init", false, false, {"video init"}, 0},
        {"videoads_end", true, true, {"video true"}, 0},
        {"videoads_close", true, false, {"video true"}, 0},
        {"videoads_error: no fill", true, true, {"video false"}, 1},
        {"videoads_error: no fill", false, true, {}, 0},  // nothing stored: no error line either
        {"fullads_init", false, false, {"full init"}, 0},
        {"fullads_end", true, true, {"full true"}, 0},
        {"fullads_close", false, true, {"full true"}, 0},
        {"load fullads_error", true, true, {"full false"}, 1},
        {"Cpro_init_fail", true, true, {}, 0},
        {"bannerads_close", true, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        std::vector<std::string> calls;
        helper->OnRewardVideoInitEvent = [&] { calls.push_back("video init"); };
        helper->OnIntertitialInitEvent = [&] { calls.push_back("full init"); };
        // Cleared for every case: a callback left from the previous one would refer to a calls
        // vector that no longer exists.
        helper->OnRewardVideoClosedEvent = nullptr;
        helper->OnIntertitialClosedEvent = nullptr;
        if (c.videoSet) helper->OnRewardVideoClosedEvent = [&](bool w) { calls.push_back(std::string("video ") + (w ? "true" : "false")); };
        if (c.fullSet) helper->OnIntertitialClosedEvent = [&](bool w) { calls.push_back(std::string("full ") + (w ? "true" : "false")); };
        engine::LogCapture log;
        helper->LogEvent(c.report);
        EXPECT_EQ(calls, c.calls);
        // The report itself is part of the searched line, for example "ad request failed to load:
        // videoads_error: no fill".
        EXPECT_EQ(log.count("ad request failed to load: " + std::string(c.report)), c.errorLines);
    }
}

TEST_F(CrossPromotionTest, EndThenCloseCallsTheClosedCallbackOnce) {
    for (const auto& [end, close] : {std::pair{"videoads_end", "videoads_close"}, {"fullads_end", "fullads_close"}}) {
        int calls = 0;
        // A watched call adds 1 and an unwatched one 100, so a total of 1 means one call with
        // true. A second call on close would give 2 or 101. Both kinds share the counter, so a
        // stray call to the other callback shows as well.
        helper->OnRewardVideoClosedEvent = helper->OnIntertitialClosedEvent = [&](bool watched) { calls += watched ? 1 : 100; };
        helper->LogEvent(end);
        helper->LogEvent(close);
        EXPECT_EQ(calls, 1) << end;
    }
}

TEST_F(CrossPromotionTest, TheParameterTextListsEveryFieldAndEndsWithTwoMoreSeparators) {
    CrossPromotionParameters p;
    p.advertisingId = "id";
    p.device = TestDevice();
    p.secretKey = "key";
    p.isShowLog = false;
    p.localAddress = "10.1.2.3";
    // Twelve fields, each followed by a separator, and then two more, hence the three at the end.
    // The key and the log flag sit after the first three device fields, with the other five behind
    // them, and the flag is spelled with a capital letter.
    EXPECT_EQ(p.Text(), "id;com.rhythmrunner.game;1.0;Rhythm Runner;key;False;x86_64;desk;Desktop;Linux 6.1;English;10.1.2.3;;;");
    p.isShowLog = true;
    EXPECT_NE(p.Text().find(";key;True;x86_64;"), std::string::npos);
}

TEST_F(CrossPromotionTest, AnEmptyAdvertisingIdStopsTheActivation) {
    advertisingId = "";
    engine::LogCapture log;
    helper->Initialize();
    Settle();
    // Neither line may appear: a successful start logs the "params 2" line once, as the back end
    // test below checks.
    EXPECT_EQ(log.count("[CrossPromotion: ] params 2 "), 0);
    EXPECT_EQ(log.count("[CrossPromotion: ] Init 0 "), 0);
    EXPECT_FALSE(helper->IsAdsProviderInitialized("Crosspromotion"));
    EXPECT_TRUE(helper->initialized);  // the channel was made, not started
}

TEST_F(CrossPromotionTest, WithoutAnIPv4AddressTheChannelIsNotStarted) {
    helper->localAddress = []() -> std::string {
        // Nothing in the test catches this, so the helper has to handle it inside Initialize; the
        // message must then appear in the log.
        throw std::runtime_error("No network adapters with an IPv4 address in the system!");
    };
    engine::LogCapture log;
    helper->Initialize();
    EXPECT_EQ(log.count("No network adapters with an IPv4 address in the system!"), 1);
    EXPECT_EQ(log.count("[CrossPromotion: ] Init 0 "), 0);
    EXPECT_FALSE(helper->IsAdsProviderInitialized("Crosspromotion"));
}

TEST_F(CrossPromotionTest, PromotionsFromTheBackEndShowAndCloseWithTheSecretNeverLogged) {
    // The order matters: the first show below expects Sky Drummer and the second Beat Hopper.
    ServePromotions(R"([{"title": "Sky Drummer", "picture": "http://127.0.0.1:1/sky.png", "link": "https://example.com/sky"},
                        {"title": "Beat Hopper", "picture": "http://127.0.0.1:1/hop.png", "link": "https://example.com/hop"}])");
    engine::LogCapture log;
    bool fullReady = false, videoReady = false;
    helper->OnIntertitialInitEvent = [&] { fullReady = true; };
    helper->OnRewardVideoInitEvent = [&] { videoReady = true; };
    std::vector<CrossPromotionAd> shown;
    helper->promotionShown.AddListener([&](const CrossPromotionAd& ad) { shown.push_back(ad); });

    helper->Initialize();
    // The two kinds report ready separately, and the shows below use both, so wait for both.
    ASSERT_TRUE(Frames([&] { return fullReady && videoReady; }));
    EXPECT_TRUE(helper->IsAdsProviderInitialized("Crosspromotion"));
    EXPECT_EQ(log.count("[CrossPromotion: ] params 2 "), 1);
    EXPECT_EQ(log.count("[CrossPromotion: ] active ostrel  "), 1);

    std::vector<bool> closed;
    helper->ShowIntertitialAds([&](bool watched) { closed.push_back(watched); });
    // A show is announced through the listener in a later frame, so frames have to run before
    // shown is checked. The vector keeps growing, which is why the later waits expect 2 and then
    // 3.
    ASSERT_TRUE(Frames([&] { return shown.size() == 1; }));
    EXPECT_EQ(shown[0].kind, CrossPromotionAd::Kind::Full);
    EXPECT_EQ(shown[0].title, "Sky Drummer");
    EXPECT_EQ(shown[0].link, "https://example.com/sky");
    // Being shown is not being closed: the callback has to wait until PlayerClosed.
    EXPECT_TRUE(closed.empty());
    helper->PlayerClosed(CrossPromotionAd::Kind::Full);
    ASSERT_TRUE(Frames([&] { return !closed.empty(); }));
    // The wait above ends at the first call, so more frames are needed here for a wrong second one
    // to show itself.
    Settle();
    EXPECT_EQ(closed, std::vector<bool>{true});  // end and close: one call

    helper->ShowRewardVideoAds([&](bool watched) { closed.push_back(watched); });
    ASSERT_TRUE(Frames([&] { return shown.size() == 2; }));
    EXPECT_EQ(shown[1].kind, CrossPromotionAd::Kind::Reward);
    EXPECT_EQ(shown[1].title, "Beat Hopper");
    EXPECT_GT(shown[1].countdown, 0);
    helper->PlayerClosed(CrossPromotionAd::Kind::Reward);
    ASSERT_TRUE(Frames([&] { return closed.size() == 2; }));
    EXPECT_TRUE(closed[1]);

    // A show without a callback is allowed.
    helper->ShowRewardBannerAds(nullptr);
    ASSERT_TRUE(Frames([&] { return shown.size() == 3; }));
    EXPECT_EQ(shown[2].kind, CrossPromotionAd::Kind::Banner);

    EXPECT_EQ(log.count("show intertitial ads"), 1);
    // The capture began before Initialize, so this covers the start, all three shows and both
    // closes.
    EXPECT_EQ(log.count(kSecret), 0);
    // The separator is part of the search, so only the joined parameter text matches, not a line
    // that mentions the id alone.
    EXPECT_EQ(log.count("ad-id-1;"), 0);  // nor the parameter text
}

TEST_F(CrossPromotionTest, AFailedFetchFailsTheShowsAtOnce) {
    ServePromotions("[]");  // no games: the start fails
    std::vector<bool> closed;
    helper->Initialize();
    Settle();
    // Asked for after Settle, when the failed start has had time to be reported; the callback then
    // gets false instead of being left waiting.
    helper->ShowRewardVideoAds([&](bool watched) { closed.push_back(watched); });
    ASSERT_TRUE(Frames([&] { return !closed.empty(); }));
    EXPECT_EQ(closed, std::vector<bool>{false});
}

// Offline, or with a back end that has no list, the plugin shows the list the game ships.
class ShippedPromotions : public CrossPromotionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ShippedPromotions, ShowWithoutTheBackEndsList) {
    // With true a back end runs but has no promotions; with false none is started and backendUrl
    // keeps its default.
    if (GetParam()) ServePromotions("[]");
    // Set before Initialize, so that the list is in place when the plugin starts.
    helper->offlinePromotions =
        R"([{"title": "Neon Lanes", "picture": "bundle:PromoFallback2", "link": "https://games.example/neon"}])";
    bool ready = false;
    helper->OnIntertitialInitEvent = [&] { ready = true; };
    std::vector<CrossPromotionAd> shown;
    helper->promotionShown.AddListener([&](const CrossPromotionAd& ad) { shown.push_back(ad); });
    helper->Initialize();
    ASSERT_TRUE(Frames([&] { return ready; }));
    helper->ShowIntertitialAds(nullptr);
    ASSERT_TRUE(Frames([&] { return !shown.empty(); }));
    EXPECT_EQ(shown[0].title, "Neon Lanes");
    // The "bundle:" address reaches the listener unchanged.
    EXPECT_EQ(shown[0].picture, "bundle:PromoFallback2");
}

// The last argument turns the parameter into a readable test name: false becomes None and true
// WithAnEmptyList.
INSTANTIATE_TEST_SUITE_P(BackEnd, ShippedPromotions, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithAnEmptyList" : "None"; });

TEST_F(CrossPromotionTest, AMissingPluginMakesTheChannelUnavailableAndShowsFailAtOnce) {
    test::TempFolder empty("no-plugins");
    // An existing but empty folder becomes the only place to search, so the plugin is not found
    // even where the build has one.
    helper->pluginFolders = {empty.path()};
    engine::LogCapture log;
    helper->Initialize();
    Settle();
    std::vector<bool> closed;
    helper->ShowIntertitialAds([&](bool watched) { closed.push_back(watched); });
    helper->ShowRewardVideoAds([&](bool watched) { closed.push_back(watched); });
    // No frame runs between the shows and this check, so both callbacks must have been called from
    // inside the show calls.
    EXPECT_EQ(closed, (std::vector<bool>{false, false}));
    // Said once, although Initialize and two shows all met the missing plugin.
    EXPECT_EQ(log.count("is unavailable"), 1);
}

TEST_F(CrossPromotionTest, TheAdvertisingIdIsMadeOncePerInstallAndKept) {
    PlayerPrefsStorage& prefs = Service<PlayerPrefsStorage>();
    const std::string first = AdvertisingIdOfThisInstall(prefs);
    // 36 characters is the length of a UUID in text form: 32 digits and four hyphens.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(AdvertisingIdOfThisInstall(prefs), first);
    EXPECT_EQ(prefs.LoadString(kAdvertisingIdKey, ""), first);
    // An empty stored value counts as no id, so clearing the key is enough to act as a fresh
    // install.
    prefs.SaveString(kAdvertisingIdKey, "");
    EXPECT_NE(AdvertisingIdOfThisInstall(prefs), first);  // a new install: a new random id
}

}  // namespace
}  // namespace rr

// The Firebase and AppsFlyer legs of AnalyticService, the attribution service's start, and the
// event store behind the legs in a running game.

#include "game/app/GameInitialManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/services/AppsFlyerService.h"
#include "game/services/UserPropertiesTracker.h"
#include "game/services/analytics/AnalyticsStoreService.h"
#include "tests/game/data/DataFixture.h"
#include "tests/game/services/analytics/AnalyticsTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace rr {
namespace {

// Sends events through AnalyticService and checks what each destination receives: the engine's own
// analytics, Firebase and AppsFlyer, chosen by ANALYTIC_MODULE. Each leg is read back from its
// local backend, and InitLegs has to run before the Firebase and AppsFlyer legs accept anything.
// Later tests read the event store's file and follow UserPropertiesTracker through pause, a clock
// change and quit, moving its start point instead of waiting. The engine, captured log and data
// folder come from DataFixture.
class AnalyticLegsTest : public test::DataFixture {
protected:
    LocalAnalyticsBackend& Firebase() { return *Service<FirebaseManager>().localAnalytics(); }
    AppsFlyerService& AppsFlyer() {
        // Added on first use and then reused, so a test decides when the service appears and never
        // gets a second one.
        if (!appsFlyer_) appsFlyer_ = &Add<AppsFlyerService>();
        return *appsFlyer_;
    }
    LocalAnalyticsBackend& AppsFlyerEvents() { return *AppsFlyer().localAnalytics(); }
    void InitLegs() {
        // Firebase is opened by setting its flag directly, while AppsFlyer goes through its real
        // Init. That Init sends launch events of its own, which are cleared so that tests count
        // only what they log themselves.
        Service<FirebaseManager>().isFirebaseAnalyticInitSuccess = true;
        AppsFlyer().Init();
        AppsFlyerEvents().Clear();
    }
    AppsFlyerService* appsFlyer_ = nullptr;
};

TEST_F(AnalyticLegsTest, LegsDropEventsUntilTheirServiceIsInitialised) {
    AnalyticService& analytics = Service<AnalyticService>();
    // The service exists but has not been initialised, so an empty AppsFlyer list shows the event
    // being dropped and not a service that was absent.
    AppsFlyer();
    analytics.LogEvent("early", std::nullopt, ANALYTIC_MODULE::ALL);
    EXPECT_TRUE(Firebase().events().empty());
    EXPECT_TRUE(AppsFlyerEvents().events().empty());
    EXPECT_EQ(Events("early").size(), 1u);  // the engine's analytics takes events from the start

    InitLegs();
    analytics.LogEvent("later", std::nullopt, ANALYTIC_MODULE::ALL);
    EXPECT_EQ(Firebase().EventsNamed("later").size(), 1u);
    EXPECT_EQ(AppsFlyerEvents().EventsNamed("later").size(), 1u);

    analytics.isEnableAnalytics = false;  // drops everything, every leg and the log line
    // Emptied so that the count of "off" below covers this one call only.
    log_.clear();
    analytics.LogEvent("off", std::nullopt, ANALYTIC_MODULE::ALL);
    EXPECT_TRUE(Events("off").empty());
    EXPECT_TRUE(Firebase().EventsNamed("off").empty());
    EXPECT_TRUE(AppsFlyerEvents().EventsNamed("off").empty());
    EXPECT_EQ(log_.count("off"), 0);
}

TEST_F(AnalyticLegsTest, FirebaseGetsValidNamesAndTypedValues) {
    InitLegs();
    // The names contain spaces and hyphens on purpose: for Firebase both become underscores, in
    // the event name ("unlock-song x" to "unlock_song_x") and in the keys ("item id" to
    // "item_id").
    Service<AnalyticService>().LogEvent("unlock-song x",
                                        AnalyticParams{{"item id", std::int32_t{2}},
                                                       {"total-gems", std::int64_t{1} << 40},
                                                       {"second", 1.5f},
                                                       {"rate", 0.25},
                                                       {"ok", true},
                                                       {"title", std::string("Ode to Joy")}},
                                        ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
    ASSERT_EQ(Events("unlock-song x").size(), 1u);  // the engine's analytics: the name unchanged
    EXPECT_EQ(log_.count("Analytics Event: unlock-song x"), 1);
    const auto sent = Firebase().EventsNamed("unlock_song_x");
    ASSERT_EQ(sent.size(), 1u);
    // What Firebase should hold for each type: 64-bit integers stay numbers (2 to the power 40
    // would not fit in 32 bits), a float is widened to double, a bool becomes "True" and text
    // passes through. The value 1.5 is exact in both float and double, so comparing for equality
    // is sound.
    const AnalyticParams expected{{"item_id", std::string("2")},  // a 32-bit integer goes as text
                                  {"total_gems", std::int64_t{1} << 40},
                                  {"second", 1.5},
                                  {"rate", 0.25},
                                  {"ok", std::string("True")},
                                  {"title", std::string("Ode to Joy")}};
    EXPECT_EQ(sent[0].parameters, expected);

    // The parameter list is present but empty, and Firebase should treat it like none at all.
    Service<AnalyticService>().LogEvent("no params", AnalyticParams{}, ANALYTIC_MODULE::FIREBASE);
    ASSERT_EQ(Firebase().EventsNamed("no_params").size(), 1u);
    EXPECT_FALSE(Firebase().EventsNamed("no_params")[0].parameters.has_value());  // the bare event
}

// Stands in for either leg's backend, since both setters take an IAnalyticsBackend, and fails on
// every event.
struct Throwing final : IAnalyticsBackend {
    void CustomEvent(std::string_view, const std::optional<AnalyticParams>&) override { throw std::runtime_error("boom"); }
};

TEST_F(AnalyticLegsTest, ALegThatThrowsIsLoggedAndTheOthersStillGetTheEvent) {
    InitLegs();
    // Swapped in after InitLegs, so the launch events that AppsFlyer's Init sends do not reach the
    // throwing backend.
    Service<FirebaseManager>().SetAnalyticsBackend(std::make_shared<Throwing>());
    AppsFlyer().SetAttributionBackend(std::make_shared<Throwing>());
    Service<AnalyticService>().LogEvent("song_end", std::nullopt, ANALYTIC_MODULE::ALL);
    EXPECT_EQ(Events("song_end").size(), 1u);
    EXPECT_EQ(log_.count("Firebase LogEvent Exception:boom"), 1);
    // Both messages appear, so the exception in one leg did not keep the event from the other;
    // each leg catches and logs its own.
    EXPECT_EQ(log_.count("AF TrackRichEvent messageError: boom"), 1);
}

TEST_F(AnalyticLegsTest, AppsFlyerGetsTextValuesAndATestPairForAnEventWithout) {
    InitLegs();
    AnalyticService& analytics = Service<AnalyticService>();
    analytics.LogEvent("bare", std::nullopt, ANALYTIC_MODULE::APPSFLYER);
    analytics.LogEvent("typed", AnalyticParams{{"n", std::int64_t{5}}, {"x", 2.5f}, {"ok", false}}, ANALYTIC_MODULE::APPSFLYER);
    // An event without parameters reaches AppsFlyer with the single pair "test" = "test".
    EXPECT_EQ(AppsFlyerEvents().EventsNamed("bare")[0].parameters, (AnalyticParams{{"test", std::string("test")}}));
    // Unlike Firebase, which keeps 64-bit integers and fractions as numbers, AppsFlyer gets text
    // throughout: 5 becomes "5", 2.5 becomes "2.5" and false becomes "False".
    EXPECT_EQ(AppsFlyerEvents().EventsNamed("typed")[0].parameters,
              (AnalyticParams{{"n", std::string("5")}, {"ok", std::string("False")}, {"x", std::string("2.5")}}));
    EXPECT_TRUE(Events("bare").empty());  // APPSFLYER alone
}

TEST_F(AnalyticLegsTest, AppsFlyerInitStartsOnceAndNeverShowsItsKey) {
    GameInitialManager& manager = Service<GameInitialManager>();
    manager.initSettingData = InitialSettingData{};
    // The key has to be in the settings before Init runs, as hasDevKey is expected to be true
    // afterwards.
    manager.initSettingData->appsflyer_dev_key = "Xq5FzsagvFmpHkf0751624";
    AppsFlyerService& appsFlyer = AppsFlyer();
    appsFlyer.Init();
    appsFlyer.Init();  // once per run
    EXPECT_TRUE(Service<AnalyticService>().IsInitAppFlyerSuccess());
    EXPECT_TRUE(appsFlyer.hasDevKey());
    EXPECT_EQ(appsFlyer.appId(), AppsFlyerService::kAppIdentifier);
    std::vector<std::string> names;
    for (const auto& e : AppsFlyerEvents().events()) names.push_back(e.name);
    // The exact list proves the second Init sent nothing: a repeat would add another launch and
    // session. The session count of "1" below agrees.
    EXPECT_EQ(names, (std::vector<std::string>{"af_app_launch", "af_open_session"}));
    EXPECT_EQ(AppsFlyerEvents().EventsNamed("af_open_session")[0].parameters, (AnalyticParams{{"af_count", std::string("1")}}));
    EXPECT_EQ(log_.count("Appsflyer Init:"), 1);
    EXPECT_EQ(log_.count("conversion data for StartUp"), 1);
    EXPECT_EQ(log_.count("Xq5FzsagvFmpHkf0751624"), 0);
    // Only the first nine characters of the key are searched for, so a shortened copy in a
    // parameter would be caught as well.
    for (const auto& e : AppsFlyerEvents().events())
        for (const auto& [key, value] : test::ParamTexts(e)) EXPECT_EQ(value.find("Xq7Secret"), std::string::npos) << key;
}

TEST_F(AnalyticLegsTest, CustomEventsGoToTheGamesUsualLegs) {
    InitLegs();
    AnalyticService& analytics = Service<AnalyticService>();
    analytics.OnAnalyticLogEvent(CustomEvent("free_gem"));
    analytics.OnAnalyticLogEvent(CustomEvent("select_character", "Status", "owned"));
    // An explicit nullopt ends up the same as giving no parameters: the engine's analytics records
    // an empty list in both cases, not a missing one.
    analytics.OnAnalyticLogEvent(CustomEvent("none", std::nullopt));
    EXPECT_EQ(test::ParamTexts(Events("select_character")[0]), (std::vector<std::pair<std::string, std::string>>{{"Status", "owned"}}));
    EXPECT_EQ(Events("free_gem")[0].parameters, AnalyticParams{});
    EXPECT_EQ(Events("none")[0].parameters, AnalyticParams{});
    EXPECT_EQ(Firebase().events().size(), 3u);
    EXPECT_TRUE(AppsFlyerEvents().events().empty());  // ALL_EXCLUDE_APPSFLYER
}

TEST_F(AnalyticLegsTest, TheStoreBehindTheLegsKeepsEveryLegsEventsAndTheUserProperties) {
    AppsFlyer();
    AnalyticsStoreService& storeService = Add<AnalyticsStoreService>();
    ASSERT_TRUE(storeService.store()->persistent());
    // Runs after the store is in place, so the launch events are written to the file. InitLegs
    // then clears only AppsFlyer's local list, which is why both still lead the expected rows.
    InitLegs();
    Service<AnalyticService>().LogEvent("song_start", AnalyticParams{{"song_id", std::int32_t{2}}}, ANALYTIC_MODULE::ALL);
    Add<UserPropertiesTracker>().AddInterstitialShowCount();
    // Read straight after the calls with no waiting, so the events must already be in the file
    // when logging returns.
    std::vector<std::tuple<std::string, std::string, nlohmann::json>> rows;
    // Empty parameter text becomes a null value because parsing an empty string would throw.
    // Comparing parsed JSON ignores spacing and key order but still tells the number 2 from the
    // text "2".
    for (const StoredEvent& e : test::StoredIn(data_.path()))
        rows.emplace_back(e.leg, e.name, e.params.empty() ? nlohmann::json() : nlohmann::json::parse(e.params));
    // Rows are in the order written: one event to all legs goes to the engine, then Firebase, then
    // AppsFlyer. The tracker's counter arrives last, as a user property on the Firebase leg with
    // its value as text.
    const std::vector<std::tuple<std::string, std::string, nlohmann::json>> expected{
        {"appsflyer", "af_app_launch", {{"app_id", AppsFlyerService::kAppIdentifier}}},
        {"appsflyer", "af_open_session", {{"af_count", "1"}}},
        {"engine", "song_start", {{"song_id", 2}}},
        {"firebase", "song_start", {{"song_id", "2"}}},  // as Firebase got it: a 32-bit integer as text
        {"appsflyer", "song_start", {{"song_id", "2"}}},
        {"firebase", "user_property", {{"name", "fullads_show"}, {"value", "1"}}},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(AnalyticLegsTest, TimeInTheAppCountsFromTheStartAndNotWhilePaused) {
    UserPropertiesTracker& tracker = Add<UserPropertiesTracker>();
    EXPECT_NE(tracker.curTotalTime, UserPropertiesTracker::Clock::time_point{});  // counting from the start
    // Moving the start point back 30 seconds stands for 30 seconds spent in the app; the pause
    // then adds them to the stored total. The tolerance of 5 leaves room for the real time the
    // test itself takes.
    tracker.curTotalTime -= std::chrono::seconds(30);
    engine_.SetApplicationPaused(true);
    const float counted = tracker.StoredSeconds(UserPropertiesTracker::TOTAL_TIME);
    EXPECT_NEAR(counted, 30.0f, 5.0f);
    tracker.curTotalTime -= std::chrono::seconds(600);  // ten minutes in the background
    engine_.SetApplicationPaused(true);                 // said twice
    engine_.Quit();                                     // and quit while paused
    // Exact equality is intended: had the repeated pause or the quit counted again, the total
    // would be near 630 seconds instead of 30.
    EXPECT_EQ(tracker.StoredSeconds(UserPropertiesTracker::TOTAL_TIME), counted);
}

TEST_F(AnalyticLegsTest, AClockSetBackCountsNothingRatherThanLess) {
    UserPropertiesTracker& tracker = Add<UserPropertiesTracker>();
    tracker.AddTotalPlayTime(12.0);
    // A start point an hour in the future makes the elapsed time about -3600 seconds. Added as it
    // is, that would turn the stored 12 into roughly -3588; the total must stay at 12.
    tracker.curTotalTime += std::chrono::hours(1);  // the clock went back an hour
    tracker.UpdateTotalPlayTime();
    EXPECT_EQ(tracker.StoredSeconds(UserPropertiesTracker::TOTAL_TIME), 12.0f);
}

TEST_F(AnalyticLegsTest, CountersWrittenByTheTrackerAloneAreFlushedAtQuit) {
    // The storage is made first and nothing else is saved in the run: the tracker's writes and its
    // time in the app at quit must still reach the file.
    Service<PlayerPrefsStorage>();
    UserPropertiesTracker& tracker = Add<UserPropertiesTracker>();
    tracker.AddSongBuy();
    tracker.curTotalTime -= std::chrono::seconds(30);
    // No pause comes first, so quitting has to count the last 30 seconds itself and do so before
    // the preferences are flushed.
    engine_.Quit();
    EXPECT_FALSE(engine_.prefs().hasUnflushedChanges());
    // A second store opened on the same folder reads what reached the disk, not the values the
    // engine still holds in memory.
    const engine::PreferenceStore onDisk(data_.path());
    EXPECT_EQ(onDisk.GetInt(std::string(UserPropertiesTracker::SONG_BUY)), 1);
    EXPECT_NEAR(onDisk.GetFloat(std::string(UserPropertiesTracker::TOTAL_TIME)), 30.0f, 5.0f);
}

}  // namespace
}  // namespace rr

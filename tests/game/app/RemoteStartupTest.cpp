// The start-up services together in an engine, against a stand-in back end on loopback (or none):
// the settings, the dependency check and the fetch on their worker, the defaults, the values the
// readers see, what is logged (and that no key value is), the fetch's loading dependency, and an
// end of the run while a fetch is still out.

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "game/app/DoOnMainThread.h"
#include "game/app/FirebaseFetcher.h"
#include "game/app/FirebaseManager.h"
#include "game/app/GameInitialManager.h"
#include "game/app/MessagingHub.h"
#include "game/core/Development.h"
#include "game/data/BuiltInOrRemoteJson.h"
#include "tests/game/app/ConfigServer.h"
#include "tests/game/data/DataFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace rr {
namespace {

using namespace std::chrono_literals;

// The settings' own keys: none may ever reach the log.
constexpr const char* kAdKey = "5e771a6a";
constexpr const char* kAttributionKey = "SettingsAttribution000";
// Remote values of the same names, which must neither reach the log nor replace the settings.
constexpr const char* kRemoteAdKey = "7e7e7e7e";
constexpr const char* kRemoteAttributionKey = "RemoteAttributionKey00";

// The parts are joined as plain text without escaping. `extra` goes in right after the closing
// quote of backend_url, so it has to begin with a comma. The banner is off here so that a test can
// tell this value from a remote "true".
std::string Settings(std::string_view backend, std::string_view extra = {}) {
    return std::string(R"({"ironsrc_android_key": ")") + kAdKey + R"(", "appsflyer_dev_key": ")" + kAttributionKey +
           R"(", "is_banner_active": false, "backend_url": ")" + std::string(backend) + "\"" + std::string(extra) + "}";
}

// Runs the start-up components in a headless engine, frame by frame, while their fetch runs on a
// worker thread. A test calls Build, runs frames, asks the loading dependency with Ask and then
// compares the log, results_ and dependencyDone_. The engine can be replaced in the middle of a
// test; the listener on the fetch's end stays connected, because its event is static and does not
// belong to the engine.
class RemoteStartupTest : public ::testing::Test {
protected:
    RemoteStartupTest() : engine_(std::in_place, test::HeadlessConfig(data_.path(), {})) {
        MessagingHub::Instance().Reset();
        // The scene builds nothing itself; it is there to hold the objects that Build creates.
        engine_->scenes().Register("Test", [] {});
        engine_->scenes().LoadScene("Test");
        fetchEnds_ = FirebaseManager::onRemoteConfigFetchComplete.AddListener([this](bool r) { results_.push_back(r); });
    }
    ~RemoteStartupTest() override {
        // The engine goes first, while results_, the log and the server still exist, because a
        // fetch may still be out and its end would be reported into them.
        engine_.reset();
        // The log switch and the messaging hub are shared by the whole process, so what one test
        // changes would otherwise reach the next.
        Development::SetActiveLog(true);
        MessagingHub::Instance().Reset();
    }

    /// The loading scene's start-up objects, as the scene builds them, with these settings.
    void Build(std::optional<std::string> settings) {
        // The engine owns these components. The three pointers dangle once engine_ is reset or
        // replaced, until Build runs again.
        firebase_ = &engine::GameObject::Create("FirebaseManager").AddComponent<FirebaseManager>();
        firebase_->enableFirebaseAnalytic = firebase_->enableFirebaseCloudMessage = firebase_->enableFirebaseRemoteConfig = true;
        firebase_->fetchTimeout = 300ms;
        start_ = &engine::GameObject::Create("GameInitialManager").AddComponent<GameInitialManager>();
        // Without a value settingJson stays unset, which is the case of a missing settings file.
        if (settings) start_->settingJson = std::make_shared<engine::TextAsset>("BuildSetting", *settings);
        fetcher_ = &engine::GameObject::Create("FirebaseFetcher").AddComponent<FirebaseFetcher>();
    }
    /// Runs frames until `done` holds, for at most 10 s of wall time.
    bool FramesUntil(const std::function<bool()>& done) {
        // The limit is wall time because the worker's request takes real time, however many frames
        // run. `done` is tested before the first frame, so a condition that already holds runs
        // none.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine_->RunFrame();
            // Gives the worker and the server time to run between two frames.
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    /// Asks the fetch's dependency as the loading does; true once it has completed.
    void Ask() {
        // The callback may run inside DoStuff or in a later frame. Counting the calls shows both
        // that it came and that it came once.
        fetcher_->DoStuff([this](IDependency&) { ++dependencyDone_; });
    }
    void ExpectNoKeyInTheLog() const {
        // Searches within each line, so a key is also found in the middle of a longer message.
        for (const auto& line : log_.lines())
            for (const char* key : {kAdKey, kAttributionKey, kRemoteAdKey, kRemoteAttributionKey, "0000cafe", "0000beef",
                                    "RemoteDefaultDevKey000"})
                EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
    }

    // Members are destroyed in reverse order, so the log, the folder and the server, declared
    // before the engine, outlive it. The engine's configuration also needs the folder's path when
    // it is constructed.
    engine::LogCapture log_;
    test::TempFolder data_;
    test::ConfigServer server_;
    std::optional<engine::Engine> engine_;
    engine::ScopedConnection fetchEnds_;
    std::vector<bool> results_;
    FirebaseManager* firebase_ = nullptr;
    GameInitialManager* start_ = nullptr;
    FirebaseFetcher* fetcher_ = nullptr;
    int dependencyDone_ = 0;
};

TEST_F(RemoteStartupTest, AFetchedDocumentIsInForceForTheReadersButTheSettingsStayInForce) {
    // song_list is a string that itself holds JSON, hence the escaped quotes. The last three
    // members carry names from the settings with other values, so a mix-up of the two sources
    // would show below.
    server_.Answer(200, std::string(R"({"vel_test_value": "from the back end", "song_list": "[{\"songID\": 9}]",)") +
                            R"("game_setting": "", "is_banner_active": "true", "ironsrc_android_key": ")" + kRemoteAdKey +
                            R"(", "appsflyer_dev_key": ")" + kRemoteAttributionKey + R"("})", "\"e1\"");
    Build(Settings(server_.url()));
    engine_->RunFrame();  // the start-up starts
    Ask();                // the loading asks while the fetch is out: it waits
    EXPECT_EQ(dependencyDone_, 0);
    ASSERT_TRUE(FramesUntil([&] { return dependencyDone_ > 0; }));
    EXPECT_EQ(dependencyDone_, 1);
    EXPECT_EQ(results_, std::vector<bool>{true});
    EXPECT_EQ(firebase_->dependencyStatus, FirebaseManager::DependencyStatus::Available);
    EXPECT_TRUE(firebase_->IsFirebaseAnalyticInitSuccess());

    // The catalogue reader's view: the remote value; an empty remote value reads as absent.
    EXPECT_EQ(detail::RemoteText("song_list"), R"([{"songID": 9}])");
    EXPECT_EQ(detail::RemoteText("game_setting"), "");
    // Defaults under the document, read as the service reads them.
    EXPECT_EQ(firebase_->GetIntValueRemoteConfig("default_max_games_between_interstitial_ads"), 1);
    // The document does not hold this name or its neighbours here, so what is read comes from the
    // defaults.
    EXPECT_FLOAT_EQ(firebase_->GetFloatValueRemoteConfig("delay_in_seconds_between_interstitial_ads"), 2.0f);
    EXPECT_FALSE(firebase_->GetBoolValueRemoteConfig("is_intertitial_reward_active"));
    EXPECT_EQ(firebase_->GetStringValueRemoteConfig("nothing"), "");
    // Remote values of the settings' names change nothing in force.
    ASSERT_TRUE(start_->InitSettingData());
    // The check above stops the test if there are no settings, before they are dereferenced here.
    EXPECT_EQ(start_->InitSettingData()->ironsrc_android_key, kAdKey);
    EXPECT_FALSE(start_->InitSettingData()->is_banner_active);

    EXPECT_EQ(log_.count("Veltrano InitializeFirebase"), 1);
    EXPECT_EQ(log_.count("GameInitialManager->SetDefaultValueForRemoteConfig"), 1);
    EXPECT_EQ(log_.count("RemoteConfig Remote data loaded and ready (last fetch time "), 1);
    EXPECT_EQ(log_.count("GameInitialManager->OnRemoteConfigFetchComplete:True"), 1);
    EXPECT_EQ(log_.count("Get Remote Config ==>from the back end,1,2,not setup variable,TEAM000TST,1000000001"), 1);
    firebase_->DisplayAllKeys();
    // The document has six names, four of which are already among the defaults and are not listed
    // twice: 13 + 2 = 15.
    EXPECT_EQ(log_.count("Firebase Remotes Key:"), 15);  // the thirteen defaults, and song_list and game_setting
    EXPECT_EQ(log_.count("Firebase Remotes Key:song_list"), 1);
    ExpectNoKeyInTheLog();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log_.texts(engine::LogLevel::Error).empty()) << log_.texts(engine::LogLevel::Error).front();
}

TEST_F(RemoteStartupTest, AFetchThatEndedBeforeTheLoadingAsksCompletesTheDependencyAtOnce) {
    server_.Answer(200, R"({"vel_test_value": "early"})");
    Build(Settings(server_.url()));
    ASSERT_TRUE(FramesUntil([&] { return !results_.empty(); }));
    // No frame runs after this, so the callback must come from within DoStuff; an end that was
    // raised earlier is not lost on a late asker.
    Ask();
    EXPECT_EQ(dependencyDone_, 1);
}

TEST_F(RemoteStartupTest, FailingAndMalformedAnswersEndTheFetchWithFalseAndLeaveTheDefaults) {
    for (const std::string& body : {std::string(R"({"error": "forced"})"), std::string("{not json")}) {
        SCOPED_TRACE(body);
        // The second character picks the status: `{"error"...` has a quote there and is sent with
        // 500, while `{not json` is sent with 200 and fails as text.
        server_.Answer(body.front() == '{' && body[1] == '"' ? 500 : 200, body);
        Build(Settings(server_.url()));
        engine_->RunFrame();
        Ask();
        // A failed fetch completes the dependency too, otherwise the loading would wait for ever.
        ASSERT_TRUE(FramesUntil([&] { return dependencyDone_ > 0; }));
        EXPECT_EQ(results_, std::vector<bool>{false});
        EXPECT_EQ(firebase_->GetStringValueRemoteConfig("vel_test_value"), "default value");
        EXPECT_EQ(log_.count("RemoteConfig Fetch encountered an error."), 1);
        EXPECT_EQ(log_.count("Firebase RemoteConfig Fetch Error"), 1);
        EXPECT_EQ(log_.count("GameInitialManager->OnRemoteConfigFetchComplete:False"), 1);
        // A fresh run for the next case.
        engine_.emplace(test::HeadlessConfig(data_.path(), {}));
        // Replacing the engine destroyed the old one with its components, and the new one knows no
        // scenes yet.
        engine_->scenes().Register("Test", [] {});
        engine_->scenes().LoadScene("Test");
        // The checks above expect exactly one result, one completion and one line of each kind, so
        // nothing may carry over into the next round.
        results_.clear();
        dependencyDone_ = 0;
        log_.clear();
    }
}

TEST_F(RemoteStartupTest, WithoutABackEndTheLoadingGoesOnAtOnceWithTheBuiltInDefaults) {
    Build(Settings(""));
    engine_->RunFrame();
    Ask();
    EXPECT_EQ(dependencyDone_, 1);
    // RunFor advances the engine but does not wait for the worker. Joining it makes sure that the
    // check has ended, and the frame after that lets the main thread take up the result.
    engine_->RunFor(0.5);
    firebase_->JoinWorker();
    engine_->RunFrame();
    EXPECT_EQ(firebase_->dependencyStatus, FirebaseManager::DependencyStatus::UnavailableOther);
    EXPECT_EQ(log_.count("Could not resolve all Firebase dependencies: UnavailableOther"), 1);
    EXPECT_TRUE(log_.texts(engine::LogLevel::Error).empty()) << log_.texts(engine::LogLevel::Error).front();
    EXPECT_TRUE(results_.empty());  // no fetch, so no end of one
    EXPECT_EQ(log_.count("GameInitialManager->SetDefaultValueForRemoteConfig"), 0);
    // Even a name that has a default reads as empty, because the defaults are not set when the
    // dependency check fails.
    EXPECT_EQ(firebase_->GetStringValueRemoteConfig("vel_test_value"), "");
    EXPECT_FALSE(firebase_->IsFirebaseAnalyticInitSuccess());
    // The server is running, but the settings hold an empty address, so nothing may reach it.
    EXPECT_EQ(server_.requests(), 0);
    // The ad layer and the attribution service still start, from the settings.
    EXPECT_EQ(log_.count("GameInitialManager->Finish Initilal all third party services"), 1);
    ExpectNoKeyInTheLog();
}

TEST_F(RemoteStartupTest, TheBackEndOverrideWinsOverTheSettings) {
    server_.Answer(200, R"({"vel_test_value": "overridden"})");
    Build(Settings(""));
    // Set after Build but before the first frame, in which the start-up begins. The settings hold
    // no address, so the value below can only have come through the override.
    start_->backendUrlOverride = server_.url();
    ASSERT_TRUE(FramesUntil([&] { return !results_.empty(); }));
    EXPECT_EQ(firebase_->GetStringValueRemoteConfig("vel_test_value"), "overridden");
    EXPECT_EQ(start_->BackendUrl(), server_.url());
}

TEST_F(RemoteStartupTest, TheSettingsDecideTheServiceStart) {
    struct Case {
        const char* what;
        std::optional<std::string> settings;
        bool errorConfig;
        bool banner;
        bool developerLog;
    };
    // Settings that cannot be used set errorConfig and leave the developer log on. In those cases
    // the banner column is not checked, as the loop reads it only when the settings were accepted.
    const std::vector<Case> cases = {
        {"no settings file", std::nullopt, true, true, true},
        {"settings that are not JSON", std::string("{\"is_banner_active\": "), true, true, true},
        {"a member of the wrong kind", std::string(R"({"is_banner_active": "no"})"), true, true, true},
        {"without is_banner_active or enable_log_analytics", std::string("{}"), false, true, true},
        {"the developer log switched off", std::string(R"({"enable_log_analytics": false})"), false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.settings);
        // The first frame reads the settings, but the service start waits a little longer: neither
        // of its two possible lines is there yet, and one of them is after another 0.15 s.
        engine_->RunFrame();
        EXPECT_EQ(start_->errorConfig, c.errorConfig);
        EXPECT_EQ(log_.count("GameInitialManager:InitialService") + log_.count("Vel Cannot Initial"), 0);  // not yet
        engine_->RunFor(0.15);
        if (c.errorConfig) {
            EXPECT_EQ(log_.count("GameInitialManager->Vel Cannot Initial any Service dueto Error setting Json, please drag "
                                 "BuildGame/BuildSetting.json to GameInitialManager->settingJson"),
                      1);
            EXPECT_EQ(log_.count("GameInitialManager:InitialService"), 0);
        } else {
            EXPECT_EQ(start_->InitSettingData()->is_banner_active, c.banner);
            // With the developer log off the service start leaves no such line, so the count is 0
            // in the last case.
            EXPECT_EQ(log_.count("GameInitialManager->GameInitialManager:InitialService"), c.developerLog ? 1 : 0);
        }
        // The exception line needs a text that failed to parse. A missing file is an error as
        // well, but it raises none.
        EXPECT_EQ(log_.count("Vel GameInitialManager Exception:"), c.settings && c.errorConfig ? 1 : 0);
        EXPECT_EQ(Development::isActiveLog(), c.developerLog);
        // The last case switches the log off for the whole process, and a new engine does not undo
        // that here.
        Development::SetActiveLog(true);
        engine_.emplace(test::HeadlessConfig(data_.path(), {}));
        engine_->scenes().Register("Test", [] {});
        engine_->scenes().LoadScene("Test");
        log_.clear();
    }
}

TEST_F(RemoteStartupTest, EndingTheRunWhileAFetchIsOutRaisesNothingAfterwards) {
    server_.Answer(200, R"({"vel_test_value": "too late"})");
    // Longer than the 300 ms timeout, so the answer cannot arrive before the request is given up.
    server_.Delay(1000ms);
    Build(Settings(server_.url()));
    engine_->RunFrame();
    // Gives the worker time to send its request, so that the engine ends in the middle of a fetch
    // and not before it.
    std::this_thread::sleep_for(20ms);
    engine_.reset();  // waits for the worker (its request times out), never leaves it a dangling component
    engine_.emplace(test::HeadlessConfig(data_.path(), {}));
    engine_->scenes().Register("Test", [] {});
    engine_->scenes().LoadScene("Test");
    // Sets up the hand-over to the main thread in the new engine, so that a report left over from
    // the old run would come out in the three frames below.
    DoOnMainThread::Initial();
    engine_->RunFrames(3);
    EXPECT_TRUE(results_.empty());
    server_.Delay(0ms);
}

TEST_F(RemoteStartupTest, TopicMessagesAreLoggedAndTheTokenNever) {
    Build(Settings(server_.url()));
    // No answer was set, so the result may be true or false; all that matters is that the start-up
    // has got as far as the end of its fetch.
    ASSERT_TRUE(FramesUntil([&] { return !results_.empty(); }));
    EXPECT_TRUE(MessagingHub::Instance().IsSubscribed("TestTopic"));
    EXPECT_EQ(log_.count("Firebase Received Registration Token: "), 1);
    for (const auto& line : log_.lines()) {
        if (line.text.starts_with("Firebase Received Registration Token: ")) {
            // The whole line must equal the prefix, so the token may not follow it.
            EXPECT_EQ(line.text, "Firebase Received Registration Token: ");
        }
    }

    MessagingMessage message;
    message.notification = MessagingNotification{"New song", "Try it"};
    message.link = "rr://song/3";
    message.data = {{"song", "3"}, {"gems", "10"}};
    // Deliver returns how many listeners the message reached. The component subscribed to
    // TestTopic alone, so this one reaches nobody, and the counts of 1 below also show that it
    // logged nothing.
    EXPECT_EQ(MessagingHub::Instance().Deliver("OtherTopic", message), 0);
    EXPECT_EQ(MessagingHub::Instance().Deliver("TestTopic", message), 1);
    for (const char* line : {"title: New song", "body: Try it", "from: /topics/TestTopic", "link: rr://song/3",
                             "data:\n  song: 3\n  gems: 10"})
        EXPECT_EQ(log_.count(line), 1) << line;
    // The fixture's destructor resets the engine again, which does nothing on an empty optional.
    engine_.reset();  // the listeners go with the component
    EXPECT_EQ(MessagingHub::Instance().Deliver("TestTopic", message), 0);
}

}  // namespace
}  // namespace rr

// Advertising as the screens see it: the interstitial at the end of a level and the rewarded
// video, through an ad network that the test scripts, and with none set up.

#include "game/data/PlayerData.h"
#include "game/services/AdsSystem.h"
#include "game/ui/home/OnScreenMessagePresenter.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rr {
namespace {

/// A network whose outcomes the test plays by hand, in the order it chooses.
class ScriptedAdNetwork final : public IAdNetwork {
public:
    bool available = true;
    std::vector<RewardType> videoRequests;
    int interstitialRequests = 0;
    std::function<void()> onWatched, onFailed, onClosed;

    bool IsRewardVideoAvailable() const override { return available; }
    void ShowRewardVideo(RewardType type, std::function<void()> watched, std::function<void()> failed,
                         std::function<void()> closed) override {
        videoRequests.push_back(type);
        onWatched = std::move(watched);
        onFailed = std::move(failed);
        onClosed = std::move(closed);
    }
    void ShowInterstitial(std::function<void()> closed, std::function<void()> failed) override {
        ++interstitialRequests;
        onClosed = std::move(closed);
        onFailed = std::move(failed);
    }
};

class AdsSystemTest : public test::DataFixture {
protected:
    std::shared_ptr<ScriptedAdNetwork> UseScriptedNetwork() {
        auto network = std::make_shared<ScriptedAdNetwork>();
        Service<AdsSystem>().SetAdNetwork(network);
        return network;
    }
};

TEST_F(AdsSystemTest, InterstitialIsDueOnceEnoughSongsAreCompletedAndFailsWithoutAnAdNetwork) {
    const struct {
        const char* settings;
        int completed;
        bool reported;
    } cases[] = {
        {"{}", 0, true},   // below the default of 3: no ad, done
        {"{}", 2, true},
        {"{}", 3, false},  // due: no network to show it
        {R"({"minPlayBeforeShowAds": 1})", 1, false},
        {R"({"minPlayBeforeShowAds": 10})", 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " after " + std::to_string(c.completed));
        LoadGameSettings(c.settings);
        Service<PlayerData>().playerRecord.numberOfSongCompleted = c.completed;
        std::optional<bool> reported;
        Service<AdsSystem>().DoWatchInterstialAds([&](bool shown) { reported = shown; });
        ASSERT_TRUE(reported.has_value()) << "reported at once";
        EXPECT_EQ(*reported, c.reported);
    }
    Service<PlayerData>().playerRecord.numberOfSongCompleted = 10;
    Service<AdsSystem>().DoWatchInterstialAds({});  // no callback: nothing to call, nothing breaks
    EXPECT_NE(LogText().find("ShowInterstitial Failed with Callback"), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("ShowInterstitial Failed no Callback"), std::string::npos) << LogText();
}

TEST_F(AdsSystemTest, ADueInterstitialReportsWhatTheNetworkAnswers) {
    LoadGameSettings();
    Service<PlayerData>().playerRecord.numberOfSongCompleted = 3;
    auto network = UseScriptedNetwork();
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed);
        std::optional<bool> reported;
        Service<AdsSystem>().DoWatchInterstialAds([&](bool shown) { reported = shown; });
        EXPECT_FALSE(reported.has_value()) << "waits for the network";
        (closed ? network->onClosed : network->onFailed)();
        EXPECT_EQ(reported, closed);
    }
    EXPECT_EQ(network->interstitialRequests, 2);
    EXPECT_EQ(log_.count("ShowInterstitial Success with Callback"), 1);
    EXPECT_EQ(log_.count("ShowInterstitial Failed with Callback"), 1);

    Service<PlayerData>().playerRecord.numberOfSongCompleted = 2;
    Service<AdsSystem>().DoWatchInterstialAds({});
    EXPECT_EQ(network->interstitialRequests, 2) << "not due: the network is not asked";
}

// What the caller of a rewarded video hears for each way the network can answer.
TEST_F(AdsSystemTest, ARewardedVideoIsEarnedOnlyWhenWatchedBeforeItCloses) {
    enum class Answer { WatchedThenClosed, ClosedUnwatched, ShowFailed };
    const struct {
        Answer answer;
        bool earned;
        const char* log;
        bool notice;
    } cases[] = {
        {Answer::WatchedThenClosed, true, "ShowRewardVideo Success with Callback", false},
        {Answer::ClosedUnwatched, false, nullptr, false},
        {Answer::ShowFailed, false, "ShowRewardVideo Failed with Callback", true},
    };
    auto& messages = Add<OnScreenMessagePresenter>();
    auto network = UseScriptedNetwork();
    EXPECT_TRUE(Service<AdsSystem>().IsRewardAdsReady());
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        log_.clear();
        engine_.RunFor(3.1);  // the previous case's notice is gone
        std::vector<bool> reported;
        Service<AdsSystem>().DoWatchRewardAds(RewardType::Continue, [&](bool earned) { reported.push_back(earned); });
        EXPECT_TRUE(reported.empty()) << "waits for the network";
        switch (c.answer) {
            case Answer::WatchedThenClosed: network->onWatched(); network->onClosed(); break;
            case Answer::ClosedUnwatched: network->onClosed(); break;
            case Answer::ShowFailed: network->onFailed(); break;
        }
        EXPECT_EQ(reported, std::vector<bool>{c.earned});
        if (c.log) {
            EXPECT_EQ(log_.count(c.log), 1) << LogText();
        }
        EXPECT_EQ(messages.VisibleMessages().size(), c.notice ? 1u : 0u);
    }
    EXPECT_EQ(network->videoRequests, std::vector<RewardType>(3, RewardType::Continue));
}

TEST_F(AdsSystemTest, AnUnavailableVideoIsNotAskedForAndFailsAtOnceWithTheNotice) {
    auto& messages = Add<OnScreenMessagePresenter>();
    auto network = UseScriptedNetwork();
    network->available = false;
    EXPECT_FALSE(Service<AdsSystem>().IsRewardAdsReady());
    std::optional<bool> reported;
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Ruby, [&](bool earned) { reported = earned; });
    EXPECT_EQ(reported, false);
    EXPECT_TRUE(network->videoRequests.empty());
    EXPECT_EQ(messages.VisibleMessages(), std::vector<std::string>{std::string(AdsSystem::kVideoNotAvailableMessage)});

    Service<AdsSystem>().SetAdNetwork(nullptr);  // back to no network at all
    EXPECT_FALSE(Service<AdsSystem>().IsRewardAdsReady());
}

TEST_F(AdsSystemTest, WithNoScreenToShowItTheUnavailableVideoStillFailsAndIsLogged) {
    std::optional<bool> reported;
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Custom, [&](bool earned) { reported = earned; });
    EXPECT_EQ(reported, false);
    EXPECT_EQ(log_.count("ShowRewardVideo Failed with Callback"), 1);
    EXPECT_EQ(log_.count("Video Ads is not available right now, please try again later."), 1) << LogText();
    EXPECT_TRUE(engine_.FindObjectsOfType<OnScreenMessagePresenter>(true).empty()) << "no screen is made for it";
}

TEST_F(AdsSystemTest, AVideoThatAnswersAfterTheServiceIsGoneStillReachesItsCaller) {
    auto network = UseScriptedNetwork();
    std::optional<bool> reported;
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Custom, [&](bool earned) { reported = earned; });
    engine::Destroy(Service<AdsSystem>().gameObject());
    engine_.RunFrame();
    network->onWatched();
    network->onClosed();
    EXPECT_EQ(reported, true);
}

}  // namespace
}  // namespace rr

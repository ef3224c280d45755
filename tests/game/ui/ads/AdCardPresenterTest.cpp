// The ad on screen: the card over a paused game, its close button, and the game resumed as it was.

#include "engine/ui/Button.h"
#include "game/services/AdsSystem.h"
#include "game/ui/ads/AdCardPresenter.h"
#include "tests/game/services/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace rr {
namespace {

// Certain filling and no failed shows take chance out of the tests, and the five-second video sets
// the waiting times below.
const nlohmann::json kAlwaysFills = {{"fill_rate", 1.0}, {"fail_show_rate", 0.0}, {"video_seconds", 5.0}};

class AdCardPresenterTest : public test::AdsFixture {};

TEST_F(AdCardPresenterTest, ARewardedVideoPausesTheGameUntilThePlayerClosesItAfterTheCountdown) {
    StartAds(kAlwaysFills);
    auto& card = Add<AdCardPresenter>();
    card.autoWatch = false;
    RunSeconds(0.6);
    // A scale other than 1 shows that closing the card restores the earlier value instead of a
    // fixed normal speed.
    engine_.time().timeScale = 0.5;  // whatever the game had
    std::vector<bool> reported;
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Ruby, [&](bool e) { reported.push_back(e); });
    RunSeconds(1.0);
    ASSERT_NE(card.card(), nullptr);
    EXPECT_EQ(engine_.time().timeScale, 0.0);
    EXPECT_FALSE(card.closeButton()->gameObject().activeSelf()) << "no close before the countdown";
    // Six seconds have now passed, more than the five-second video. The countdown ran out although
    // the time scale was 0, so it does not depend on scaled time.
    RunSeconds(5.0);
    ASSERT_TRUE(card.closeButton()->gameObject().activeInHierarchy());
    EXPECT_TRUE(reported.empty()) << "waits for the player";
    EXPECT_EQ(engine_.time().timeScale, 0.0);
    card.closeButton()->Click();
    RunSeconds(0.1);
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_EQ(card.card(), nullptr);
    EXPECT_EQ(engine_.time().timeScale, 0.5);
}

TEST_F(AdCardPresenterTest, HeadlessThePlayerWatchesEachAdToTheEnd) {
    StartAds(kAlwaysFills);
    Add<AdCardPresenter>();  // autoWatch
    RunSeconds(0.6);
    std::vector<bool> reported;
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Ruby, [&](bool e) { reported.push_back(e); });
    // With autoWatch left on, nobody clicks: six seconds cover the video, and the card reports and
    // resumes the game by itself.
    RunSeconds(6.0);
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_EQ(engine_.time().timeScale, 1.0);
}

}  // namespace
}  // namespace rr

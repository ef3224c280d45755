// Advertising as the screens see it when the run has no ad layer at all.

#include "game/data/PlayerData.h"
#include "game/services/AdsSystem.h"
#include "game/ui/shared/OnScreenMessagePresenter.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rr {
namespace {

// Asks for reward videos and interstitials with no ad layer made, and reads what the caller's
// callback, the message screen and the log got. No frame is run between a request and its checks,
// so each answer has to come before the call returns. The optionals start empty, which tells a
// callback never called from one called with false.
class AdsSystemTest : public test::DataFixture {};

TEST_F(AdsSystemTest, WithoutAnAdLayerVideosAreUnavailableAndADueInterstitialFailsAtOnce) {
    auto& messages = Add<OnScreenMessagePresenter>();
    EXPECT_FALSE(Service<AdsSystem>().IsRewardAdsReady());
    std::optional<bool> earned;
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Ruby, [&](bool e) { earned = e; });
    EXPECT_EQ(earned, false);
    EXPECT_EQ(messages.VisibleMessages(), std::vector<std::string>{std::string(AdsSystem::kVideoNotAvailableMessage)});
    EXPECT_EQ(log_.count("ShowRewardVideo Failed with Callback"), 1);

    LoadGameSettings();
    // With 2 completed songs no interstitial is due and the caller hears true; with 3 one is due,
    // cannot be shown, and the caller hears false.
    for (const int completed : {2, 3}) {
        Service<PlayerData>().playerRecord.numberOfSongCompleted = completed;
        std::optional<bool> shown;
        Service<AdsSystem>().DoWatchInterstialAds([&](bool s) { shown = s; });
        EXPECT_EQ(shown, completed < 3) << completed;
    }
    // The record still holds 3 from the loop, so an ad is due again. An empty callback must be
    // accepted, and is logged in its own words.
    Service<AdsSystem>().DoWatchInterstialAds({});
    EXPECT_EQ(log_.count("ShowInterstitial Failed with Callback"), 1);
    EXPECT_EQ(log_.count("ShowInterstitial Failed no Callback"), 1);
}

TEST_F(AdsSystemTest, WithNoScreenToShowItTheUnavailableVideoStillFailsAndIsLogged) {
    std::optional<bool> reported;
    Service<AdsSystem>().DoWatchRewardAds(RewardType::Custom, [&](bool earned) { reported = earned; });
    EXPECT_EQ(reported, false);
    EXPECT_EQ(log_.count("Video Ads is not available right now, please try again later."), 1) << LogText();
    EXPECT_TRUE(engine_.FindObjectsOfType<OnScreenMessagePresenter>(true).empty()) << "no screen is made for it";
}

}  // namespace
}  // namespace rr

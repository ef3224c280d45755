// Advertising as the screens see it: the interstitial at the end of a level.

#include "game/data/PlayerData.h"
#include "game/services/AdsSystem.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rr {
namespace {

class AdsSystemTest : public test::DataFixture {};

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

}  // namespace
}  // namespace rr

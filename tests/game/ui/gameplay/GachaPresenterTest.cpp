// The reward wheel: its layout of the shuffled table, the free spin and the video spins, the angle
// it stops at, and the buttons while it turns.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/OpUtils.h"
#include "game/data/GachaSystem.h"
#include "game/data/PlayerData.h"
#include "game/ui/gameplay/GachaPresenter.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace rr {
namespace {

using engine::GameObject;

// Plays the reward wheel on a hand-built object tree, with a fixed reward table, a scripted ad
// service and a fixed random seed. Build wires the wheel and must run before Show, which shuffles
// the table, pays the first reward and starts the turn. Later spins go through the try-again
// button and wait for the test to finish the video. Time passes just when a test runs frames, so
// the payment can be checked before the wheel moves and the buttons at chosen moments. The eight
// ratios add up to exactly 1.
constexpr const char* kEightRewards = R"([
  {"gachaID": 1, "gemCount": 10, "ratio": 0.25}, {"gachaID": 2, "gemCount": 15, "ratio": 0.25},
  {"gachaID": 3, "gemCount": 20, "ratio": 0.125}, {"gachaID": 4, "gemCount": 25, "ratio": 0.125},
  {"gachaID": 5, "gemCount": 30, "ratio": 0.125}, {"gachaID": 6, "gemCount": 50, "ratio": 0.0625},
  {"gachaID": 7, "gemCount": 100, "ratio": 0.03125}, {"gachaID": 8, "gemCount": 200, "ratio": 0.03125}])";

// A wheel of eight labels with its three buttons (each with its canvas group), no spin sound (a
// spin then lasts kSilentSpinSeconds), a scripted ad service and the reward table given.
class GachaPresenterTest : public test::DataFixture {
protected:
    void Build(const std::string& table = kEightRewards) {
        AddJsonFile("GachaListJson", table);
        // The callback is empty because the tests have nothing to do when the table is ready; they
        // read the outcome from the wheel.
        Service<GachaSystem>().DoStuff([](IDependency&) {});
        ads = &Add<test::ScriptedAdsSystem>();
        GameObject& root = GameObject::Create("Gacha");
        root.SetActive(false);  // references set before it wakes
        wheel = &root.AddComponent<GachaPresenter>();
        wheel->tfSpinner = &GameObject::Create("Spinner", &root.transform()).transform();
        // Eight labels are made whatever the table's size, so a shorter table leaves some without
        // a reward.
        for (int i = 0; i < 8; ++i)
            wheel->listTxtGemCount.emplace_back(&GameObject::Create("Label", wheel->tfSpinner).AddComponent<engine::Text>());
        wheel->btnWatchAdsToSpin = &MakeButton(root);
        wheel->btnTryAgain = &MakeButton(root);
        wheel->btnCancel = &MakeButton(root);
        wheel->OnGachaCompleted.AddListener([this] { ++completions; });
        root.SetActive(true);
        // Seeded before a test calls Show, so the draws made through OpUtils repeat from run to
        // run.
        OpUtils::Seed(11);
    }
    engine::Button& MakeButton(GameObject& root) {
        GameObject& object = GameObject::Create("Button", &root.transform());
        object.AddComponent<engine::CanvasGroup>();
        return object.AddComponent<engine::Button>();
    }
    int Gems() { return Service<PlayerData>().playerRecord.gemCount; }
    // Shown, tappable and opacity of a button: "1 1 1", "1 0 0.5", "0 - -" (hidden).
    static std::string State(const engine::Button& b) {
        // A hidden button is reported as such at once, without its lock or opacity.
        if (!b.gameObject().activeSelf()) return "hidden";
        const float alpha = b.gameObject().GetComponent<engine::CanvasGroup>()->alpha;
        // The text is "usable" or "locked", with " dim" added at opacity 0.5 and " ?" at a value
        // other than 0.5 or 1. A button caught halfway through a fade therefore fails the string
        // comparison.
        return std::string(b.IsInteractable() ? "usable" : "locked") + (alpha == 1.0f ? "" : alpha == 0.5f ? " dim" : " ?");
    }
    std::string Buttons() const {
        return State(*wheel->btnWatchAdsToSpin) + " / " + State(*wheel->btnTryAgain) + " / " + State(*wheel->btnCancel);
    }
    // Rounds to whole frames at 60 a second, so 0.4 seconds is 24 frames even if the float product
    // falls slightly off.
    void Seconds(float s) { engine_.RunFrames(static_cast<int>(std::lround(s * 60.0f))); }
    // The wheel's z angle, in [0, 360).
    float WheelAngle() const { return std::fmod(wheel->tfSpinner->localEulerAngles().z + 360.0f, 360.0f); }

    test::ScriptedAdsSystem* ads = nullptr;
    GachaPresenter* wheel = nullptr;
    int completions = 0;
};

TEST_F(GachaPresenterTest, TheTargetAngleIsTheTurnsPlusTheSegmentPlusAJitterInsideIt) {
    // Eight rewards, four turns, the reward at shuffled position 3: between 1575 and 1615.5 degrees.
    EXPECT_FLOAT_EQ(GachaPresenter::TargetAngle(4, 3, 8, 0.0f), 1575.0f);
    // The jitter factor scales a span of 40.5 degrees, nine tenths of a 45 degree segment. Just
    // below 1 it must come close to 1575 + 40.5 without reaching it.
    EXPECT_LT(GachaPresenter::TargetAngle(4, 3, 8, 0.99999f), 1615.5f);
    EXPECT_GT(GachaPresenter::TargetAngle(4, 3, 8, 0.99999f), 1615.0f);
    // Two turns are 720 degrees and position 0 adds nothing, so the rest is jitter: half of 40.5
    // is 20.25.
    EXPECT_FLOAT_EQ(GachaPresenter::TargetAngle(2, 0, 4, 0.5f), 720.0f + 20.25f);
    // Ten rewards make segments of 36 degrees, so position 5 starts at 180 past the four turns.
    EXPECT_FLOAT_EQ(GachaPresenter::TargetAngle(4, 5, 10, 0.0f), 1440.0f + 180.0f);
}

TEST_F(GachaPresenterTest, TheFreeSpinLabelsTheShuffledTablePaysAndStopsOnThePaidSegment) {
    Build();
    const int before = Gems();
    wheel->Show();
    ASSERT_EQ(wheel->shuffledRewardList().size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(wheel->listTxtGemCount[i]->text, std::to_string(wheel->shuffledRewardList()[i].gemCount)) << i;
    EXPECT_EQ(ads->requests, 0) << "the first spin needs no video";

    const int index = wheel->spinRewardIndex();
    ASSERT_GE(index, 0);
    const GachaReward& paid = wheel->shuffledRewardList()[static_cast<std::size_t>(index)];
    // No frame has run since Show, so the gems were added in that call.
    EXPECT_EQ(Gems(), before + paid.gemCount) << "paid before the wheel turns";
    // Four full turns are 1440 degrees and each of the eight segments is 45. Index 3, for example,
    // gives 1575, and the jitter keeps the target below 1615.5.
    const float low = 4 * 360.0f + static_cast<float>(index) * 45.0f;
    EXPECT_GE(wheel->spinTargetAngle(), low);
    EXPECT_LT(wheel->spinTargetAngle(), low + 40.5f);

    Seconds(GachaPresenter::kSilentSpinSeconds / 2.0f);
    EXPECT_TRUE(wheel->spinning());
    // The extra tenth of a second carries the wheel past the end of its turn, so the angle is read
    // at rest.
    Seconds(GachaPresenter::kSilentSpinSeconds / 2.0f + 0.1f);
    EXPECT_NEAR(WheelAngle(), std::fmod(wheel->spinTargetAngle(), 360.0f), 0.05f) << "stopped on the paid segment";
}

TEST_F(GachaPresenterTest, TheButtonsStayLockedWhileTheWheelTurnsAndUntilTwoSecondsAfter) {
    Build();
    wheel->Show();
    EXPECT_EQ(Buttons(), "hidden / locked dim / hidden");
    EXPECT_FALSE(wheel->btnTryAgain->Click());
    // The lock ends two seconds after the wheel stops. Looking at 1.8 and then 2.2 seconds leaves
    // a margin of 0.2 on both sides of that moment.
    Seconds(GachaPresenter::kSilentSpinSeconds + 1.8f);
    EXPECT_EQ(Buttons(), "hidden / locked dim / hidden");
    EXPECT_FALSE(wheel->btnTryAgain->Click());
    EXPECT_EQ(ads->requests, 0) << "no second spin while the wheel turns or rests";
    Seconds(0.4f);
    EXPECT_EQ(Buttons(), "hidden / usable / usable");
}

TEST_F(GachaPresenterTest, AVideoNotWatchedBringsTheButtonsBackAtOnceAndPaysNothing) {
    Build();
    wheel->Show();
    Seconds(GachaPresenter::kSilentSpinSeconds + 2.2f);
    const int gems = Gems();
    const float angle = WheelAngle();
    // The click asks for a video and locks the buttons, but the spin waits for the video's result.
    ASSERT_TRUE(wheel->btnTryAgain->Click());
    EXPECT_EQ(ads->requests, 1);
    EXPECT_EQ(ads->lastRewardType, RewardType::Custom);
    EXPECT_EQ(Buttons(), "hidden / locked dim / locked dim");
    ads->Finish(false);
    EXPECT_EQ(Buttons(), "hidden / usable / usable") << "without the 2-second wait";
    EXPECT_EQ(Gems(), gems);
    // Gives a wrongly started spin time to move the wheel before the angle is compared.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(WheelAngle(), angle) << "the wheel stays where it stopped";
}

TEST_F(GachaPresenterTest, AWatchedVideoSpinsAndPaysAgainAndCancelLeaves) {
    Build();
    wheel->Show();
    Seconds(GachaPresenter::kSilentSpinSeconds + 2.2f);
    const int gems = Gems();
    ASSERT_TRUE(wheel->btnTryAgain->Click());
    ads->Finish(true);
    // Read after the video finishes, because the new spin draws its own reward.
    const int index = wheel->spinRewardIndex();
    EXPECT_EQ(Gems(), gems + wheel->shuffledRewardList()[static_cast<std::size_t>(index)].gemCount);
    EXPECT_EQ(Buttons(), "hidden / locked dim / locked dim");
    // A locked cancel must refuse the click; the zero completions checked further down confirm
    // that it had no effect.
    EXPECT_FALSE(wheel->btnCancel->Click());
    Seconds(GachaPresenter::kSilentSpinSeconds + 2.2f);
    EXPECT_NEAR(WheelAngle(), std::fmod(wheel->spinTargetAngle(), 360.0f), 0.05f);
    EXPECT_EQ(completions, 0);
    ASSERT_TRUE(wheel->btnCancel->Click());
    EXPECT_EQ(completions, 1);
}

TEST_F(GachaPresenterTest, TwoRewardsSharingAnIdStopOnTheFirstOfThemWhicheverWasPaid) {
    // Only the two of ID 5 can win (the third has no chance).
    Build(R"([{"gachaID": 5, "gemCount": 10, "ratio": 0.5}, {"gachaID": 5, "gemCount": 20, "ratio": 0.5},
              {"gachaID": 9, "gemCount": 30, "ratio": 0.0}])");
    int paid10 = 0, paid20 = 0;
    // Each Show pays a free spin, and twenty of them give both rewards a chance to be drawn.
    for (int showing = 0; showing < 20; ++showing) {
        const int before = Gems();
        wheel->Show();
        const auto& list = wheel->shuffledRewardList();
        // One reward has another ID, so the first with ID 5 is at position 0, or at 1 when the
        // other reward leads the list.
        const int firstOfFive = list[0].gachaID == 5 ? 0 : 1;
        EXPECT_EQ(wheel->spinRewardIndex(), firstOfFive);
        (Gems() - before == 10 ? paid10 : paid20)++;
    }
    // Both amounts must have been paid, or the index check would have covered just one of the two
    // rewards.
    EXPECT_GT(paid10, 0);
    EXPECT_GT(paid20, 0);
}

}  // namespace
}  // namespace rr

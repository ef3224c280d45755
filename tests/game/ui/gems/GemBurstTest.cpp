// The gem counter and its burst through the scene's rig: a reward raises the pool to the burst's
// size and flies every gem in one frame; arrivals count up but never past the balance; the burst
// ends on the balance at a time the settings give; a spent balance drops at once.

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/OpUtils.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/scenes/GemEffect.h"
#include "game/ui/gems/AccountGemPresenter.h"
#include "game/ui/gems/VFXGemSplitter.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

class GemBurstTest : public test::EngineTest {
protected:
    GemBurstTest() {
        OpUtils::Seed(7);
        input_->SetScreenSize(720, 1280);
        Frames(1);  // the engine reads the screen size at the start of a frame
        SingletonMono<PlayerData>::Instance()->playerRecord.gemCount = 100;
        splitter_ = &scenes::BuildGemSplitter();
        engine::GameObject& counter = engine::GameObject::Create("GemCounter");
        counter.SetActive(false);
        engine::GameObject& icon = engine::GameObject::Create("GemIcon", &counter.transform());
        presenter_ = &counter.AddComponent<AccountGemPresenter>();
        presenter_->gem = &icon.transform();
        presenter_->txtGemCount = counter.AddComponent<engine::Text>();
        counter.SetActive(true);
    }

    void SetBalance(int gems) { SingletonMono<PlayerData>::Instance()->playerRecord.gemCount = gems; }
    std::string Shown() const { return presenter_->txtGemCount->text; }

    VFXGemSplitter* splitter_ = nullptr;
    AccountGemPresenter* presenter_ = nullptr;
};

TEST_F(GemBurstTest, ThirtyGemRewardSpawnsThirtyGemsInOneFrameAndEndsOnTheBalance) {
    EXPECT_EQ(Shown(), "100");
    int arrived = 0;
    int ended = 0;
    splitter_->OnOneGemReturned.AddListener([&] { ++arrived; });
    splitter_->OnAllGemsReturned.AddListener([&] { ++ended; });

    SetBalance(130);
    presenter_->PlayEffectIfNeeded();
    EXPECT_EQ(presenter_->targetGem(), 130);
    EXPECT_EQ(splitter_->pool()->getMaxPoolSize(), 30);
    EXPECT_TRUE(splitter_->theCamera->enabled()) << "the burst camera is on from the request";
    EXPECT_EQ(splitter_->liveGems(), 0u) << "the burst starts on the next frame";
    Frames(1);
    EXPECT_EQ(splitter_->liveGems(), 30u);
    EXPECT_EQ(splitter_->nbGemsRemain(), 0);

    engine_.RunFor(2.0);
    EXPECT_EQ(ended, 1);
    EXPECT_GT(arrived, 0) << "the returning gems pass the arrival volume";
    EXPECT_EQ(Shown(), "130");
    EXPECT_EQ(splitter_->liveGems(), 0u);
    EXPECT_FALSE(splitter_->theCamera->enabled());
}

TEST_F(GemBurstTest, WithoutVariationTheBurstEndsAfterOutWaitAndBack) {
    splitter_->gemExplodeRadiusVariationRatio = 0.0f;
    splitter_->gemExplodeDurationVariationRatio = 0.0f;
    splitter_->gemDelayVariation = 0.0f;
    splitter_->gemReturnDurationVariationRatio = 0.0f;
    bool ended = false;
    splitter_->OnAllGemsReturned.AddListener([&] { ended = true; });
    SetBalance(105);
    presenter_->PlayEffectIfNeeded();
    Frames(1);  // the burst is laid out; its timeline moves from the next frame
    // 0.4 s out, 0.3 s wait, 0.4 s back, 0.05 s: 1.15 s = 69 frames.
    Frames(68);
    EXPECT_FALSE(ended);
    Frames(1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(Shown(), "105");
}

TEST_F(GemBurstTest, TheDefaultDestinationScalesToTheScreen) {
    presenter_->gem = nullptr;
    SetBalance(101);
    presenter_->PlayEffectIfNeeded();
    EXPECT_FLOAT_EQ(splitter_->destination.x, 56.0f);
    EXPECT_NEAR(splitter_->destination.y, 1221.8f, 1e-3f);
    // The ray from the burst camera through that point moved the destination onto the counter plane,
    // up and to the left of the view's centre.
    const glm::vec3 camera = splitter_->theCamera->transform().position();
    const glm::vec3 at = splitter_->gemsDestination->transform().position();
    EXPECT_LT(at.x, camera.x);
    EXPECT_GT(at.y, camera.y);
    const glm::vec3 onScreen = splitter_->theCamera->WorldToScreenPoint(at);
    EXPECT_NEAR(onScreen.x, 56.0f, 0.5f);
    EXPECT_NEAR(onScreen.y, 1221.8f, 0.5f);
}

TEST_F(GemBurstTest, ArrivalsNeverPushTheDisplayPastTheBalance) {
    SetBalance(102);
    presenter_->PlayEffectIfNeeded();
    for (int i = 0; i < 5; ++i) splitter_->OnOneGemReturned.Invoke();
    EXPECT_EQ(presenter_->currentGem(), 102);
    EXPECT_EQ(Shown(), "102");
}

TEST_F(GemBurstTest, ASpentBalanceDropsAtOnceWithoutABurst) {
    SetBalance(40);
    presenter_->PlayEffectIfNeeded();
    EXPECT_EQ(Shown(), "40");
    EXPECT_EQ(presenter_->currentGem(), 40);
    EXPECT_FALSE(splitter_->theCamera->enabled());
    Frames(1);
    EXPECT_EQ(splitter_->liveGems(), 0u);
}

TEST_F(GemBurstTest, ASecondRequestDuringABurstFliesOnlyWhatIsNotShownYet) {
    SetBalance(110);
    presenter_->PlayEffectIfNeeded();
    Frames(1);
    SetBalance(115);
    presenter_->PlayEffectIfNeeded();
    Frames(1);
    EXPECT_EQ(splitter_->liveGems(), 10u + 15u) << "the display still showed 100";
    engine_.RunFor(2.0);
    EXPECT_EQ(Shown(), "115");
}

}  // namespace
}  // namespace rr

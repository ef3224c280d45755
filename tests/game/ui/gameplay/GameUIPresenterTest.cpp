// The gameplay user interface's screen flow: set-up, death and revive offer, refusal, the end of a
// won level through the interstitial and the reward wheel to the result screen.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/services/AdsSystem.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GachaPresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/GameplayPresenter.h"
#include "game/ui/gameplay/PausePresenter.h"
#include "game/ui/gameplay/ProgressPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rr {
namespace {

using engine::GameObject;

/// An ad service whose interstitial the test answers by hand.
class ScriptedInterstitialAds final : public AdsSystem {
    RR_COMPONENT(ScriptedInterstitialAds)
public:
    int requests = 0;
    std::function<void(bool)> pending;
    void DoWatchInterstialAds(std::function<void(bool)> onCompleted) override {
        ++requests;
        pending = std::move(onCompleted);
    }
    void Answer(bool shown) { std::exchange(pending, {})(shown); }
};

// The six screens under one root, every one of them shown to begin with, and the pause overlay up:
// whatever state a rebuilt level's screens come in.
class GameUIPresenterTest : public test::EngineTest {
protected:
    GameUIPresenterTest() {
        // The run's ad service is there before any level (the revive offer asks it on show).
        ads = &GameObject::Create("Ads").AddComponent<ScriptedInterstitialAds>();
        GameObject& root = GameObject::Create("GameUI");
        ui = &root.AddComponent<GameUIPresenter>();
        ui->gameplayPresenter = &Screen<GameplayPresenter>(root);
        progress = &Screen<ProgressPresenter>(root);
        ui->progressPresenter = progress;
        revive = &Screen<RevivePresenter>(root);
        ui->revivePresenter = revive;
        PausePresenter& pause = Screen<PausePresenter>(root);
        pauseCanvas = &GameObject::Create("CanvasPause", &pause.transform());
        pause.canvasPause = pauseCanvas;
        ui->pausePresenter = &pause;
        gacha = &Screen<GachaPresenter>(root);
        ui->gachaPresenter = gacha;
        endGame = &Screen<EndGamePresenter>(root);
        ui->endGamePresenter = endGame;

        bar = &GameObject::Create("Slider", &progress->transform()).AddComponent<engine::Slider>();
        bar->setValue(0.6f);
        progress->sliderProgress = bar;
        star = &GameObject::Create("Star", &progress->transform()).AddComponent<engine::Image>();
        progress->imgActiveStars.emplace_back(star);

        // The wiring's part in the flow.
        gacha->OnGachaCompleted.AddListener([this] { ui->ShowEndGameScreen(); });
        revive->OnPlayerReviveCanceled.AddListener([this] { ui->OnPlayerRefuseToRevive(); });
        revive->OnPlayerReviveValidated.AddListener([this] { ++revives; });
    }

    template <class T>
    T& Screen(GameObject& root) {
        return GameObject::Create(std::string(T::kTypeName), &root.transform()).AddComponent<T>();
    }

    /// Which screens are shown: gameplay, progress, revive, pause overlay, reward wheel, result.
    std::string Shown() const {
        std::string s;
        const engine::Component* screens[] = {ui->gameplayPresenter.get(), progress, revive, nullptr, gacha, endGame};
        for (const engine::Component* c : screens)
            s += (c ? c->gameObject().activeSelf() : pauseCanvas->activeSelf()) ? '1' : '0';
        return s;
    }

    ScriptedInterstitialAds* ads = nullptr;
    GameUIPresenter* ui = nullptr;
    ProgressPresenter* progress = nullptr;
    RevivePresenter* revive = nullptr;
    GameObject* pauseCanvas = nullptr;
    GachaPresenter* gacha = nullptr;
    EndGamePresenter* endGame = nullptr;
    engine::Slider* bar = nullptr;
    engine::Image* star = nullptr;
    int revives = 0;
};

TEST_F(GameUIPresenterTest, PrepareShowsTheHudWithItsProgressResetAndHidesTheRest) {
    EXPECT_EQ(Shown(), "111111");
    ui->PrepareUI();
    EXPECT_EQ(Shown(), "110000");
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    EXPECT_FALSE(star->gameObject().activeSelf());
    ui->PrepareUI();  // again, as after a revive: the same state
    EXPECT_EQ(Shown(), "110000");
}

TEST_F(GameUIPresenterTest, ADeathOffersTheReviveAndARefusalLeadsToTheResult) {
    ui->PrepareUI();
    Probe(revive->gameObject(), "revive");
    ui->OnPlayerDeath(PlayerDeath::Type::InAir);
    EXPECT_EQ(Shown(), "111000");
    ui->OnPlayerDeath(PlayerDeath::Type::Wall);  // shown already: nothing changes
    EXPECT_EQ(Shown(), "111000");
    int enables = 0;
    for (const std::string& line : TakeJournal()) enables += line == "revive:OnEnable";
    EXPECT_EQ(enables, 1);

    revive->Cancel();
    EXPECT_EQ(Shown(), "000001");
    EXPECT_EQ(revives, 0);
}

TEST_F(GameUIPresenterTest, RevivingRaisesTheValidatedEventAndLeavesTheScreensToTheRebuild) {
    ui->PrepareUI();
    ui->OnPlayerDeath(PlayerDeath::Type::Left);
    revive->Revive();
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(Shown(), "111000");
}

TEST_F(GameUIPresenterTest, TheWheelFollowsTheInterstitialWhateverItReports) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        ui->PrepareUI();
        ui->OnGameEnded();
        ASSERT_EQ(ads->requests, shown ? 1 : 2);
        EXPECT_EQ(Shown(), "110000");  // nothing moves while the ad is up
        ads->Answer(shown);
        EXPECT_EQ(Shown(), "000010");  // the wheel, until the player leaves it
        gacha->ActionBtnCancel();
        EXPECT_EQ(Shown(), "000001");
    }
}

TEST_F(GameUIPresenterTest, TheWheelOpensWithItsOwnShowAndLeavingItBringsTheResult) {
    ui->PrepareUI();
    int completions = 0;
    gacha->OnGachaCompleted.RemoveAllListeners();  // this test's listener first, then the wiring's
    gacha->OnGachaCompleted.AddListener([&] {
        ++completions;
        EXPECT_TRUE(gacha->gameObject().activeSelf());  // shown before it is asked to run
        EXPECT_FALSE(progress->gameObject().activeSelf());
    });
    gacha->OnGachaCompleted.AddListener([this] { ui->ShowEndGameScreen(); });
    ui->ShowGachaScreen();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Shown(), "000010");
    gacha->ActionBtnCancel();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Shown(), "000001");
}

TEST_F(GameUIPresenterTest, AnInterstitialAnsweringAfterTheScreensAreGoneIsIgnored) {
    ui->PrepareUI();
    ui->OnGameEnded();
    Destroy(ui->gameObject());
    Frames(1);
    ads->Answer(false);  // must not touch the destroyed screens (the sanitizer build would see it)
    EXPECT_EQ(ads->requests, 1);
}

TEST_F(GameUIPresenterTest, TheResultScreensButtonsRestartOrLeave) {
    engine::Button& again = GameObject::Create("BtnPlayAgain").AddComponent<engine::Button>();
    GameObject& result = GameObject::Create("Result");
    result.SetActive(false);
    EndGamePresenter& screen = result.AddComponent<EndGamePresenter>();
    screen.btnPlayAgain = &again;
    result.SetActive(true);
    int restarts = 0;
    screen.OnPlayerRestart.AddListener([&] { ++restarts; });
    again.Click();
    EXPECT_EQ(restarts, 1);
    Destroy(result);
    Frames(1);
    again.Click();  // the screen is gone: its listener went with it
    EXPECT_EQ(restarts, 1);
}

}  // namespace
}  // namespace rr

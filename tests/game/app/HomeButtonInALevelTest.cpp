// The home buttons of a level, pressed through taps on the screen, on the HUD and on the result
// screen: they take the player home behind the cover, and a second tap while the cover is up does
// not load home again.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiInput.h"
#include "game/app/CoverLoadingPresenter.h"
#include "game/app/GameStartup.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/MapGenerator.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/GameplaySceneBindings.h"
#include "game/scenes/HomeScene.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr {
namespace {

using State = GameplayComposer::State;

constexpr glm::ivec2 kScreen{1080, 1920};
constexpr glm::vec2 kOnTheTrack{540.0f, 960.0f};  // away from the HUD's buttons

class HomeButtonInALevel : public ::testing::Test {
protected:
    HomeButtonInALevel() : data_("home-button"), engine_(test::BuiltGameConfig(data_.path())) {
        input_->SetScreenSize(kScreen.x, kScreen.y);
        engine_.SetInputSource(input_);
        GameStartupOptions options;
        options.songID = 1;
        GameStartup startup(engine_, [this](engine::Engine& engine) {
            scenes::RegisterGameScenes(engine);
            scenes::RegisterHomeScene(engine, [this](const scenes::HomeSceneObjects&) { ++homeBuilds_; });
        }, options);
        if (!startup.Start()) throw std::runtime_error(startup.error());
    }

    // Where the element of `object` shows on the screen: the centre of its rectangle.
    glm::vec2 PixelOf(const engine::GameObject& object) {
        std::vector<engine::GameObject*> roots;
        engine::FindCanvasRoots(engine_, roots);
        glm::vec2 centre{-1.0f};
        engine::WalkCanvas(roots, [&](const engine::UiElement& element) {
            if (element.object == &object) centre = element.Place((element.rect.min + element.rect.max) * 0.5f);
            return true;
        });
        return engine::CanvasMapping::ForScreen(kScreen).ToScreen(centre);
    }

    void Tap(glm::vec2 at) {
        input_->TouchDown(0, at);
        engine_.RunFrame();
        input_->TouchUp(0);
        engine_.RunFrame();
    }

    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600) {
        return engine_.RunUntil(condition, maxFrames);
    }

    // A tap on the button's place presses it (nothing lies over it) once it is ready to be pressed.
    void TapWhenReady(engine::Button& button) {
        const glm::vec2 at = PixelOf(button.gameObject());
        ASSERT_TRUE(RunUntil([&] { return taps_.ButtonAt(at) == &button; })) << button.gameObject().name();
        Tap(at);
    }

    // Home is open, built once since `builds` were counted, and the cover is down again.
    void ExpectHomeOnceWithTheCoverDown(int buildsBefore) {
        ASSERT_TRUE(RunUntil([&] { return engine_.scenes().activeScene().name == scenes::kHomeSceneName; }));
        engine_.RunFrames(60);  // longer than either of the cover's fades
        EXPECT_EQ(homeBuilds_, buildsBefore + 1);
        const CoverLoadingPresenter* cover = CoverLoadingPresenter::Instance();
        ASSERT_NE(cover, nullptr);
        ASSERT_TRUE(cover->canvasGroup);
        EXPECT_EQ(cover->showRef(), 0);
        EXPECT_FLOAT_EQ(cover->canvasGroup->alpha, 0.0f);
        EXPECT_FALSE(cover->canvasGroup->blocksRaycasts);
        EXPECT_EQ(scenes::CurrentComposer(), nullptr);
        EXPECT_EQ(log_.texts(engine::LogLevel::Error), std::vector<std::string>{});
    }

    scenes::GameplaySceneBindings& Bindings() {
        auto* bindings = engine_.FindObjectOfType<scenes::GameplaySceneBindings>();
        if (!bindings) throw std::runtime_error("the level has no scene bindings");
        return *bindings;
    }

    // The revive offer's cancel button, tapped once it has appeared.
    void GiveUp() {
        RevivePresenter* revive = Bindings().revivePresenter;
        ASSERT_NE(revive, nullptr);
        engine::Button& cancel = *revive->btnCancel;
        ASSERT_TRUE(RunUntil([&] { return cancel.gameObject().activeInHierarchy(); }));
        TapWhenReady(cancel);
    }

    engine::LogCapture log_;
    test::TempFolder data_;
    engine::Engine engine_;
    std::shared_ptr<engine::ScriptedInput> input_ = std::make_shared<engine::ScriptedInput>();
    engine::UiInput taps_{engine_};
    int homeBuilds_ = 0;
};

TEST_F(HomeButtonInALevel, OnTheHudItTakesThePlayerHomeOnceThoughTappedTwice) {
    GameplayComposer* composer = scenes::CurrentComposer();
    ASSERT_NE(composer, nullptr);
    ASSERT_TRUE(composer->composed());
    engine::Button& home = *Bindings().goHomeButton;
    const glm::vec2 at = PixelOf(home.gameObject());
    TapWhenReady(home);
    Tap(at);  // the second tap lands while the cover fades in
    ExpectHomeOnceWithTheCoverDown(0);
}

TEST_F(HomeButtonInALevel, OnTheResultScreenItTakesThePlayerHome) {
    GameplayComposer* composer = scenes::CurrentComposer();
    ASSERT_NE(composer, nullptr);
    // A finger held still never steers: the runner falls within a few notes.
    input_->TouchDown(0, kOnTheTrack);
    ASSERT_TRUE(RunUntil([&] { return composer->state() == State::Dead; }));
    input_->TouchUp(0);
    engine_.RunFrame();
    GiveUp();
    EndGamePresenter& result = *Bindings().endGamePresenter;
    ASSERT_TRUE(RunUntil([&] { return result.gameObject().activeInHierarchy(); }));
    TapWhenReady(*result.btnMainMenu);
    ExpectHomeOnceWithTheCoverDown(0);
}

TEST_F(HomeButtonInALevel, OnTheResultScreenPlayAgainReloadsTheLevel) {
    GameplayComposer* composer = scenes::CurrentComposer();
    ASSERT_NE(composer, nullptr);
    input_->TouchDown(0, kOnTheTrack);
    ASSERT_TRUE(RunUntil([&] { return composer->state() == State::Dead; }));
    input_->TouchUp(0);
    engine_.RunFrame();
    GiveUp();
    EndGamePresenter& result = *Bindings().endGamePresenter;
    ASSERT_TRUE(RunUntil([&] { return result.gameObject().activeInHierarchy(); }));

    // Play again reloads the level: a fresh one, waiting for its first touch.
    const engine::Ref<GameplayComposer> before(composer);
    TapWhenReady(*result.btnPlayAgain);
    ASSERT_TRUE(RunUntil([&] {
        GameplayComposer* now = scenes::CurrentComposer();
        return !before && now && now->composed();
    }));
    EXPECT_EQ(scenes::CurrentComposer()->state(), State::Ready);
    EXPECT_EQ(homeBuilds_, 0);
}

}  // namespace
}  // namespace rr

// The home buttons of a level in a build without the home scene: pressed through taps on the
// screen, on the HUD and on the result screen, they leave the player in the level with the cover
// down and an error in the log, and the level and its screens go on taking taps.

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
#include "game/ui/gameplay/EndGamePresenter.h"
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
        GameStartup startup(engine_, scenes::RegisterGameScenes, options);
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

    // The cover is hidden and lets taps through; the refusals so far are in the log.
    void ExpectCoverDownAfterRefusals(std::size_t refusals) {
        engine_.RunFrames(60);  // longer than either of the cover's fades
        const CoverLoadingPresenter* cover = CoverLoadingPresenter::Instance();
        ASSERT_NE(cover, nullptr);
        ASSERT_TRUE(cover->canvasGroup);
        EXPECT_EQ(cover->showRef(), 0);
        EXPECT_FLOAT_EQ(cover->canvasGroup->alpha, 0.0f);
        EXPECT_FALSE(cover->canvasGroup->blocksRaycasts);
        EXPECT_FALSE(cover->canvasGroup->interactable);
        EXPECT_EQ(engine_.scenes().activeScene().name, scenes::kGameplaySceneName);
        const std::vector<std::string> errors = log_.texts(engine::LogLevel::Error);
        const auto refused = std::count_if(errors.begin(), errors.end(), [](const std::string& text) {
            return text.find("'Home' is not in this build") != std::string::npos;
        });
        EXPECT_EQ(static_cast<std::size_t>(refused), refusals);
    }

    scenes::GameplaySceneBindings& Bindings() {
        auto* bindings = engine_.FindObjectOfType<scenes::GameplaySceneBindings>();
        if (!bindings) throw std::runtime_error("the level has no scene bindings");
        return *bindings;
    }

    engine::LogCapture log_;
    test::TempFolder data_;
    engine::Engine engine_;
    std::shared_ptr<engine::ScriptedInput> input_ = std::make_shared<engine::ScriptedInput>();
    engine::UiInput taps_{engine_};
};

TEST_F(HomeButtonInALevel, OnTheHudTheLevelCarriesOnAndTakesTouchesAndTaps) {
    GameplayComposer* composer = scenes::CurrentComposer();
    ASSERT_NE(composer, nullptr);
    ASSERT_TRUE(composer->composed());
    const engine::Ref<GameplayComposer> level(composer);
    engine::Button& home = *Bindings().goHomeButton;

    TapWhenReady(home);
    ExpectCoverDownAfterRefusals(1);
    ASSERT_TRUE(level);
    EXPECT_EQ(scenes::CurrentComposer(), composer);

    // The finger on the track plays the level: the track moves.
    input_->TouchDown(0, kOnTheTrack);
    engine_.RunFrame();
    const float track = composer->mapGenerator->transform().position().z;
    engine_.RunFrames(30);
    EXPECT_EQ(composer->state(), State::Play);
    EXPECT_LT(composer->mapGenerator->transform().position().z, track);
    input_->TouchUp(0);
    // The HUD's button still takes taps, and is refused again.
    TapWhenReady(home);
    ExpectCoverDownAfterRefusals(2);
    EXPECT_TRUE(level);
}

TEST_F(HomeButtonInALevel, OnTheResultScreenThePlayerCanStillPlayAgain) {
    GameplayComposer* composer = scenes::CurrentComposer();
    ASSERT_NE(composer, nullptr);
    // A finger held still never steers: the runner falls within a few notes.
    input_->TouchDown(0, kOnTheTrack);
    ASSERT_TRUE(RunUntil([&] { return composer->state() == State::Dead; }));
    input_->TouchUp(0);
    engine_.RunFrame();
    TapWhenReady(*Bindings().giveUpButton);
    EndGamePresenter& result = *Bindings().endGamePresenter;
    ASSERT_TRUE(RunUntil([&] { return result.gameObject().activeInHierarchy(); }));

    TapWhenReady(*result.btnMainMenu);
    ExpectCoverDownAfterRefusals(1);
    EXPECT_TRUE(result.gameObject().activeInHierarchy());  // the result screen stays up

    // Play again reloads the level: a fresh one, waiting for its first touch.
    const engine::Ref<GameplayComposer> before(composer);
    TapWhenReady(*result.btnPlayAgain);
    ASSERT_TRUE(RunUntil([&] {
        GameplayComposer* now = scenes::CurrentComposer();
        return !before && now && now->composed();
    }));
    EXPECT_EQ(scenes::CurrentComposer()->state(), State::Ready);
}

}  // namespace
}  // namespace rr

// The settings screen, opened by taps from the pause overlay of a level and from the home header:
// its buttons change the settings at once, and over a level it keeps the game paused until closed.

#include "tests/game/gameplay/GameplaySceneRig.h"

#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameStartup.h"
#include "game/data/PlayerData.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerEntity.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/HomeScene.h"
#include "game/settings/SettingsService.h"
#include "game/ui/gameplay/PausePresenter.h"
#include "game/ui/calibration/CalibrationPresenter.h"
#include "game/ui/settings/SettingsScreen.h"
#include "tests/support/UiTaps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rr {
namespace {

// The object path UiTaps finds `object` by: its names from the canvas root down.
std::string PathOf(const engine::GameObject& object) {
    // Builds the path from the leaf up: each parent's name goes in front, so C under B under A
    // gives "A/B/C". The walk ends at the first ancestor without a RectTransform, or where there
    // is no parent, so a plain scene object above the canvas never gets into the path.
    std::string path = object.name();
    for (engine::Transform* up = object.transform().parent(); up && up->gameObject().GetComponent<engine::RectTransform>();
         up = up->parent())
        path = up->gameObject().name() + "/" + path;
    return path;
}

class SettingsScreenTest : public test::GameplaySceneRig {
protected:
    // The input source is replaced here, before a test opens a scene, so the scripted touches are
    // what the level and the screens read from their first frame.
    SettingsScreenTest() {
        input_->SetScreenSize(1080, 1920);
        engine_.SetInputSource(input_);
    }
    // An ASSERT that fails returns from the test at once and can leave the screen open. This body
    // runs before the rig's own members are destroyed, so the screen is closed while the engine
    // still exists. The pointer is checked because there may be no screen.
    ~SettingsScreenTest() override {
        if (SettingsScreen* screen = SettingsScreen::Instance()) screen->Close();
    }

    // Must stay declared before taps_, which is initialised from *input_: members are built in
    // declaration order.
    std::shared_ptr<engine::ScriptedInput> input_ = std::make_shared<engine::ScriptedInput>();
    test::UiTaps taps_{engine_, *input_};
};

TEST_F(SettingsScreenTest, FromThePauseOverlayTheScreenKeepsTheLevelPausedUntilItCloses) {
    UseSong(test::SongText(20), 5.0f);
    GameplayComposer* composer = Open();
    ASSERT_NE(composer, nullptr);
    composer->OnTouchBegin();
    engine_.RunFrames(5);
    composer->OnTouchEnded();  // a new player's lifted finger pauses the level
    ASSERT_EQ(composer->state(), GameplayComposer::State::Pause);
    auto* pause = engine_.FindObjectOfType<PausePresenter>();
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(pause->settingsButton(), nullptr);

    // The path is taken from the live button, so the test keeps working if the overlay's objects
    // are renamed or moved within their canvas.
    ASSERT_TRUE(taps_.Tap(PathOf(pause->settingsButton()->gameObject())));
    SettingsScreen& screen = *SettingsScreen::Instance();
    ASSERT_TRUE(screen.isOpen());
    EXPECT_EQ(composer->state(), GameplayComposer::State::Pause);
    EXPECT_TRUE(composer->playerEntity()->playerController()->isControlLocked) << "the card's taps are not the runner's";

    // One tap on each control, with the results read straight afterwards: music steps down to 0.9,
    // the offset goes up from 0 by one step of 5 ms, and reduced motion flips to on. Stored values
    // and shown texts are checked separately, since either could change without the other.
    ASSERT_TRUE(taps_.Tap("SettingsScreen/Panel/MusicRow/MusicDown"));
    ASSERT_TRUE(taps_.Tap("SettingsScreen/Panel/OffsetRow/OffsetUp"));
    ASSERT_TRUE(taps_.Tap("SettingsScreen/Panel/ReducedMotionRow/ReducedMotion"));
    const PlayerSettings& now = SettingsService::Find()->settings();
    EXPECT_FLOAT_EQ(now.musicVolume, 0.9f);
    EXPECT_EQ(now.audioOffsetMs, SettingsService::kAudioOffsetStepMs);
    EXPECT_TRUE(now.reducedMotion);
    EXPECT_EQ(screen.shown("Music"), "90%");
    EXPECT_EQ(screen.shown("Offset"), "5 ms");
    EXPECT_EQ(screen.shown("ReducedMotion"), "On");
    // Settings hold milliseconds and the composer holds seconds, so 5 ms must arrive as 0.005.
    // Dividing by 1000.0 keeps the fraction that a whole-number division would drop.
    EXPECT_DOUBLE_EQ(composer->audioOffset(), SettingsService::kAudioOffsetStepMs / 1000.0)
        << "the offset reaches the level in play";
    EXPECT_EQ(composer->state(), GameplayComposer::State::Pause) << "taps on the card never resume the level";
    EXPECT_EQ(engine_.time().timeScale, 0.0);

    ASSERT_TRUE(taps_.Tap("SettingsScreen/Panel/Close"));
    // This frame gives the level a chance to react to the closing. It must still be paused
    // afterwards, while the runner's control lock is released.
    engine_.RunFrame();
    EXPECT_FALSE(screen.isOpen());
    EXPECT_EQ(composer->state(), GameplayComposer::State::Pause) << "the overlay is back, the level still waits";
    EXPECT_FALSE(composer->playerEntity()->playerController()->isControlLocked);
}

// The loading wires Calibrate to the calibration screen, whose chosen offset is stored; without
// what the game sets the button is off.
TEST_F(SettingsScreenTest, TheCalibrateButtonOpensTheCalibrationScreenAndIsOffWithoutIt) {
    SettingsScreen& screen = *SettingsScreen::Instance();
    screen.Open();
    engine_.RunFrame();
    ASSERT_TRUE(taps_.Tap("SettingsScreen/Panel/Calibrate"));
    const auto calibrations = engine_.FindObjectsOfType<CalibrationPresenter>();
    ASSERT_EQ(calibrations.size(), 1u) << "Calibrate opened no calibration screen";
    // Calls the result callback directly instead of playing through a calibration. The settings
    // screen is still open, so its text has to follow the new value as well as the stored setting,
    // and a negative offset must keep its sign in both.
    calibrations.front()->onOffsetChosen(-35);
    EXPECT_EQ(SettingsService::Find()->audioOffsetMs(), -35);
    EXPECT_EQ(screen.shown("Offset"), "-35 ms");
    calibrations.front()->Close();
    screen.Close();

    // The wiring is kept to be put back at the end, because the test swaps the callback on the
    // shared screen instance.
    const std::function<void()> wired = screen.calibrate;
    // Cleared while the screen is closed and examined after reopening, so what is tested is the
    // button state found on opening, not a change made under an open screen.
    screen.calibrate = nullptr;
    screen.Open();
    ASSERT_NE(screen.button("Calibrate"), nullptr);
    EXPECT_FALSE(screen.button("Calibrate")->IsInteractable());
    screen.Close();
    int calls = 0;
    screen.calibrate = [&calls] { ++calls; };
    screen.Open();
    engine_.RunFrame();
    ASSERT_TRUE(taps_.Tap("SettingsScreen/Panel/Calibrate"));
    EXPECT_EQ(calls, 1);
    // The counting lambda refers to the local calls, so it must be replaced before the function
    // returns and that variable goes.
    screen.calibrate = wired;
}

TEST_F(SettingsScreenTest, TheVolumeStepsStopAtTheirEnds) {
    // Starts nearer to the end than a whole step: with steps of 0.1 the first click would reach
    // 1.05, so getting exactly 1.0 shows the clamp. The second click shows that the end holds.
    SettingsService::Find()->SetEffectsVolume(0.95f);
    SettingsScreen& screen = *SettingsScreen::Instance();
    screen.Open();
    screen.button("EffectsUp")->Click();
    EXPECT_FLOAT_EQ(SettingsService::Find()->settings().effectsVolume, 1.0f);
    screen.button("EffectsUp")->Click();
    EXPECT_FLOAT_EQ(SettingsService::Find()->settings().effectsVolume, 1.0f);
    // Ten steps of 0.1 lead from 1.0 to 0; the two extra clicks push against the lower end, and
    // the text must read a plain "0%".
    for (int i = 0; i < 12; ++i) screen.button("EffectsDown")->Click();
    EXPECT_FLOAT_EQ(SettingsService::Find()->settings().effectsVolume, 0.0f);
    EXPECT_EQ(screen.shown("Effects"), "0%");
}

// A returning player's home screen, its header's Settings button tapped.
TEST(SettingsScreenHomeTest, TheHomeHeadersSettingsButtonOpensTheScreen) {
    // Declared before the engine so that it is destroyed after it: the folder has to outlive the
    // engine that was configured with its path.
    test::TempFolder data("settings-home");
    engine::Engine engine(test::BuiltGameConfig(data.path()));
    auto input = std::make_shared<engine::ScriptedInput>();
    input->SetScreenSize(1080, 1920);
    engine.SetInputSource(input);
    test::UiTaps taps(engine, *input);
    GameStartup startup(engine, scenes::RegisterGameScenes);
    // Must be added before Start(), which has finished loading by the time it returns. One
    // completed song makes this a returning player, and the home scene is then the active one.
    startup.OnLoadingCompleted.AddListener(
        [] { SingletonMono<PlayerData>::Instance()->playerRecord.numberOfSongCompleted = 1; });
    ASSERT_TRUE(startup.Start()) << startup.error();
    ASSERT_EQ(engine.scenes().activeScene().name, scenes::kHomeSceneName);
    engine.RunFrames(30);
    ASSERT_TRUE(taps.Tap("HomeCanvas/SongList/Content/HeaderCell/CanvasCharacter/Settings"));
    SettingsScreen& screen = *SettingsScreen::Instance();
    EXPECT_TRUE(screen.isOpen());
    EXPECT_EQ(engine.time().timeScale, 1.0) << "the home screen is not a game to hold";
    ASSERT_TRUE(taps.Tap("SettingsScreen/Panel/ShowFrameRateRow/ShowFrameRate"));
    EXPECT_TRUE(SettingsService::Find()->settings().showFrameRate);
    ASSERT_TRUE(taps.Tap("SettingsScreen/Panel/Close"));
    EXPECT_FALSE(screen.isOpen());
    // Only asks which button lies under that point and sends no tap. Finding one shows that
    // nothing left over from the closed screen covers the home.
    EXPECT_NE(taps.ButtonUnder(taps.Get("HomeCanvas/SongList/Content/HeaderCell/PlayCurrentSong")), nullptr)
        << "the home takes taps again";
}

}  // namespace
}  // namespace rr

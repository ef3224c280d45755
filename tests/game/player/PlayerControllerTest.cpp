// Steering: the first touch (or the mouse when no finger is down) moves the runner's x by the
// finger's displacement in the runner's depth plane, scaled by the swipe sensitivity and the frame
// time; touch begin and end are announced; a locked controller handles nothing.

#include "game/player/PlayerController.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/SingletonMono.h"
#include "game/data/GameSettingLoader.h"
#include "game/data/JsonFileDatabase.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using rr::PlayerController;

class PlayerControllerTest : public rr::test::EngineTest {
protected:
    PlayerControllerTest() {
        engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
        cameraObject.transform().setPosition({0, 2, -10});
        camera_ = &cameraObject.AddComponent<engine::Camera>();
        engine::GameObject& runner = engine::GameObject::Create("Runner");
        runner.transform().setPosition({0, 0, 2});
        controller_ = &runner.AddComponent<PlayerController>();
        controller_->mainCamera = camera_;
        controller_->OnTouchBegin.AddListener([this] { ++begins_; });
        controller_->OnTouchEnded.AddListener([this] { ++ends_; });
    }
    // Where a screen point lies in the runner's depth plane (12 units in front of the camera).
    float WorldX(glm::vec2 screen) const { return camera_->ScreenToWorldPoint({screen, 12.0f}).x; }
    float RunnerX() const { return controller_->transform().position().x; }
    // How far a finger move of `from` → `to` steers in one 1/60 s frame at sensitivity `s`.
    float Steer(glm::vec2 from, glm::vec2 to, float s = 1.0f) const {
        return s * (WorldX(to) - WorldX(from)) * (1.0f / 60.0f) * 100.0f;
    }
    void LoadSwipeSensitivity(float s) {
        auto* files = rr::SingletonMono<rr::JsonFileDatabase>::Instance();
        files->database["GameSettingJson"] =
            std::make_shared<engine::TextAsset>("GameSettingJson", "{\"swipeSensitive\": " + std::to_string(s) + "}");
        rr::SingletonMono<rr::GameSettingLoader>::Instance()->DoStuff([](rr::IDependency&) {});
    }

    engine::Camera* camera_ = nullptr;
    PlayerController* controller_ = nullptr;
    int begins_ = 0;
    int ends_ = 0;
};

TEST_F(PlayerControllerTest, AFingerDisplacementMovesTheRunnerByTheSensitivityAndTheFrameTime) {
    Frames(1);  // the frame time is 1/60 s from here on
    controller_->MoveRunnerX(0.3f);
    EXPECT_NEAR(RunnerX(), 0.5f, 1e-5f);  // 1 × 0.3 × 1/60 × 100

    LoadSwipeSensitivity(2.0f);
    controller_->MoveRunnerX(-0.3f);
    EXPECT_NEAR(RunnerX(), -0.5f, 1e-5f);
    EXPECT_EQ(controller_->transform().position().y, 0.0f);
    EXPECT_EQ(controller_->transform().position().z, 2.0f);
}

TEST_F(PlayerControllerTest, ATouchBeginsMovesAndEnds) {
    input_->TouchDown(3, {270, 480});
    Frames(1);
    EXPECT_EQ(begins_, 1);
    EXPECT_EQ(RunnerX(), 0.0f);
    EXPECT_EQ(controller_->prevTouchScreenPos(), glm::vec3(270, 480, 0));
    EXPECT_NEAR(controller_->prevTouchWorldPos().z, 2.0f, 1e-4f) << "the world point lies in the runner's plane";

    input_->TouchMove(3, {300, 480});
    Frames(1);
    EXPECT_NEAR(RunnerX(), Steer({270, 480}, {300, 480}), 1e-4f);
    EXPECT_GT(RunnerX(), 0.0f);

    const float before = RunnerX();
    Frames(1);  // the finger rests: Stationary does nothing
    EXPECT_EQ(RunnerX(), before);

    input_->TouchUp(3);
    Frames(1);
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(controller_->prevTouchScreenPos(), glm::vec3(300, 480, 0)) << "the end keeps the last points";
}

TEST_F(PlayerControllerTest, AMoveWithoutABeginMeasuresFromTheWorldOrigin) {
    Frames(1);
    controller_->HandleTouch(0, {400, 480}, engine::TouchPhase::Moved);
    EXPECT_NEAR(RunnerX(), WorldX({400, 480}) * (1.0f / 60.0f) * 100.0f, 1e-4f);
    EXPECT_EQ(begins_, 0);
}

TEST_F(PlayerControllerTest, TheMouseStandsInForAFingerOnlyWhenNoFingerIsDown) {
    input_->MouseDown({270, 480});
    Frames(1);  // Began and Moved in the same frame: no displacement yet
    EXPECT_EQ(begins_, 1);
    EXPECT_EQ(RunnerX(), 0.0f);

    input_->MouseMove({240, 480});
    Frames(1);
    EXPECT_NEAR(RunnerX(), Steer({270, 480}, {240, 480}), 1e-4f);

    // A finger takes over; the mouse is not read while it is down.
    const float before = RunnerX();
    input_->TouchDown(0, {100, 480});
    input_->MouseMove({500, 480});
    Frames(1);
    EXPECT_EQ(begins_, 2);
    EXPECT_EQ(RunnerX(), before);
    input_->TouchUp(0);
    Frames(1);
    EXPECT_EQ(ends_, 1);

    input_->MouseUp();
    Frames(1);
    EXPECT_EQ(ends_, 2);
}

TEST_F(PlayerControllerTest, OnlyTheFirstListedTouchSteers) {
    input_->TouchDown(0, {270, 480});
    input_->TouchDown(1, {100, 480});
    Frames(1);
    input_->TouchMove(1, {50, 480});  // the second finger moves: nothing
    Frames(1);
    EXPECT_EQ(RunnerX(), 0.0f);
    input_->TouchMove(0, {280, 480});
    Frames(1);
    EXPECT_NEAR(RunnerX(), Steer({270, 480}, {280, 480}), 1e-4f);
    EXPECT_EQ(begins_, 1);
}

TEST_F(PlayerControllerTest, ACancelledTouchDoesNotEndIt) {
    input_->TouchDown(0, {270, 480});
    Frames(1);
    input_->TouchCancel(0);
    Frames(1);
    EXPECT_EQ(ends_, 0);
}

TEST_F(PlayerControllerTest, ADeathLocksTheControllerSoNoTouchIsHandled) {
    engine::LogCapture log;
    input_->TouchDown(0, {270, 480});
    Frames(1);
    controller_->OnPlayerDeath(rr::PlayerDeath::Type::InAir);
    EXPECT_TRUE(controller_->isControlLocked);
    EXPECT_EQ(log.count("Lock Player Controller"), 1);
    input_->TouchMove(0, {400, 480});
    Frames(1);
    input_->TouchUp(0);
    Frames(1);
    EXPECT_EQ(RunnerX(), 0.0f);
    EXPECT_EQ(ends_, 0) << "lifting the finger after a death must not pause the game";

    controller_->UnlockController();
    EXPECT_EQ(log.count("Unlock Player Controller"), 1);
    input_->TouchDown(0, {270, 480});
    Frames(1);
    EXPECT_EQ(begins_, 2);
}


// Keys and the pad steer through the drag path at the key speed whatever the swipe sensitivity:
// one frame's hold moves the runner by direction × keySpeed × frame seconds.
TEST_F(PlayerControllerTest, HeldKeysAndThePadSteerAtTheKeySpeed) {
    using engine::Key;
    using engine::PadButton;
    Frames(1);  // the frame time is 1/60 s from here on
    const float step = controller_->keySpeed() / 60.0f;
    ASSERT_GT(step, 0.0f);
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::vector<PadButton> buttons;
        glm::vec2 stick;
        float direction;
    };
    const std::vector<Case> cases{
        {"Right", {Key::Right}, {}, {}, 1.0f},
        {"D", {Key::D}, {}, {}, 1.0f},
        {"Left", {Key::Left}, {}, {}, -1.0f},
        {"A", {Key::A}, {}, {}, -1.0f},
        {"both ways", {Key::Left, Key::Right}, {}, {}, 0.0f},
        {"d-pad", {}, {PadButton::DpadLeft}, {}, -1.0f},
        {"half a stick", {}, {}, {0.5f, 0.9f}, 0.5f},
        {"a key over the stick", {Key::Right}, {}, {-1.0f, 0.0f}, 1.0f},
    };
    for (const float sensitivity : {1.0f, 2.5f}) {
        LoadSwipeSensitivity(sensitivity);
        for (const Case& c : cases) {
            for (Key k : c.keys) input_->KeyDown(k);
            for (PadButton b : c.buttons) input_->PadDown(b);
            input_->SetStick(c.stick);
            const float before = RunnerX();
            Frames(1);
            EXPECT_NEAR(RunnerX() - before, c.direction * step, 1e-4f) << c.what << " at sensitivity " << sensitivity;
            for (Key k : c.keys) input_->KeyUp(k);
            for (PadButton b : c.buttons) input_->PadUp(b);
            input_->SetStick({});
        }
    }
    EXPECT_EQ(begins_, 0) << "steering keys are no touch";
}

// Space, Return and pad A are a finger held down: the touch begins when the first goes down and
// ends when the last is let go. Escape and pad Start ask for a pause.
TEST_F(PlayerControllerTest, TouchKeysBeginAndEndATouchAndEscapeAsksForAPause) {
    using engine::Key;
    int pauses = 0;
    controller_->OnPauseRequested.AddListener([&pauses] { ++pauses; });
    input_->KeyDown(Key::Space);
    Frames(1);
    EXPECT_EQ(begins_, 1);
    input_->PadDown(engine::PadButton::A);
    input_->KeyDown(Key::Space);  // a system repeat
    Frames(2);
    input_->KeyUp(Key::Space);
    Frames(1);
    EXPECT_EQ(begins_, 1);
    EXPECT_EQ(ends_, 0) << "pad A still holds the touch";
    input_->PadUp(engine::PadButton::A);
    Frames(1);
    EXPECT_EQ(ends_, 1);

    input_->TapKey(Key::Escape);
    Frames(1);
    input_->PadDown(engine::PadButton::Start);
    Frames(2);
    EXPECT_EQ(pauses, 2);
}

// With the keyboard claimed (the console open) keys neither steer nor touch, and a touch key held
// when it opens counts as let go.
TEST_F(PlayerControllerTest, AClaimedKeyboardNeitherSteersNorTouches) {
    using engine::Key;
    input_->KeyDown(Key::Return);
    Frames(1);
    ASSERT_EQ(begins_, 1);
    engine_.input().SetKeyboardClaimed(true);
    input_->KeyDown(Key::Right);
    Frames(2);
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(RunnerX(), 0.0f);
}

TEST_F(PlayerControllerTest, ALockedControllerIgnoresKeys) {
    controller_->LockController();
    input_->KeyDown(engine::Key::Space);
    input_->KeyDown(engine::Key::Left);
    Frames(2);
    EXPECT_EQ(begins_, 0);
    EXPECT_EQ(RunnerX(), 0.0f);
}

}  // namespace

// The window's input mapping, fed as the window feeds it and read through engine::Input: the mouse
// as finger 0 and button 0, touches as fingers 1 up, y flipped to a bottom-left origin, window units
// scaled to drawable pixels, SDL's made-up events ignored, quick taps kept, focus loss cancelling.

#include "engine/input/SdlInput.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::SdlInput;
using engine::TouchPhase;

class SdlInputs : public ::testing::Test {
protected:
    SdlInputs() {
        sdl_->SetSizes({540, 960}, {540, 960});
        input_.SetSource(sdl_);
    }
    void Frame() { input_.BeginFrame(time_); }
    const engine::Touch* Find(int fingerId) const {
        for (const engine::Touch& t : input_.touches())
            if (t.fingerId == fingerId) return &t;
        return nullptr;
    }
    std::vector<int> FingerIds() const {
        std::vector<int> ids;
        for (const engine::Touch& t : input_.touches()) ids.push_back(t.fingerId);
        return ids;
    }

    std::shared_ptr<SdlInput> sdl_ = std::make_shared<SdlInput>();
    engine::Input input_;
    engine::TimeState time_;
};

// The left button through a press, a drag that leaves the window (the mouse is captured) and the
// release out there; positions in window units, what the game sees in pixels from the bottom left.
TEST_F(SdlInputs, MouseIsFingerZeroAndButtonZero) {
    struct Step {
        enum class Do { Move, Down, Up, Nothing } action;
        glm::vec2 window;
        bool touching;
        TouchPhase phase;
        glm::vec2 seen;
        bool held, pressed, released;
    };
    using D = Step::Do;
    const std::vector<Step> steps{
        {D::Move, {100, 200}, false, {}, {}, false, false, false},
        {D::Down, {100, 200}, true, TouchPhase::Began, {100, 760}, true, true, false},
        {D::Nothing, {}, true, TouchPhase::Stationary, {100, 760}, true, false, false},
        {D::Move, {130, 150}, true, TouchPhase::Moved, {130, 810}, true, false, false},
        {D::Move, {-40, 1000}, true, TouchPhase::Moved, {-40, -40}, true, false, false},  // outside
        {D::Up, {-40, 1000}, true, TouchPhase::Ended, {-40, -40}, false, false, true},
        {D::Nothing, {}, false, {}, {}, false, false, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.action == D::Move) sdl_->MouseMove(1, s.window);
        if (s.action == D::Down || s.action == D::Up) sdl_->MouseButton(1, s.action == D::Down, s.window);
        Frame();
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_EQ(input_.touchCount(), s.touching ? 1 : 0);
        if (s.touching) {
            EXPECT_EQ(input_.GetTouch(0).fingerId, 0);
            EXPECT_EQ(input_.GetTouch(0).phase, s.phase);
            EXPECT_EQ(input_.GetTouch(0).position, s.seen);
            EXPECT_EQ(input_.mousePosition(), s.seen);
        }
        EXPECT_EQ(input_.GetMouseButton(0), s.held);
        EXPECT_EQ(input_.GetMouseButtonDown(0), s.pressed);
        EXPECT_EQ(input_.GetMouseButtonUp(0), s.released);
    }
    EXPECT_EQ(input_.screenWidth(), 540);
    EXPECT_EQ(input_.screenHeight(), 960);
}

TEST_F(SdlInputs, HighDpiWindowUnitsBecomeDrawablePixels) {
    sdl_->SetSizes({540, 960}, {1080, 1920});
    sdl_->MouseButton(1, true, {100, 200});
    sdl_->FingerDown(7, 42, {270, 0});
    Frame();
    EXPECT_EQ(input_.screenWidth(), 1080);
    EXPECT_EQ(input_.screenHeight(), 1920);
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->position, glm::vec2(200, 1520));
    ASSERT_NE(Find(1), nullptr);
    EXPECT_EQ(Find(1)->position, glm::vec2(540, 1920));  // the top edge of the window
}

TEST_F(SdlInputs, EventsSdlMakesUpFromTheOtherDeviceAreIgnored) {
    // A touch also reported as a mouse click, and a click also reported as a touch: each counts once.
    sdl_->FingerDown(7, 42, {10, 20});
    sdl_->MouseButton(SdlInput::kTouchMouseId, true, {10, 20});
    sdl_->MouseMove(SdlInput::kTouchMouseId, {10, 20});
    Frame();
    EXPECT_THAT(FingerIds(), ::testing::ElementsAre(1));
    EXPECT_FALSE(input_.GetMouseButton(0));
    EXPECT_EQ(input_.mousePosition(), glm::vec2(0, 0));

    sdl_->FingerUp(7, 42, {10, 20});
    sdl_->MouseButton(SdlInput::kTouchMouseId, false, {10, 20});
    sdl_->MouseButton(1, true, {50, 60});
    sdl_->FingerDown(SdlInput::kMouseTouchId, 0, {50, 60});
    Frame();
    EXPECT_THAT(FingerIds(), ::testing::UnorderedElementsAre(0, 1));  // the mouse down; touch 1 ended
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Began);
}

TEST_F(SdlInputs, TouchesGetSmallIdsInTheOrderTheyWentDown) {
    sdl_->FingerDown(3, 9001, {10, 10});
    Frame();
    sdl_->FingerDown(3, 17, {20, 20});
    Frame();
    EXPECT_THAT(FingerIds(), ::testing::ElementsAre(1, 2));
    sdl_->FingerUp(3, 9001, {10, 10});
    Frame();
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    sdl_->FingerDown(3, 5, {30, 30});  // gets the freed id 1 and is listed after finger 2
    sdl_->FingerMove(3, 17, {25, 20});
    Frame();
    EXPECT_THAT(FingerIds(), ::testing::ElementsAre(2, 1));
    EXPECT_EQ(Find(2)->phase, TouchPhase::Moved);
    EXPECT_EQ(Find(2)->deltaPosition, glm::vec2(5, 0));
    EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
    EXPECT_EQ(Find(1)->position, glm::vec2(30, 930));
    // The same finger id on another touch device is another finger.
    sdl_->FingerDown(4, 5, {40, 40});
    Frame();
    EXPECT_THAT(FingerIds(), ::testing::ElementsAre(2, 1, 3));
}

TEST_F(SdlInputs, AQuickTapBetweenFramesIsSeenForOneFrame) {
    sdl_->FingerDown(3, 1, {10, 10});
    sdl_->FingerUp(3, 1, {12, 10});
    sdl_->MouseButton(1, true, {100, 100});
    sdl_->MouseButton(1, false, {100, 100});
    Frame();
    ASSERT_NE(Find(1), nullptr);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
    EXPECT_EQ(Find(1)->position, glm::vec2(12, 950));
    ASSERT_NE(Find(0), nullptr);
    EXPECT_TRUE(input_.GetMouseButtonDown(0));
    Frame();
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
    EXPECT_TRUE(input_.GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(SdlInputs, FocusLossCancelsEveryTouchAndReleasesTheMouse) {
    sdl_->MouseButton(1, true, {100, 100});
    sdl_->FingerDown(3, 1, {10, 10});
    Frame();
    sdl_->FocusLost();
    EXPECT_FALSE(sdl_->mouseHeld());
    Frame();
    ASSERT_EQ(input_.touchCount(), 2);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Canceled);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Canceled);
    EXPECT_FALSE(input_.GetMouseButton(0));
    // The release that arrives later, and the finger's lift, change nothing: the touches are gone.
    sdl_->MouseButton(1, false, {100, 100});
    sdl_->FingerUp(3, 1, {10, 10});
    Frame();
    EXPECT_EQ(input_.touchCount(), 0);
    EXPECT_FALSE(input_.GetMouseButtonUp(0));
    // A new press after the focus came back is a new touch.
    sdl_->MouseButton(1, true, {100, 100});
    Frame();
    ASSERT_NE(Find(0), nullptr);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Began);
}

// Turns between two polls are reported together, once; SDL's made-up mouse events are ignored.
TEST_F(SdlInputs, WheelTurnsAddUpUntilPolled) {
    sdl_->MouseWheel(0, {0.0f, 1.0f});
    sdl_->MouseWheel(0, {0.0f, 1.5f});
    sdl_->MouseWheel(SdlInput::kTouchMouseId, {0.0f, 7.0f});
    Frame();
    EXPECT_EQ(input_.mouseScrollDelta(), glm::vec2(0.0f, 2.5f));
    Frame();
    EXPECT_EQ(input_.mouseScrollDelta(), glm::vec2(0.0f));
}

}  // namespace

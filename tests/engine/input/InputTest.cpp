// Input from a scripted source: touch phases across frames, mouse button edges, screen size.

#include "engine/input/Input.h"

#include "engine/input/ScriptedInput.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::TouchPhase;
using ::testing::ElementsAre;

// Drives the engine's input state through whole frames. Each case queues events on the scripted
// source input_, calls engine_.RunFrame(), and then reads the result through input(). Queued
// events show up only once a frame has run, so the order is script, frame, check. The engine and
// the source keep their state between frames, so within a case each expectation depends on the
// events and frames before it.
class Inputs : public rr::test::EngineTest {
protected:
    const engine::Input& input() { return engine_.input(); }
    // Gives a pointer into the list the input itself holds, or null when the finger is not listed.
    // Look it up again after each frame, because a frame changes the list.
    const engine::Touch* Find(int fingerId) {
        for (const engine::Touch& t : input().touches())
            if (t.fingerId == fingerId) return &t;
        return nullptr;
    }
};

// Pins the numeric values, so reordering the enum or inserting a phase in the middle fails here.
TEST_F(Inputs, PhaseNumbersAreFixed) {
    EXPECT_EQ(static_cast<int>(TouchPhase::Began), 0);
    EXPECT_EQ(static_cast<int>(TouchPhase::Moved), 1);
    EXPECT_EQ(static_cast<int>(TouchPhase::Stationary), 2);
    EXPECT_EQ(static_cast<int>(TouchPhase::Ended), 3);
    EXPECT_EQ(static_cast<int>(TouchPhase::Canceled), 4);
}

// One finger, frame by frame: what the script does before the frame and what the game then sees.
struct TouchStep {
    enum class Do { Nothing, Down, Move, Up, Cancel } action;
    // Read for Down and Move only; the other actions leave it empty.
    glm::vec2 position;
    // Whether the finger is listed after the frame. When false, the three fields below are not
    // compared.
    bool present;
    TouchPhase phase;
    glm::vec2 touchPosition;
    glm::vec2 delta;
};

TEST_F(Inputs, TouchPhasesAcrossFrames) {
    using D = TouchStep::Do;
    // The rows share one engine and build on each other, so a row cannot be moved or dropped
    // alone. The delta is measured from the previous frame: (100, 200) to (130, 190) gives (30,
    // -10). Moving to the same place again reads as Stationary, and Ended or Canceled keeps the
    // last position with a zero delta.
    const std::vector<TouchStep> script{
        {D::Down, {100, 200}, true, TouchPhase::Began, {100, 200}, {0, 0}},
        {D::Nothing, {}, true, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {D::Move, {130, 190}, true, TouchPhase::Moved, {130, 190}, {30, -10}},
        {D::Move, {130, 190}, true, TouchPhase::Stationary, {130, 190}, {0, 0}},
        {D::Move, {120, 190}, true, TouchPhase::Moved, {120, 190}, {-10, 0}},
        {D::Up, {}, true, TouchPhase::Ended, {120, 190}, {0, 0}},
        {D::Nothing, {}, false, {}, {}, {}},
        {D::Down, {5, 5}, true, TouchPhase::Began, {5, 5}, {0, 0}},
        {D::Move, {8, 9}, true, TouchPhase::Moved, {8, 9}, {3, 4}},
        {D::Cancel, {}, true, TouchPhase::Canceled, {8, 9}, {0, 0}},
        {D::Nothing, {}, false, {}, {}, {}},  // canceled: no Ended afterwards
    };
    for (std::size_t i = 0; i < script.size(); ++i) {
        const TouchStep& s = script[i];
        switch (s.action) {
            case D::Nothing:
                break;
            case D::Down:
                input_->TouchDown(3, s.position);
                break;
            case D::Move:
                input_->TouchMove(3, s.position);
                break;
            case D::Up:
                input_->TouchUp(3);
                break;
            case D::Cancel:
                input_->TouchCancel(3);
                break;
        }
        engine_.RunFrame();
        // Names the failing row, since the checks below are the same lines for each step.
        SCOPED_TRACE("step " + std::to_string(i));
        const engine::Touch* t = Find(3);
        ASSERT_EQ(t != nullptr, s.present);
        ASSERT_EQ(input().touchCount(), s.present ? 1 : 0);
        // An absent finger was expected here, as the assertion above has passed, so there is no
        // touch to compare.
        if (!t) continue;
        EXPECT_EQ(t->phase, s.phase);
        EXPECT_EQ(t->position, s.touchPosition);
        EXPECT_EQ(t->deltaPosition, s.delta);
        // Compares addresses: access by index and the search by finger id must reach the same
        // object, not equal copies.
        EXPECT_EQ(&input().GetTouch(0), t);
    }
}

TEST_F(Inputs, FingersAreTrackedIndependently) {
    input_->TouchDown(0, {10, 10});
    engine_.RunFrame();
    input_->TouchDown(1, {50, 50});
    // Finger 0 moves in the same frame in which finger 1 goes down, so each must get its own
    // phase.
    input_->TouchMove(0, {20, 10});
    engine_.RunFrame();
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(Find(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
    input_->TouchUp(0);
    engine_.RunFrame();
    EXPECT_EQ(Find(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Stationary);
    // The script's own view differs from the game's: finger 0 stopped touching at TouchUp, yet it
    // is still listed as Ended in this frame.
    EXPECT_TRUE(input_->IsTouching(1));
    EXPECT_FALSE(input_->IsTouching(0));
    engine_.RunFrame();
    // The Ended touch drops out one frame later, which leaves finger 1 alone.
    EXPECT_EQ(input().touchCount(), 1);
}

TEST_F(Inputs, MouseButtonEdgesLastExactlyOneFrame) {
    struct Seen {
        bool down, held, up;
    };
    std::vector<Seen> seen;
    // Runs one frame and records the three states of button 0. Button 1 is never pressed, so it
    // must stay silent in each frame.
    auto frame = [&] {
        engine_.RunFrame();
        seen.push_back({input().GetMouseButtonDown(0), input().GetMouseButton(0), input().GetMouseButtonUp(0)});
        EXPECT_FALSE(input().GetMouseButtonDown(1) || input().GetMouseButton(1) || input().GetMouseButtonUp(1));
    };
    frame();
    input_->MouseDown({300, 400});
    frame();
    frame();
    // Moving while the button is held must cause no new edge, so frame 3 expects the same as frame
    // 2.
    input_->MouseMove({310, 420});
    frame();
    EXPECT_EQ(input().mousePosition(), glm::vec2(310, 420));
    input_->MouseUp();
    frame();
    frame();
    // Fatal on purpose, because the loop below indexes six entries.
    ASSERT_EQ(seen.size(), 6u);
    // Columns are down, held, up. The press shows in frame 1, the hold lasts through frames 2 and
    // 3, and the release shows in frame 4, where held is already false.
    const bool expected[6][3] = {{false, false, false}, {true, true, false},  {false, true, false},
                                 {false, true, false},  {false, false, true}, {false, false, false}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(seen[i].down, expected[i][0]) << "frame " << i;
        EXPECT_EQ(seen[i].held, expected[i][1]) << "frame " << i;
        EXPECT_EQ(seen[i].up, expected[i][2]) << "frame " << i;
    }
}

TEST_F(Inputs, ScreenSizeComesFromTheSource) {
    engine_.RunFrame();
    EXPECT_EQ(input().screenWidth(), 540);
    EXPECT_EQ(input().screenHeight(), 960);
    input_->SetScreenSize(1080, 1920);
    EXPECT_EQ(input().screenWidth(), 540);  // seen from the next frame on
    engine_.RunFrame();
    EXPECT_EQ(input().screenWidth(), 1080);
    EXPECT_EQ(input().screenHeight(), 1920);
}

TEST_F(Inputs, DriverRunsEveryFrameBeforeTheStateIsRead) {
    std::vector<std::uint64_t> calls;
    // The driver captures calls by reference, so frames may run only while this test body is
    // active.
    input_->SetDriver([&](engine::ScriptedInput& in, std::uint64_t frame) {
        calls.push_back(frame);
        // A touch started by the driver is seen in the same frame, so the count is already 1 at
        // frame 1. Had the driver run after the state was taken, it would appear at frame 2.
        if (frame == 1) in.TouchDown(7, {1, 2});
        if (frame == 3) in.TouchUp(7);
    });
    std::vector<int> counts;
    for (int i = 0; i < 5; ++i) {
        engine_.RunFrame();
        counts.push_back(input().touchCount());
    }
    EXPECT_THAT(calls, ElementsAre(0, 1, 2, 3, 4));
    EXPECT_THAT(counts, ElementsAre(0, 1, 1, 1, 0));  // the Ended touch still counts in its frame
}

TEST_F(Inputs, PressingAnIdAlreadyDownMovesIt) {
    input_->TouchDown(2, {1, 1});
    engine_.RunFrame();
    input_->TouchDown(2, {4, 5});
    engine_.RunFrame();
    // The second press must neither add a touch nor start over with Began. It counts as a move
    // from (1, 1) to (4, 5), hence the delta of (3, 4).
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(Find(2)->phase, TouchPhase::Moved);
    EXPECT_EQ(Find(2)->deltaPosition, glm::vec2(3, 4));
}

// Turns add up until the next frame reads them, count in that frame only, and a source that says
// nothing of the wheel reads as still.
TEST_F(Inputs, WheelTurnsCountInTheNextFrameOnly) {
    input_->Wheel({0.0f, 1.0f});
    input_->Wheel({0.5f, 2.0f});
    Frames(1);
    EXPECT_EQ(input().mouseScrollDelta(), glm::vec2(0.5f, 3.0f));
    Frames(1);
    EXPECT_EQ(input().mouseScrollDelta(), glm::vec2(0.0f));

    struct Silent final : engine::InputSource {
        void Poll(engine::RawInput&) override {}
    };
    input_->Wheel({0.0f, -1.0f});
    Frames(1);
    engine_.SetInputSource(std::make_shared<Silent>());
    Frames(1);
    EXPECT_EQ(input().mouseScrollDelta(), glm::vec2(0.0f));
}

}  // namespace

// Keys and gamepads as the game reads them: held keys and their edges from a scripted source and
// from the window's source (quick taps kept, focus loss letting go), the keyboard claimed by a
// reader of its own, pads merged with the stick's dead zone taken off.

#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::Key;
using engine::PadButton;

struct Seen {
    bool down, held, up;
};

class Keys : public ::testing::Test {
protected:
    void Use(std::shared_ptr<engine::InputSource> source) { input_.SetSource(std::move(source)); }
    Seen Frame(Key key) {
        input_.BeginFrame(time_);
        return {input_.GetKeyDown(key), input_.GetKey(key), input_.GetKeyUp(key)};
    }
    Seen Frame(PadButton button) {
        input_.BeginFrame(time_);
        return {input_.GetPadButtonDown(button), input_.GetPadButton(button), false};
    }

    engine::Input input_;
    engine::TimeState time_;
};

void ExpectSeen(const Seen& seen, bool down, bool held, bool up, int frame) {
    EXPECT_EQ(seen.down, down) << "frame " << frame;
    EXPECT_EQ(seen.held, held) << "frame " << frame;
    EXPECT_EQ(seen.up, up) << "frame " << frame;
}

// Frame by frame through a hold, a system repeat and a quick tap, for the scripted source and the
// window's: down on the first frame only (and on a repeat), held until let go, up once.
TEST_F(Keys, AHoldARepeatAndAQuickTapFromEitherSource) {
    struct Step {
        enum class Do { Down, Repeat, Up, Tap, Nothing } action;
        bool down, held, up;
    };
    using D = Step::Do;
    const std::vector<Step> steps{
        {D::Down, true, true, false},    {D::Nothing, false, true, false}, {D::Repeat, true, true, false},
        {D::Up, false, false, true},     {D::Nothing, false, false, false}, {D::Tap, true, true, false},
        {D::Nothing, false, false, true}, {D::Nothing, false, false, false},
    };
    auto scripted = std::make_shared<engine::ScriptedInput>();
    auto window = std::make_shared<engine::SdlInput>();
    for (const bool fromWindow : {false, true}) {
        SCOPED_TRACE(fromWindow ? "window" : "scripted");
        Use(fromWindow ? std::static_pointer_cast<engine::InputSource>(window) : scripted);
        int frame = 0;
        for (const Step& step : steps) {
            switch (step.action) {
                case D::Down:
                case D::Repeat:
                    fromWindow ? window->KeyDown(Key::Space) : scripted->KeyDown(Key::Space);
                    break;
                case D::Up: fromWindow ? window->KeyUp(Key::Space) : scripted->KeyUp(Key::Space); break;
                case D::Tap:
                    if (fromWindow) {
                        window->KeyDown(Key::Space);
                        window->KeyUp(Key::Space);
                    } else {
                        scripted->TapKey(Key::Space);
                    }
                    break;
                case D::Nothing: break;
            }
            ExpectSeen(Frame(Key::Space), step.down, step.held, step.up, frame++);
            EXPECT_FALSE(input_.GetKey(Key::Left)) << "another key stays up";
        }
    }
}

TEST_F(Keys, AClaimedKeyboardIsSilentForTheGameButStillListsItsPresses) {
    auto scripted = std::make_shared<engine::ScriptedInput>();
    Use(scripted);
    scripted->KeyDown(Key::Left);
    ExpectSeen(Frame(Key::Left), true, true, false, 0);

    input_.SetKeyboardClaimed(true);
    scripted->KeyDown(Key::Return);
    const Seen left = Frame(Key::Left);
    ExpectSeen(left, false, false, false, 1);
    EXPECT_FALSE(input_.GetKeyDown(Key::Return));
    ASSERT_EQ(input_.keysDown().size(), 1u) << "the claimer still reads the keys";
    EXPECT_EQ(input_.keysDown().front(), Key::Return);

    input_.SetKeyboardClaimed(false);
    ExpectSeen(Frame(Key::Left), false, true, false, 2);  // still held: it counts again, not as a new press
}

TEST_F(Keys, TheWindowLetsGoOfKeysAndPadButtonsWhenItLosesTheFocus) {
    auto window = std::make_shared<engine::SdlInput>();
    Use(window);
    window->KeyDown(Key::Right);
    window->PadAdded(7);
    window->PadButton(7, PadButton::A, true);
    window->PadStick(7, {1.0f, 0.0f});
    input_.BeginFrame(time_);
    ASSERT_TRUE(input_.GetKey(Key::Right));
    ASSERT_TRUE(input_.GetPadButton(PadButton::A));

    window->FocusLost();
    ExpectSeen(Frame(Key::Right), false, false, true, 1);
    EXPECT_FALSE(input_.GetPadButton(PadButton::A));
    EXPECT_EQ(input_.padStick(), glm::vec2(0.0f));
    EXPECT_TRUE(input_.padConnected()) << "the pad is still plugged in";
}

// Two pads merge into one: a button is held while either holds it, the stick is the one pushed
// furthest; a pad pulled out lets go of what it held; events of a pad never added are ignored.
TEST_F(Keys, PadsAreMergedAndAPadPulledOutLetsGo) {
    auto window = std::make_shared<engine::SdlInput>();
    Use(window);
    ExpectSeen(Frame(PadButton::A), false, false, false, 0);
    EXPECT_FALSE(input_.padConnected());

    window->PadButton(3, PadButton::A, true);  // not added: ignored
    ExpectSeen(Frame(PadButton::A), false, false, false, 1);

    window->PadAdded(1);
    window->PadAdded(2);
    window->PadButton(1, PadButton::A, true);
    window->PadButton(2, PadButton::A, true);
    window->PadStick(1, {0.5f, 0.0f});
    window->PadStick(2, {-1.0f, 0.0f});
    ExpectSeen(Frame(PadButton::A), true, true, false, 2);
    EXPECT_TRUE(input_.padConnected());
    EXPECT_NEAR(input_.padStick().x, -1.0f, 1e-6f);

    window->PadButton(2, PadButton::A, false);
    ExpectSeen(Frame(PadButton::A), false, true, false, 3);  // pad 1 still holds it
    window->PadRemoved(2);
    input_.BeginFrame(time_);
    EXPECT_NEAR(input_.padStick().x, (0.5f - 0.25f) / 0.75f, 1e-6f) << "pad 1's stick is left";
    window->PadRemoved(1);
    ExpectSeen(Frame(PadButton::A), false, false, false, 5);
    EXPECT_FALSE(input_.padConnected());

    // A quick press between two polls is seen once.
    window->PadAdded(4);
    window->PadButton(4, PadButton::Start, true);
    window->PadButton(4, PadButton::Start, false);
    ExpectSeen(Frame(PadButton::Start), true, true, false, 6);
    ExpectSeen(Frame(PadButton::Start), false, false, false, 7);
}

TEST(PadStick, TheDeadZoneIsTakenOffAndTheRestRescaledWithYUp) {
    struct Case {
        glm::vec2 sdl;
        glm::vec2 seen;
    };
    const float dz = engine::SdlInput::kStickDeadZone;
    const std::vector<Case> cases{
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0.2f, 0.1f}, {0.0f, 0.0f}},                     // a stick that does not centre
        {{dz + 0.075f, 0.0f}, {0.1f, 0.0f}},              // just past the dead zone is small
        {{1.0f, 0.0f}, {1.0f, 0.0f}},
        {{0.0f, 1.0f}, {0.0f, -1.0f}},                    // SDL's down is the game's down
        {{1.0f, 1.0f}, {std::sqrt(0.5f), -std::sqrt(0.5f)}},  // a corner is no longer than full throw
        {{NAN, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 seen = engine::SdlInput::ShapeStick(c.sdl);
        EXPECT_NEAR(seen.x, c.seen.x, 1e-5f) << c.sdl.x << "," << c.sdl.y;
        EXPECT_NEAR(seen.y, c.seen.y, 1e-5f) << c.sdl.x << "," << c.sdl.y;
    }
}

}  // namespace

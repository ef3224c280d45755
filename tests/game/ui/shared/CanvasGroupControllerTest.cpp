// The shared fade controller: hiding takes taps away at once, before the fade has run; showing
// without animation is done before it returns; a new request ends the running fade silently.

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/shared/CanvasGroupController.h"
#include "game/ui/shared/ICanvasGroupDelegate.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// The least a delegate can be: it hands the controller a group that it does not own.
class Screen final : public ICanvasGroupDelegate {
public:
    engine::CanvasGroup* group = nullptr;
    engine::CanvasGroup* GetTargetCanvasGroup() override { return group; }
};

class CanvasGroupControllerTest : public test::EngineTest {
protected:
    // The group has to be set before a test builds a controller on screen_, since the constructor
    // already puts the group into its hidden state.
    CanvasGroupControllerTest() { screen_.group = &engine::GameObject::Create("Screen").AddComponent<engine::CanvasGroup>(); }
    engine::CanvasGroup& group() { return *screen_.group; }

    Screen screen_;
};

TEST_F(CanvasGroupControllerTest, StartsHiddenAndShowWithoutAnimationCompletesBeforeReturning) {
    CanvasGroupController controller(screen_);
    EXPECT_EQ(group().alpha, 0.0f);
    EXPECT_FALSE(group().interactable);
    EXPECT_FALSE(group().blocksRaycasts);

    int completed = 0;
    // The duration has no effect without animation: the callback has run once and the group is
    // fully shown when the call returns.
    controller.Show(false, 0.25f, [&] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(group().alpha, 1.0f);
    EXPECT_TRUE(group().interactable);
    EXPECT_TRUE(group().blocksRaycasts);
}

TEST_F(CanvasGroupControllerTest, HideWithAnimationIgnoresTapsAtOnceAndReportsAtTheEndOfTheFade) {
    CanvasGroupController controller(screen_);
    controller.Show(false);
    int completed = 0;
    controller.Hide(true, 0.25f, [&] { ++completed; });
    EXPECT_FALSE(group().interactable);
    EXPECT_FALSE(group().blocksRaycasts);
    EXPECT_EQ(group().alpha, 1.0f) << "the fade has not started yet";

    // At 60 frames a second, 6 frames are 0.1 s of the 0.25 s fade, so alpha is partway. The 10
    // frames below bring the total to about 0.27 s, just past the end, where the callback must
    // have run exactly once.
    Frames(6);  // 0.1 s
    EXPECT_GT(group().alpha, 0.0f);
    EXPECT_LT(group().alpha, 1.0f);
    EXPECT_EQ(completed, 0);
    Frames(10);
    EXPECT_EQ(group().alpha, 0.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(CanvasGroupControllerTest, ANewRequestEndsTheRunningFadeWithoutItsCallback) {
    CanvasGroupController controller(screen_);
    int shown = 0;
    controller.Show(true, 0.5f, [&] { ++shown; });
    // Three frames are 0.05 s into a 0.5 s fade. The 60 frames after the Hide go well past its
    // planned end, so a fade still alive would raise alpha again or run its callback.
    Frames(3);
    controller.Hide(false);
    EXPECT_EQ(group().alpha, 0.0f);
    Frames(60);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(group().alpha, 0.0f) << "the old fade must not come back";
}

TEST_F(CanvasGroupControllerTest, FadesGoOnInAPausedGame) {
    CanvasGroupController controller(screen_);
    // Scaled time stands still at 0, so the fade can finish only on unscaled time. Twenty frames
    // are about 0.33 s, enough for 0.25 s.
    engine_.time().timeScale = 0.0;
    controller.Show(true, 0.25f);
    Frames(20);
    EXPECT_EQ(group().alpha, 1.0f);
}

}  // namespace
}  // namespace rr

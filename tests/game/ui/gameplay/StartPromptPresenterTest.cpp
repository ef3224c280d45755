// The start prompt of a shipped level: up while the level waits for its first touch, gone once
// the touch starts play.

#include "tests/game/devtools/LevelTestRig.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/ui/gameplay/StartPromptPresenter.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using test::LevelTestRig;
using State = GameplayComposer::State;

StartPromptPresenter* PromptOf(const LevelSimulation& simulation) {
    const auto prompts = simulation.engine().FindObjectsOfType<StartPromptPresenter>(true);
    return prompts.size() == 1 ? prompts.front() : nullptr;
}

TEST(StartPrompt, ShowsUntilTheFirstTouchStartsPlay) {
    SimulationOptions options;
    options.songID = 1;
    options.maxSeconds = 4.0;
    int framesInPlay = 0;
    bool shownInPlay = false;
    options.onFrame = [&](const LevelSimulation& simulation) {
        GameplayComposer* c = simulation.composer();
        StartPromptPresenter* prompt = PromptOf(simulation);
        if (!c || !prompt || c->state() != State::Play) return;
        // The frame play starts in may still show it; from the next on it is gone.
        if (++framesInPlay > 1) shownInPlay |= prompt->prompt->activeSelf();
    };
    LevelTestRig rig(LevelTestRig::Pilot(AutoPilotMode::Perfect), options);
    ASSERT_TRUE(rig.simulation().Open()) << rig.simulation().result().error;

    StartPromptPresenter* prompt = PromptOf(rig.simulation());
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(prompt->prompt);
    EXPECT_EQ(rig.simulation().composer()->state(), State::Ready);
    EXPECT_TRUE(prompt->prompt->activeInHierarchy()) << "no prompt while the level waits for its touch";
    const auto* words = prompt->prompt->GetComponentInChildren<engine::Text>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text, StartPromptPresenter::kPromptText);

    rig.simulation().Run();
    EXPECT_GT(framesInPlay, 10);
    EXPECT_FALSE(shownInPlay) << "the prompt stayed up in play";
}

}  // namespace
}  // namespace rr

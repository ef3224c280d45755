// The result screen at the end of a whole level of a shipped song, after a win and after a death.

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/core/SingletonMono.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "tests/game/devtools/LevelTestRig.h"

#include <gtest/gtest.h>

#include <string>

namespace rr {
namespace {

using test::LevelTestRig;

struct Case {
    const char* name;
    AutoPilotMode mode;
    SimulationResult::Outcome outcome;
};

class EndGameScreen : public ::testing::TestWithParam<Case> {};

TEST_P(EndGameScreen, ShowsTheSongTheRunAndTheBest) {
    SimulationOptions options;
    options.songID = 1;
    LevelTestRig rig(LevelTestRig::Pilot(GetParam().mode), options);
    const SimulationResult& result = rig.Play();
    ASSERT_EQ(result.outcome, GetParam().outcome);

    EndGamePresenter& screen = *rig.simulation().composer()->gamePresenter->endGamePresenter;
    ASSERT_TRUE(screen.gameObject().activeInHierarchy());
    EXPECT_EQ(screen.txtTitle->text, result.songTitle);
    EXPECT_EQ(screen.txtScore->text, std::to_string(result.score));
    // A fresh player's first run is always a new best: the same number twice.
    EXPECT_EQ(screen.txtBestScore->text, "BEST: " + std::to_string(result.score));
    ASSERT_EQ(screen.imgStars.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screen.imgStars[i]->gameObject().activeSelf(), i < result.stars) << "star " << i;
    if (GetParam().outcome == SimulationResult::Outcome::Win) {
        EXPECT_EQ(result.stars, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, EndGameScreen,
                         ::testing::Values(Case{"Win", AutoPilotMode::Perfect, SimulationResult::Outcome::Win},
                                           Case{"Death", AutoPilotMode::Idle, SimulationResult::Outcome::Death}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr

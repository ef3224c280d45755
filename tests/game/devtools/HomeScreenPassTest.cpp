// A returning player's run opens on the home screen: the simulation taps the button that plays the
// current song once a tap would reach it, the level opens and plays as it would have straight from
// the loading; a home screen that offers no such button ends the run with an error that says why.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/devtools/AutoPilot.h"
#include "game/devtools/LevelSimulation.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/scenes/GameplayScene.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/StandInHome.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

struct HomeRun {
    explicit HomeRun(test::StandInHome home, bool returning = true, AutoPilotMode mode = AutoPilotMode::Perfect)
        : folder("home-pass"), home(home) {
        // The stored player has to be on disk before the engine and the game start on this folder;
        // that is why the engine is an optional, filled in only on the next line.
        if (returning) test::StoreReturningPlayer(folder.path());
        engine.emplace(test::BuiltGameConfig(folder.path()));
        SimulationOptions options;
        options.songID = 2;
        // The hook registers the member, a copy of the argument, so the counts appear in run.home
        // and not in the test's own variable. It keeps `this`, so a HomeRun must stay where it was
        // built.
        options.registerScenes = [this](engine::Engine& e) { this->home.Register(e); };
        AutoPilotSettings pilot;
        pilot.mode = mode;
        level = std::make_unique<LevelSimulation>(*engine, std::make_shared<AutoPilot>(pilot), options);
    }

    engine::LogCapture log;
    test::TempFolder folder;
    test::StandInHome home;
    std::optional<engine::Engine> engine;
    // Declared last and so destroyed first, while the engine it was given is still alive.
    std::unique_ptr<LevelSimulation> level;
};

TEST(HomeScreenPass, AReturningPlayerIsTappedIntoTheLevelOnceTheButtonTakesTaps) {
    const struct {
        const char* what;
        double veilSeconds;
    } cases[] = {
        {"the button free at once", 0.0},
        {"the button under a veil for half a second", 0.5},  // a tap before then reaches the veil, not the button
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::StandInHome home;
        home.veilSeconds = c.veilSeconds;
        HomeRun run(home);
        ASSERT_TRUE(run.level->Open()) << run.level->result().error;
        EXPECT_TRUE(run.level->result().throughHome);
        EXPECT_EQ(run.home.builds, 1);
        // One click exactly: the button took a tap, and was not pressed again while the level was
        // opening.
        EXPECT_EQ(run.home.clicks, 1);
        EXPECT_EQ(run.engine->scenes().activeScene().name, scenes::kGameplaySceneName);
        ASSERT_NE(run.level->composer(), nullptr);
        EXPECT_EQ(run.level->composer()->state(), GameplayComposer::State::Ready);
        EXPECT_EQ(run.level->result().songTitle, "Ode to Joy");
    }
}

TEST(HomeScreenPass, AFreshPlayerGoesStraightIntoTheLevel) {
    HomeRun run(test::StandInHome{}, false);
    ASSERT_TRUE(run.level->Open()) << run.level->result().error;
    EXPECT_FALSE(run.level->result().throughHome);
    // No build at all means the home screen was skipped, not merely passed through quickly.
    EXPECT_EQ(run.home.builds, 0);
}

TEST(HomeScreenPass, AHomeScreenWithoutAButtonToPlayEndsTheRunSayingWhy) {
    // Each case starts from a working home screen and changes a single field, so the error can be
    // traced to that one change.
    const auto broken = [](auto change) {
        test::StandInHome home;
        change(home);
        return home;
    };
    const struct {
        const char* what;
        test::StandInHome home;
        const char* says;
    } cases[] = {
        {"no home canvas", broken([](auto& h) { h.canvas = false; }), "the home screen shows no \"HomeCanvas\" canvas"},
        {"no play object", broken([](auto& h) { h.button = false; }), "the home screen has no \"PlayCurrentSong\" under \"HomeCanvas\""},
        {"not a button", broken([](auto& h) { h.buttonComponent = false; }), "\"PlayCurrentSong\" is not a button"},
        {"covered for good", broken([](auto& h) { h.veilSeconds = std::numeric_limits<double>::infinity(); }),
         "\"PlayCurrentSong\" button never took a tap"},
        {"a button that opens nothing", broken([](auto& h) { h.opensLevel = false; }),
         "\"PlayCurrentSong\" took the tap, but no level opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HomeRun run(c.home);
        // Open has to give up by itself here: under an endless veil, or with a button that opens
        // nothing, waiting longer would never help.
        EXPECT_FALSE(run.level->Open());
        const SimulationResult& r = run.level->result();
        EXPECT_EQ(r.outcome, SimulationResult::Outcome::Error);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        // Only the last case has opensLevel false. Its button works and takes one click before
        // nothing happens; in the other four no tap gets to a button, so the count stays 0.
        EXPECT_EQ(run.home.clicks, c.home.opensLevel ? 0 : 1);
        EXPECT_EQ(run.level->composer(), nullptr);
    }
}

// The level's own results do not depend on the way into it.
TEST(HomeScreenPass, TheLevelPlaysTheSameThroughHomeAsStraightFromTheLoading) {
    std::vector<SimulationResult> results;
    // The order fixes the indices used below: results[0] went straight in and results[1] went
    // through home.
    for (const bool returning : {false, true}) {
        // An idle pilot never steers, so the run ends in a death whose note, score and time can be
        // compared between the two ways.
        HomeRun run(test::StandInHome{}, returning, AutoPilotMode::Idle);
        ASSERT_TRUE(run.level->Open()) << run.level->result().error;
        results.push_back(run.level->Run());
        ASSERT_EQ(results.back().throughHome, returning);
    }
    const SimulationResult& straight = results[0];
    const SimulationResult& home = results[1];
    EXPECT_EQ(straight.outcome, SimulationResult::Outcome::Death);
    EXPECT_EQ(home.outcome, straight.outcome);
    EXPECT_EQ(home.deathNoteIndex, straight.deathNoteIndex);
    EXPECT_EQ(home.score, straight.score);
    EXPECT_EQ(home.notesCaught, straight.notesCaught);
    // Equal counts show that frames spent on the home screen are not counted as the level's.
    EXPECT_EQ(home.frames, straight.frames);
    // The loop indexes both lists by the length of one, so unequal lengths must stop the test
    // here.
    ASSERT_EQ(home.transitions.size(), straight.transitions.size());
    for (std::size_t i = 0; i < home.transitions.size(); ++i) {
        EXPECT_EQ(home.transitions[i].to, straight.transitions[i].to);
        EXPECT_NEAR(home.transitions[i].time, straight.transitions[i].time, 1e-9);  // the same frame
    }
    // The level's analytics open with the switch into it, from wherever it came.
    ASSERT_FALSE(home.analytics.empty());
    EXPECT_EQ(home.analytics.front().first, "scene_gameplay");
}

}  // namespace
}  // namespace rr

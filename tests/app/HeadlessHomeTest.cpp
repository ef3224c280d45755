// The headless game with a home screen in the build (a stand-in of the test's): a returning player's
// run goes through home, where the autopilot taps the button that plays the current song, and wins
// the level; a new player's goes straight into the level; a home screen without that button ends the
// run with an error and status 1 instead of waiting for good.

#include "app/HeadlessGame.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SongContent.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/StandInHome.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace rr {
namespace {

struct HeadlessRun {
    int status = 0;
    std::string out;
    std::string errors;  // the error lines of the log
};

HeadlessRun PlayHeadless(const std::filesystem::path& data, test::StandInHome& home, std::optional<int> song) {
    engine::LogCapture log;
    app::Options options;
    options.headless = true;
    options.dataDir = data;
    options.song = song;
    HeadlessRun run;
    testing::internal::CaptureStdout();
    {
        engine::Engine engine(test::BuiltGameConfig(data));
        run.status = app::RunHeadlessGame(engine, options, 1, [&home](engine::Engine& e) { home.Register(e); });
    }
    run.out = testing::internal::GetCapturedStdout();
    for (const std::string& line : log.texts(engine::LogLevel::Error)) run.errors += line + "\n";
    return run;
}

PlayerRecord Stored(const std::filesystem::path& data) {
    const engine::PreferenceStore store(data);
    return PlayerRecord::FromJson(nlohmann::json::parse(store.GetString(PlayerRecord::PlayerPrefsKey())));
}

TEST(HeadlessHome, AReturningPlayerGoesThroughHomeAndWinsTheLevelOfTheCurrentSong) {
    test::TempFolder folder("headless-home");
    // Bought Drunken Sailor: the song option takes it, and home plays it.
    test::StoreReturningPlayer(folder.path(), [](PlayerRecord& r) {
        auto bought = std::make_shared<SongContent>();
        bought->songID = 4;
        r.purchasedContents[bought->GetContentID()] = bought;
    });
    test::StandInHome home;
    const HeadlessRun run = PlayHeadless(folder.path(), home, 4);
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_EQ(home.clicks, 1);
    const std::size_t through = run.out.find("home: plays the current song \"Drunken Sailor\"\n");
    const std::size_t plays = run.out.find("the perfect autopilot plays \"Drunken Sailor\"");
    ASSERT_NE(through, std::string::npos) << run.out;
    EXPECT_LT(through, plays) << run.out;
    EXPECT_NE(run.out.find("Drunken Sailor: win."), std::string::npos) << run.out;
    const PlayerRecord after = Stored(folder.path());
    EXPECT_EQ(after.numberOfSongCompleted, 2);
    EXPECT_EQ(after.songRecords.at(4).achievedStars, 3);
}

TEST(HeadlessHome, ANewPlayerGoesStraightIntoTheLevel) {
    test::TempFolder folder("headless-home");
    test::StandInHome home;
    const HeadlessRun run = PlayHeadless(folder.path(), home, 2);
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_EQ(home.builds, 0);
    EXPECT_EQ(run.out.find("home:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Ode to Joy: win."), std::string::npos) << run.out;
    // The wheel's free spin paid: the line says what the stored record holds.
    const PlayerRecord after = Stored(folder.path());
    EXPECT_NE(run.out.find("Gems: " + std::to_string(after.gemCount) + ", +"), std::string::npos) << run.out;
}

TEST(HeadlessHome, AHomeScreenWithoutItsPlayButtonEndsTheRunWithAnError) {
    test::TempFolder folder("headless-home");
    test::StoreReturningPlayer(folder.path());
    test::StandInHome home;
    home.button = false;
    const HeadlessRun run = PlayHeadless(folder.path(), home, std::nullopt);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("the home screen has no \"PlayCurrentSong\" under \"HomeCanvas\""), std::string::npos)
        << run.errors;
    EXPECT_EQ(run.out.find("Summary"), std::string::npos) << run.out;
    EXPECT_EQ(Stored(folder.path()).numberOfSongCompleted, 1) << "the record is kept as it was";
}

}  // namespace
}  // namespace rr

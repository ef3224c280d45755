// The whole game headless, as a new player goes through it by taps alone (WholeGameScript): two
// levels played, a song bought, a character chosen, the free gems taken, the shop visited; and
// what the player's record holds on disk afterwards.

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/ComputationUtilities.h"
#include "game/core/OpUtils.h"
#include "game/data/PlayerRecord.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WholeGameScript.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

TEST(WholeGame, ANewPlayerPlaysBuysASongChoosesACharacterAndTheRecordKeepsIt) {
    test::TempFolder data("whole-game");
    test::WholeGameScript::Outcome seen;
    {
        OpUtils::Seed(1);
        ComputationUtilities::Seed(1);
        engine::Engine engine(test::BuiltGameConfig(data.path()));
        test::WholeGameScript script(engine, std::make_shared<engine::ScriptedInput>());
        script.Run();
        if (HasFatalFailure()) return;
        seen = script.outcome();
    }
    EXPECT_TRUE(seen.ownsDrunkenSailor);
    EXPECT_EQ(seen.currentSongID, 4);
    EXPECT_EQ(seen.currentCharacterID, 1);
    EXPECT_EQ(seen.songsCompleted, 2);

    const engine::PreferenceStore store(data.path());
    const PlayerRecord stored = PlayerRecord::FromJson(nlohmann::json::parse(store.GetString(PlayerRecord::PlayerPrefsKey())));
    EXPECT_EQ(stored.purchasedContents.count("Song-4"), 1u);
    EXPECT_EQ(stored.currentSongID, 4);
    EXPECT_EQ(stored.currentCharacterID, 1);
    EXPECT_EQ(stored.gemCount, seen.gems);
    EXPECT_EQ(stored.numberOfSongCompleted, 2);
}

}  // namespace
}  // namespace rr

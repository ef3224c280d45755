// Starting the game: the loading's own completion opens the first scene (a level for a new player,
// home for a returning one once home is in the build, else the level), the start's options and
// hooks land at their moments, and a start that cannot go on says why without opening a scene.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "game/app/GameStartup.h"
#include "game/app/SceneName.h"
#include "game/data/MemoryStorage.h"
#include "game/data/PlayerData.h"
#include "game/data/SongContent.h"
#include "game/data/SongPlayData.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/song/SongData.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace rr {
namespace {

// A run of the game in a player folder of its own; `withHome` false leaves the home scene out of the
// build (as the headless tools' builds do). The home scene's builds are counted.
class GameRun {
public:
    explicit GameRun(const test::TempFolder& folder, bool withHome = true, GameStartupOptions options = {})
        : engine_(test::BuiltGameConfig(folder.path())),
          startup_(engine_, [this, withHome](engine::Engine& engine) {
              if (withHome) {
                  scenes::RegisterGameScenes(engine);
                  scenes::RegisterHomeScene(engine, [this](const scenes::HomeSceneObjects&) { ++homeBuilds_; });
              } else {
                  scenes::RegisterLoadingScene(engine);
                  scenes::RegisterGameplayScene(engine);
              }
          }, std::move(options)) {
        engine_.SetInputSource(std::make_shared<engine::ScriptedInput>());
    }

    engine::Engine& engine() { return engine_; }
    GameStartup& startup() { return startup_; }
    int homeBuilds() const { return homeBuilds_; }
    PlayerData& playerData() { return *SingletonMono<PlayerData>::Instance(); }

private:
    engine::LogCapture log_;
    int homeBuilds_ = 0;
    engine::Engine engine_;
    GameStartup startup_;
};

TEST(GameStartupTest, TheLoadingChoosesTheFirstSceneFromTheSongsThePlayerHasCompleted) {
    const struct {
        int completed;
        bool withHome;
        std::string_view scene;
    } cases[] = {
        {0, false, scenes::kGameplaySceneName},
        {0, true, scenes::kGameplaySceneName},
        {1, false, scenes::kGameplaySceneName},  // no home in this build: the level
        {1, true, ToString(SceneName::Home)},
        {3, true, ToString(SceneName::Home)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.completed << (c.withHome ? " with home" : ""));
        test::TempFolder folder("startup");
        GameRun run(folder, c.withHome);
        // Set once the data is in, before the choice.
        run.startup().OnLoadingCompleted.AddListener(
            [&] { run.playerData().playerRecord.numberOfSongCompleted = c.completed; });
        ASSERT_TRUE(run.startup().Start()) << run.startup().error();
        EXPECT_EQ(run.startup().firstScene(), c.scene);
        EXPECT_EQ(run.engine().scenes().activeScene().name, c.scene);
        EXPECT_EQ(run.homeBuilds(), c.scene == ToString(SceneName::Home) ? 1 : 0);
        if (c.scene == scenes::kGameplaySceneName) {
            // The level has run its first frame: composed, waiting for the first touch.
            ASSERT_NE(scenes::CurrentComposer(), nullptr);
            EXPECT_TRUE(scenes::CurrentComposer()->composed());
            EXPECT_EQ(scenes::CurrentComposer()->state(), GameplayComposer::State::Ready);
        }
    }
}

TEST(GameStartupTest, AStoredPlayerWhoCompletedASongIsTakenHomeOrWithoutHomeIntoTheLevel) {
    test::TempFolder folder("startup");
    {
        GameRun first(folder);
        ASSERT_TRUE(first.startup().Start()) << first.startup().error();
        first.playerData().playerRecord.numberOfSongCompleted = 2;
        first.engine().Quit();  // flushes the player record
    }
    for (const bool withHome : {false, true}) {
        GameRun again(folder, withHome);
        ASSERT_TRUE(again.startup().Start()) << again.startup().error();
        EXPECT_EQ(again.playerData().playerRecord.numberOfSongCompleted, 2);
        EXPECT_EQ(again.startup().firstScene(), withHome ? ToString(SceneName::Home) : scenes::kGameplaySceneName);
    }
}

TEST(GameStartupTest, TheSongOptionAndTheFirstSceneHookShapeTheLevel) {
    for (const int songID : {3, 5}) {
        SCOPED_TRACE(songID);
        test::TempFolder folder("startup");
        GameStartupOptions options;
        options.songID = songID;
        GameRun run(folder, false, options);
        std::optional<int> currentAtCompletion;
        run.startup().OnLoadingCompleted.AddListener([&] {
            currentAtCompletion = run.playerData().currentSongPlayData->songContent->songID;
        });
        // The scene storage is the level's own once its scene is built: what goes in there then is
        // what the composer reads.
        bool composedAtBuild = true;
        run.startup().OnFirstSceneBuilt.AddListener([&](const engine::Scene& scene) {
            EXPECT_EQ(scene.name, scenes::kGameplaySceneName);
            composedAtBuild = scenes::CurrentComposer() && scenes::CurrentComposer()->composed();
            SingletonMono<MemoryStorage>::Instance()->scene.Save<std::int32_t>(GameplayComposer::kLastPlayedNoteIndexKey, 20);
        });
        ASSERT_TRUE(run.startup().Start()) << run.startup().error();
        EXPECT_EQ(currentAtCompletion.value_or(-1), songID);  // already the current song when the hook runs
        EXPECT_FALSE(composedAtBuild);
        GameplayComposer* composer = scenes::CurrentComposer();
        ASSERT_NE(composer, nullptr);
        ASSERT_TRUE(composer->composed());
        EXPECT_EQ(run.playerData().currentSongPlayData->songContent->songID, songID);
        // Note 20, or the first note of the linked chain that holds it.
        const NoteList& notes = SongData::Instance()->notes;
        int expected = 20;
        if (notes[20].linkWithTheNext)
            while (expected > 0 && notes[static_cast<std::size_t>(expected - 1)].linkWithTheNext) --expected;
        EXPECT_EQ(composer->startNoteIndex(), expected);
    }
}

TEST(GameStartupTest, AStartThatCannotGoOnOpensNoSceneAndSaysWhy) {
    {
        SCOPED_TRACE("a song that is not in the catalogue");
        test::TempFolder folder("startup");
        GameStartupOptions options;
        options.songID = 42;
        GameRun run(folder, false, options);
        bool hooked = false;
        run.startup().OnLoadingCompleted.AddListener([&] { hooked = true; });
        EXPECT_FALSE(run.startup().Start());
        EXPECT_EQ(run.startup().error(), "there is no song with ID 42 in the catalogue");
        EXPECT_FALSE(hooked);
        EXPECT_EQ(run.engine().scenes().activeScene().name, kLoadingSceneName);
        EXPECT_TRUE(run.startup().firstScene().empty());
    }
    {
        SCOPED_TRACE("a hook that stops the start");
        test::TempFolder folder("startup");
        GameRun run(folder);
        run.startup().OnLoadingCompleted.AddListener([&] { run.startup().Stop("not today"); });
        EXPECT_FALSE(run.startup().Start());
        EXPECT_EQ(run.startup().error(), "not today");
        EXPECT_EQ(run.engine().scenes().activeScene().name, kLoadingSceneName);
    }
    const struct {
        const char* what;
        void (*registerScenes)(engine::Engine&);
        const char* error;
    } builds[] = {
        {"a build without the scene the loading goes on to",
         [](engine::Engine& e) { scenes::RegisterLoadingScene(e); }, "the loading completed, but no scene followed it"},
        {"a loading scene with nothing to leave it",
         [](engine::Engine& e) { e.scenes().Register(std::string(kLoadingSceneName), [] {}); },
         "the loading scene has nothing that leaves it once the loading is done"},
        {"no loading scene", [](engine::Engine&) {}, "the game has no loading scene to start from"},
    };
    for (const auto& build : builds) {
        SCOPED_TRACE(build.what);
        test::TempFolder folder("startup");
        engine::LogCapture log;
        engine::Engine engine(test::BuiltGameConfig(folder.path()));
        engine.SetInputSource(std::make_shared<engine::ScriptedInput>());
        GameStartup startup(engine, build.registerScenes);
        EXPECT_FALSE(startup.Start());
        EXPECT_EQ(startup.error(), build.error);
        EXPECT_TRUE(startup.firstScene().empty());
    }
}

}  // namespace
}  // namespace rr

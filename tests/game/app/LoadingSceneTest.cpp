// The whole loading scene, headless, over a complete streaming-assets folder: what a first start
// and a second start leave in the player data, the services that outlive the scene, and a loading
// that cannot finish.

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/app/DependenciesAwaitor.h"
#include "game/data/GachaSystem.h"
#include "game/data/MemoryStorage.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/data/ShopData.h"
#include "game/scenes/LoadingRun.h"
#include "game/scenes/LoadingScene.h"
#include "tests/game/data/AssetFolders.h"
#include "tests/game/data/DataFixture.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

class LoadingSceneTest : public ::testing::Test {
protected:
    LoadingSceneTest() { test::MakeLoadableAssets(assets_.path()); }

    /// A run of the game from start-up to the end of the loading, in a fresh engine.
    struct Run {
        explicit Run(const LoadingSceneTest& t) : engine(test::HeadlessConfig(t.data_.path(), t.assets_.path())) {
            engine.scenes().Register("Next", [] {});
            result = scenes::RunLoadingScene(engine, 600);
        }
        engine::Engine engine;
        scenes::LoadingRun result;
    };

    engine::LogCapture log_;
    test::TempFolder data_;
    test::TempFolder assets_;
};

TEST_F(LoadingSceneTest, AFirstStartLoadsEverythingAndTheSceneSwitchSavesIt) {
    Run run(*this);
    ASSERT_TRUE(run.result.completed) << log_.texts(engine::LogLevel::Error).size();
    EXPECT_TRUE(run.result.unfinished.empty());
    EXPECT_TRUE(log_.texts(engine::LogLevel::Error).empty()) << log_.texts(engine::LogLevel::Error).at(0);

    PlayerData& data = *SingletonMono<PlayerData>::Instance();
    EXPECT_EQ(data.playerRecord.gemCount, 100);
    EXPECT_EQ(data.currentSongPlayData->songContent->assetName, "Greensleeves");
    ASSERT_TRUE(data.currentSongPlayData->songSetting);
    EXPECT_FLOAT_EQ(data.currentSongPlayData->songSetting->kLengthFactor, 12.0f);
    EXPECT_EQ(data.listSongPlayData.size(), 5u);
    EXPECT_GE(data.listCharacterContent.size(), 8u);
    ASSERT_TRUE(data.currentCharacter);
    EXPECT_EQ(data.currentCharacter->prefabName, "RunnerPip");
    EXPECT_EQ(SingletonMono<GachaSystem>::Instance()->gachaRewads().size(), 8u);
    const auto& shop = SingletonMono<ShopData>::Instance()->listShopContent;
    ASSERT_FALSE(shop.empty());
    EXPECT_EQ(shop[0]->contentType, ShopContent::ContentType::GemPack);
    EXPECT_GT(shop[0]->gemCount, 0);
    EXPECT_EQ(log_.count("Load Shop List JSON: ["), 1);
    const auto events = SingletonMono<AnalyticService>::Instance()->localAnalytics()->events();
    ASSERT_EQ(events.size(), 6u);  // the scene opening, the new-user gems, then the two free songs
    EXPECT_EQ(events[0].name, "scene_loading");
    EXPECT_EQ(events[1].name, "earn_virtual_currency");

    // The progress the screen was given: it starts at 0 and ends with a single 1.
    std::vector<float> progress;
    for (const auto& step : run.result.steps)
        if (step.kind == scenes::LoadingStep::Kind::Progress) progress.push_back(step.progress);
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0f), 1);

    // Leaving the loading scene: the services stay, the scene's objects go, the record is flushed.
    MemoryStorage& memory = *SingletonMono<MemoryStorage>::Instance();
    memory.scene.Save("LastPlayedNoteIndex", 3);
    EXPECT_FALSE(engine::PreferenceStore(data_.path()).HasKey("PlayerData"));
    run.engine.scenes().LoadScene("Next");
    EXPECT_TRUE(run.engine.FindObjectsOfType<DependenciesAwaitor>().empty());
    EXPECT_EQ(SingletonMono<PlayerData>::Instance(), &data);
    EXPECT_FALSE(memory.scene.HasKey("LastPlayedNoteIndex"));
    const engine::PreferenceStore onDisk(data_.path());
    EXPECT_EQ(PlayerRecord::FromJson(nlohmann::json::parse(onDisk.GetString("PlayerData"))).gemCount, 100);
}

TEST_F(LoadingSceneTest, ASecondStartReadsTheSavedRecord) {
    LocalDateTime::TimePoint firstOpen;
    {
        Run first(*this);
        ASSERT_TRUE(first.result.completed);
        PlayerData& data = *SingletonMono<PlayerData>::Instance();
        data.playerRecord.gemCount = 42;
        data.currentSongPlayData = data.listSongPlayData[2];
        firstOpen = data.playerRecord.firstOpenTime;
        first.engine.Quit();  // quitting flushes too
    }
    log_.clear();
    Run second(*this);
    ASSERT_TRUE(second.result.completed);
    const PlayerData& data = *SingletonMono<PlayerData>::Instance();
    EXPECT_EQ(data.playerRecord.gemCount, 42);
    EXPECT_EQ(data.currentSongPlayData->songContent->songID, 3);
    EXPECT_EQ(std::chrono::floor<std::chrono::milliseconds>(data.playerRecord.firstOpenTime),
              std::chrono::floor<std::chrono::milliseconds>(firstOpen));
    // Only the scene opening: nothing is earned or unlocked again.
    const auto& events = SingletonMono<AnalyticService>::Instance()->localAnalytics()->events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "scene_loading");
}

TEST_F(LoadingSceneTest, AMissingArchiveKeepsTheLoadingWaitingAndThePlayerRecordSafe) {
    {
        Run first(*this);
        ASSERT_TRUE(first.result.completed);
        SingletonMono<PlayerData>::Instance()->playerRecord.gemCount = 55;
        first.engine.Quit();
    }
    std::filesystem::remove_all(assets_.path() / "AssetBundle" / "Android" / "songs");
    log_.clear();
    Run run(*this);
    EXPECT_FALSE(run.result.completed);
    EXPECT_EQ(log_.count("Failed to load Asset Bundle"), 1);
    EXPECT_EQ(run.result.unfinished,
              (std::vector<std::pair<std::string, bool>>{{"MapSettingDatabase", true}, {"PlayerData", false}}));
    run.engine.Quit();  // the player data never loaded: nothing of it is written
    const engine::PreferenceStore onDisk(data_.path());
    EXPECT_EQ(PlayerRecord::FromJson(nlohmann::json::parse(onDisk.GetString("PlayerData"))).gemCount, 55);
}

TEST_F(LoadingSceneTest, TheLabelShowsTheLoadingProgress) {
    engine::Engine engine(test::HeadlessConfig(data_.path(), assets_.path()));
    scenes::LoadingSceneObjects built;
    scenes::RegisterLoadingScene(engine, [&built](const scenes::LoadingSceneObjects& made) { built = made; });
    engine.scenes().LoadScene(std::string(scenes::kLoadingSceneName));
    EXPECT_EQ(built.label->text, "Loading ...");
    engine.RunFrames(2);
    EXPECT_TRUE(built.label->text.starts_with("Loading (")) << built.label->text;
    EXPECT_TRUE(built.label->text.ends_with(" Please wait")) << built.label->text;
}

}  // namespace
}  // namespace rr

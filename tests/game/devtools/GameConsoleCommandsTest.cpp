// The console's commands for the game's services, in a game started as a player starts it: the
// cross promotion started and shown offline with the shipped bundle's pictures, and the remote
// picture cache filled from the back end on loopback, counted and emptied.

#include "engine/core/Engine.h"
#include "engine/input/ScriptedInput.h"
#include "game/app/GameStartup.h"
#include "game/devtools/GMCommand.h"
#include "game/resources/ResourceLoaderManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameSprites.h"
#include "game/services/crosspromo/InHouseCrossPromotionHelper.h"
#include "game/ui/crosspromo/CrossPromotionPresenter.h"
#include "engine/io/Png.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/TempFolder.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace rr {
namespace {

// Starts the whole game on a temporary data folder and drives the commands that act on its running
// services. Start waits for the loading scene to give way, Answer runs a line that has to succeed,
// and RunUntil keeps frames going until the command's effect shows. The picture cache is reached
// through a shared instance and not owned by the fixture, so it is emptied before and after each
// test to keep the counts exact.
class GameConsoleCommandsTest : public ::testing::Test {
protected:
    GameConsoleCommandsTest() : engine_(test::BuiltGameConfig(data_.path())) {
        ResourceLoaderManager::Instance().FreeMemory();
        engine_.SetInputSource(std::make_shared<engine::ScriptedInput>());
    }
    // A destructor's body runs before the members are destroyed, so the cache lets go of its
    // pictures while engine_ still exists.
    ~GameConsoleCommandsTest() override { ResourceLoaderManager::Instance().FreeMemory(); }

    /// Frames a few milliseconds apart (the plugin, the bundle and downloads work on real time)
    /// until `done`, for at most ten seconds.
    bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the deadline, so an effect brought by the last frame
        // still counts, and one that already holds costs no frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine_.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // A failed ASSERT only returns from this function, which is why the tests call it inside
    // ASSERT_NO_FATAL_FAILURE.
    void Start() {
        startup_ = std::make_unique<GameStartup>(engine_, scenes::RegisterGameScenes);
        ASSERT_TRUE(startup_->Start()) << startup_->error();
        ASSERT_TRUE(RunUntil([this] { return engine_.scenes().activeScene().name != "Loading"; }));
    }

    // For lines that must succeed: a refusal marks the test as failed but still returns its text.
    // Lines meant to be refused go to GMCommand::Run directly.
    static std::string Answer(const std::string& line) {
        const GMCommand::Answer answer = GMCommand::Run(line);
        EXPECT_TRUE(answer.ok) << line << ": " << answer.text;
        return answer.text;
    }

    // The order of these members matters: the engine is configured with the folder's path and the
    // start-up works on the engine, so they are built in this order and destroyed in reverse.
    test::TempFolder data_{"console-game"};
    engine::Engine engine_;
    std::unique_ptr<GameStartup> startup_;
};

TEST_F(GameConsoleCommandsTest, TheCrossPromotionStartsAndShowsOfflineWithTheShippedPictures) {
    ASSERT_NO_FATAL_FAILURE(Start());
    InHouseCrossPromotionHelper* helper = InHouseCrossPromotionHelper::Instance();
    ASSERT_NE(helper, nullptr) << "the loading scene makes the promotion's helper";
    auto* presenter = helper->gameObject().GetComponent<CrossPromotionPresenter>();
    ASSERT_NE(presenter, nullptr);
    bool ready = false;
    // Set before the command runs, so the event cannot fire unheard.
    helper->OnIntertitialInitEvent = [&ready] { ready = true; };

    EXPECT_EQ(Answer("cproinit"), "Call Cross Promotion initialized");
    ASSERT_TRUE(RunUntil([&] { return ready; })) << "the plugin never loaded a list";
    EXPECT_EQ(Answer("CproFull"), "Call Cross Promotion Full");
    ASSERT_TRUE(RunUntil([&] { return presenter->card() != nullptr; })) << "no promotion on screen";
    // One of the bundle's three games, with its own picture from the bundle.
    const std::string sprite = presenter->pictureSprite();
    // The test does not fix which of the three games is picked, so each name is accepted.
    EXPECT_TRUE(sprite == "PromoFallback1" || sprite == "PromoFallback2" || sprite == "PromoFallback3") << sprite;
    // A right name alone would not show that the bundle holds the picture, so the sprite source
    // has to find it.
    EXPECT_NE(scenes::GameSpriteSource(engine_.streamingAssetsPath())(sprite), nullptr);
}

TEST_F(GameConsoleCommandsTest, ThePictureCacheIsFilledCountedAndEmptied) {
    test::TempFolder backendDir("console-backend");
    std::filesystem::create_directories(backendDir.path() / "files");
    std::string png;
    // Six by four pixels of four channels make 96 bytes, all set to 200.
    engine::EncodePng(engine::RgbaPixels{6, 4, std::vector<std::uint8_t>(6 * 4 * 4, 200)}, png);
    // The temporary stream is closed at the end of this statement, so the whole picture is on disk
    // before the server starts.
    std::ofstream(backendDir.path() / "files" / "badge.png", std::ios::binary) << png;
    backend::BackendOptions options;
    options.dir = backendDir.path();
    backend::BackendServer server(options);
    server.Start();
    ASSERT_NO_FATAL_FAILURE(Start());

    // Zero requests also means that starting the game fetched no remote picture; otherwise the
    // counts below would be off.
    EXPECT_EQ(Answer("CacheStats"), "Picture cache: 0 requests, 0 textures, 0 sprites, 0 waiting");
    const std::string url = server.url() + "/files/badge.png";
    EXPECT_EQ(Answer("CacheFetch " + url), "Fetching " + url + " (a failure is logged)");
    // The command answers before the download is done, so frames have to run until the sprite
    // exists.
    ASSERT_TRUE(RunUntil([] { return ResourceLoaderManager::Instance().stats().sprites == 1; }));
    EXPECT_EQ(Answer("cachestats"), "Picture cache: 1 requests, 1 textures, 1 sprites, 0 waiting");
    EXPECT_EQ(Answer("CacheClear"), "Picture cache cleared");
    // Clearing sets the request count back to 0 as well, not just the pictures held.
    EXPECT_EQ(Answer("CacheStats"), "Picture cache: 0 requests, 0 textures, 0 sprites, 0 waiting");

    const GMCommand::Answer wrong = GMCommand::Run("CacheFetch");
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.text, "CacheFetch takes one URL");
}

}  // namespace
}  // namespace rr

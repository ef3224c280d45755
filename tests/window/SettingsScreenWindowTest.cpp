// The settings screen drawn in a real window over a returning player's home screen, opened by a
// tap on the home header's Settings button: the card covers the home with its panel, rows and
// switches. Set RR_SCREENSHOTS to a folder to keep the picture (settings-WxH.png), RR_WINDOW_SIZE
// for another window size.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/window/SdlWindow.h"
#include "game/app/GameStartup.h"
#include "game/data/PlayerData.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameSprites.h"
#include "game/ui/settings/SettingsScreen.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UiTaps.h"
#include "tests/window/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace rr {
namespace {

TEST(SettingsScreenWindowTest, TheHomeHeadersButtonOpensTheSettingsCardOverTheHome) {
    test::OwnWindow own = test::OpenOwnWindow(test::WindowSizeFromEnvironment());
    if (!own.backend) GTEST_SKIP() << own.error;
    engine::Log::SetConsoleEnabled(false);
    test::TempFolder data("settingswindow");
    engine::Engine engine(test::BuiltGameConfig(data.path()));
    auto input = std::make_shared<engine::ScriptedInput>();
    const glm::ivec2 size = own.window->drawableSize();
    input->SetScreenSize(size.x, size.y);
    engine.SetInputSource(input);
    engine::Renderer renderer(engine, *own.backend);
    renderer.SetSpriteSource(scenes::GameSpriteSource(engine.streamingAssetsPath()));
    engine::FramePixels pixels;
    bool wanted = false;
    renderer.onFrameDrawn.AddListener([&](engine::RenderBackend& b) {
        if (wanted) {
            EXPECT_TRUE(b.ReadPixels(pixels));
        }
        wanted = false;
    });
    test::UiTaps taps(engine, *input);
    GameStartup startup(engine, scenes::RegisterGameScenes);
    startup.OnLoadingCompleted.AddListener(
        [] { SingletonMono<PlayerData>::Instance()->playerRecord.numberOfSongCompleted = 1; });
    ASSERT_TRUE(startup.Start()) << startup.error();
    engine.RunFrames(60);
    ASSERT_TRUE(taps.Tap("HomeCanvas/SongList/Content/HeaderCell/CanvasCharacter/Settings"));
    ASSERT_TRUE(SettingsScreen::Instance()->isOpen());
    wanted = true;
    engine.RunFrame();
    ASSERT_EQ(pixels.width, size.x);
    if (const char* folder = std::getenv("RR_SCREENSHOTS")) {
        std::filesystem::create_directories(folder);
        const std::string file = "settings-" + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + ".png";
        EXPECT_EQ(engine::WritePng(std::filesystem::path(folder) / file, pixels), "");
    }
    // A pixel at a fraction of the picture (from its top left).
    const auto at = [&](float fx, float fy) {
        const std::size_t i = (static_cast<std::size_t>(fy * pixels.height) * pixels.width + static_cast<std::size_t>(fx * pixels.width)) * 4;
        return test::Rgb{pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]};
    };
    // The panel's navy left of its rows, the dark cover beside it.
    const test::Rgb margin = at(0.01f, 0.5f);
    EXPECT_LT(margin.r + margin.g + margin.b, 90) << "the cover darkens the home: " << margin;
    const test::Rgb panel = at(0.06f, 0.5f);
    EXPECT_GT(panel.b, panel.r + 20) << "the panel shows: " << panel;
    SettingsScreen::Instance()->Close();
    engine::Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace rr

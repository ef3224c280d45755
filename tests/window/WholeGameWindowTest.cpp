// The whole game in a real window (under Xvfb in ./test), drawn with OpenGL frame by frame as the
// player sees it, through the same script as the headless whole-game test: two levels played, a
// song bought, a character chosen, free gems taken, the shop visited, all by taps at the elements'
// places. The levels themselves run undrawn (software OpenGL would take minutes over them; the
// windowed game's own test draws a level), everything around them is drawn. At each moment worth a picture the frame must show something (not one flat colour);
// with RR_SCREENSHOTS set to a folder the pictures are kept there (RR_WINDOW_SIZE, e.g. 1080x2400,
// picks the window's size; 540x960 otherwise).

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/window/SdlWindow.h"
#include "game/core/ComputationUtilities.h"
#include "game/core/OpUtils.h"
#include "game/scenes/GameSprites.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WholeGameScript.h"
#include "tests/window/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace rr {
namespace {

// How many distinct colours a coarse grid of the picture holds: a drawn screen has many.
std::size_t Colours(const engine::FramePixels& pixels) {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < pixels.height; y += 16)
        for (int x = 0; x < pixels.width; x += 16) {
            const std::size_t i = (static_cast<std::size_t>(y) * pixels.width + x) * 4;
            seen.insert((pixels.rgba[i] >> 4) << 8 | (pixels.rgba[i + 1] >> 4) << 4 | (pixels.rgba[i + 2] >> 4));
        }
    return seen.size();
}

TEST(WholeGameWindowTest, ANewPlayerGoesThroughTheWholeGameInAWindow) {
    test::OwnWindow own = test::OpenOwnWindow(test::WindowSizeFromEnvironment());
    if (!own.backend) GTEST_SKIP() << own.error;
    engine::SdlWindow* window = own.window.get();
    engine::GlBackend* backend = own.backend.get();

    engine::Log::SetConsoleEnabled(false);
    test::TempFolder data("wholegamewindow");
    OpUtils::Seed(1);
    ComputationUtilities::Seed(1);
    engine::Engine engine(test::BuiltGameConfig(data.path()));
    auto input = std::make_shared<engine::ScriptedInput>();
    input->SetScreenSize(window->drawableSize().x, window->drawableSize().y);
    const int pump = engine.AddFrameHook(engine::FramePhase::Render, [window] { window->PumpEvents(); });
    bool wanted = false;
    engine::FramePixels pixels;
    std::optional<engine::Renderer> renderer;
    const auto draw = [&] {
        renderer.emplace(engine, *backend);
        renderer->SetSpriteSource(scenes::GameSpriteSource(engine.streamingAssetsPath()));
        renderer->onFrameDrawn.AddListener([&](engine::RenderBackend& b) {
            if (wanted) {
                EXPECT_TRUE(b.ReadPixels(pixels));
            }
            wanted = false;
        });
    };
    draw();

    std::set<std::string> moments;
    test::WholeGameScript script(engine, input, [&](const std::string& name) {
        wanted = true;
        engine.RunFrame();
        moments.insert(name);
        EXPECT_GT(Colours(pixels), 12u) << name << " shows next to nothing";
        if (const char* folder = std::getenv("RR_SCREENSHOTS")) {
            std::filesystem::create_directories(folder);
            const std::string file = name + "-" + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + ".png";
            EXPECT_EQ(engine::WritePng(std::filesystem::path(folder) / file, pixels), "");
        }
    }, [&](bool playing) {
        if (playing) renderer.reset();
        else draw();
    });
    script.Run();
    engine.RemoveFrameHook(pump);
    engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(moments, (std::set<std::string>{"wheel-spinning", "wheel-stopped", "result", "home", "home-scrolled", "character", "toast",
                                              "gem-burst", "shop"}));
    EXPECT_TRUE(script.outcome().ownsDrunkenSailor);
    EXPECT_EQ(script.outcome().currentCharacterID, 1);
}

}  // namespace
}  // namespace rr

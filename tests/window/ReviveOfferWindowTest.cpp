// The revive offer drawn in a real window at the runner's first death: the offer's bands must leave
// the runner's place on the track visible (the middle of the screen shows the level, not a cover).
// Giving up then shows the result. With RR_SCREENSHOTS set to a folder the pictures are kept there (RR_WINDOW_SIZE picks the size).

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/window/SdlWindow.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/scenes/GameSprites.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"
#include "tests/game/devtools/LevelTestRig.h"
#include "tests/window/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace rr {
namespace {

// The mean brightness (0 to 255) of a horizontal strip of the picture, rows [from, to) as fractions
// of its height from the top.
double Brightness(const engine::FramePixels& pixels, double from, double to) {
    double sum = 0.0;
    std::size_t n = 0;
    for (int y = static_cast<int>(from * pixels.height); y < static_cast<int>(to * pixels.height); y += 4)
        for (int x = 0; x < pixels.width; x += 4) {
            const std::size_t i = (static_cast<std::size_t>(y) * pixels.width + x) * 4;
            sum += (pixels.rgba[i] + pixels.rgba[i + 1] + pixels.rgba[i + 2]) / 3.0;
            ++n;
        }
    return n ? sum / static_cast<double>(n) : 0.0;
}

TEST(ReviveOfferWindowTest, TheOfferLeavesTheRunnersPlaceOnTheTrackInView) {
    test::OwnWindow own = test::OpenOwnWindow(test::WindowSizeFromEnvironment());
    if (!own.backend) GTEST_SKIP() << own.error;
    engine::SdlWindow* window = own.window.get();

    auto input = std::make_shared<engine::ScriptedInput>();
    input->SetScreenSize(window->drawableSize().x, window->drawableSize().y);
    SimulationOptions options;
    options.songID = 2;
    test::LevelTestRig rig(input, options);
    ASSERT_TRUE(rig.simulation().Open());
    engine::Engine& engine = rig.engine();
    const int pump = engine.AddFrameHook(engine::FramePhase::Render, [window] { window->PumpEvents(); });

    // A finger held still never steers: the runner falls within a few notes. Undrawn until then.
    GameplayComposer* composer = rig.simulation().composer();
    ASSERT_NE(composer, nullptr);
    input->TouchDown(0, glm::vec2(window->drawableSize()) * 0.5f);
    ASSERT_TRUE(engine.RunUntil([&] { return composer->state() == GameplayComposer::State::Dead; }, 60 * 120));
    input->TouchUp(0);
    engine.RunFrames(150);  // the camera settles, the cancel button is up

    engine::FramePixels pixels;
    bool wanted = false;
    engine::Renderer renderer(engine, *own.backend);
    renderer.SetSpriteSource(scenes::GameSpriteSource(engine.streamingAssetsPath()));
    renderer.onFrameDrawn.AddListener([&](engine::RenderBackend& b) {
        if (wanted) {
            EXPECT_TRUE(b.ReadPixels(pixels));
        }
        wanted = false;
    });
    // Draws one frame and keeps it (in RR_SCREENSHOTS as NAME-WxH.png when that is set).
    const auto capture = [&](const std::string& name) {
        wanted = true;
        engine.RunFrame();
        ASSERT_GT(pixels.width, 0);
        if (const char* folder = std::getenv("RR_SCREENSHOTS")) {
            std::filesystem::create_directories(folder);
            const std::string file = name + "-" + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + ".png";
            EXPECT_EQ(engine::WritePng(std::filesystem::path(folder) / file, pixels), "");
        }
    };
    capture("revive");
    ASSERT_TRUE(composer->gamePresenter->revivePresenter->isShown());
    // The dimmed bands are darker than the undimmed middle, where the runner stands.
    const double middle = Brightness(pixels, 0.40, 0.62);
    EXPECT_GT(middle, Brightness(pixels, 0.02, 0.2) + 20.0);
    EXPECT_GT(middle, Brightness(pixels, 0.8, 0.98) + 20.0);

    // Giving up leads to the result of the run.
    composer->gamePresenter->revivePresenter->Cancel();
    engine.RunFrames(30);
    capture("result-after-death");
    engine.RemoveFrameHook(pump);
    EXPECT_TRUE(composer->gamePresenter->endGamePresenter->gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace rr

// The audio offset screen drawn in a real window over a level, mid-test: a few taps counted and
// an offset shown. With RR_SCREENSHOTS set to a folder the picture is kept there (RR_WINDOW_SIZE
// picks the size).

#include "engine/input/ScriptedInput.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/Text.h"
#include "engine/window/SdlWindow.h"
#include "game/scenes/GameSprites.h"
#include "game/ui/calibration/CalibrationPresenter.h"
#include "tests/game/devtools/LevelTestRig.h"
#include "tests/window/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace rr {
namespace {

TEST(CalibrationWindowTest, MidTestTheScreenShowsTheTapsAndTheOffset) {
    test::OwnWindow own = test::OpenOwnWindow(test::WindowSizeFromEnvironment());
    if (!own.backend) GTEST_SKIP() << own.error;
    engine::SdlWindow* window = own.window.get();
    const glm::vec2 size = window->drawableSize();

    auto input = std::make_shared<engine::ScriptedInput>();
    input->SetScreenSize(window->drawableSize().x, window->drawableSize().y);
    SimulationOptions options;
    options.songID = 1;
    test::LevelTestRig rig(input, options);
    ASSERT_TRUE(rig.simulation().Open());
    engine::Engine& engine = rig.engine();
    const int pump = engine.AddFrameHook(engine::FramePhase::Render, [window] { window->PumpEvents(); });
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

    CalibrationPresenter& screen = CalibrationPresenter::Open([](int) {}, 0);
    // Six taps, a little late and unsteady, as a player's first few are.
    const double late[] = {0.085, 0.072, 0.094, 0.080, 0.068, 0.090};
    for (double after : late) {
        const double beat = std::floor(screen.clickTime() / ClickTrack::kPeriod + 1.0) * ClickTrack::kPeriod;
        ASSERT_TRUE(engine.RunUntil([&] { return screen.clickTime() >= beat + after; }, 120));
        input->TouchDown(0, size * glm::vec2(0.5f, 0.6f));
        engine.RunFrame();
        input->TouchUp(0);
    }
    ASSERT_EQ(screen.taps().size(), 6u);
    // The next heard beat, so that the flash is lit in the picture.
    ASSERT_TRUE(engine.RunUntil([&] { return screen.flashOn(); }, 120));
    wanted = true;
    engine.RunFrame();
    ASSERT_GT(pixels.width, 0);
    if (const char* folder = std::getenv("RR_SCREENSHOTS")) {
        std::filesystem::create_directories(folder);
        const std::string file = "calibration-" + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + ".png";
        EXPECT_EQ(engine::WritePng(std::filesystem::path(folder) / file, pixels), "");
    }
    engine.RemoveFrameHook(pump);
    EXPECT_EQ(screen.estimate().kept, 6);
    // The median of the taps above, seen up to two frames later (the wait's frame, the tap's).
    EXPECT_GE(screen.estimate().offsetMs, 80.0);
    EXPECT_LE(screen.estimate().offsetMs, 80.0 + 2000.0 / 60.0 + 1.0);
    EXPECT_FALSE(screen.estimate().trusted()) << "six taps are too few to trust";
}

}  // namespace
}  // namespace rr

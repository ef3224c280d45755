// The words a new player sees first, drawn in a real window: the title card while the game loads,
// and the level waiting for its first touch with its "Hold and drag to steer" prompt. With
// RR_SCREENSHOTS set to a folder the pictures are kept there (RR_WINDOW_SIZE picks the size).

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/window/SdlWindow.h"
#include "game/app/LoadingPresenter.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/scenes/GameSprites.h"
#include "game/ui/gameplay/StartPromptPresenter.h"
#include "tests/game/devtools/LevelTestRig.h"
#include "tests/window/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace rr {
namespace {

void Keep(const engine::FramePixels& pixels, const std::string& name) {
    const char* folder = std::getenv("RR_SCREENSHOTS");
    if (!folder) return;
    std::filesystem::create_directories(folder);
    const std::string file = name + "-" + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) + ".png";
    EXPECT_EQ(engine::WritePng(std::filesystem::path(folder) / file, pixels), "");
}

const std::uint8_t* Pixel(const engine::FramePixels& p, double x, double yFromTop) {
    const int px = static_cast<int>(x * (p.width - 1));
    const int py = static_cast<int>(yFromTop * (p.height - 1));
    return &p.rgba[(static_cast<std::size_t>(py) * p.width + px) * 4];
}

// Pixels of the title's gold in a horizontal strip, rows [from, to) from the top.
int GoldPixels(const engine::FramePixels& p, double from, double to) {
    int n = 0;
    for (int y = static_cast<int>(from * p.height); y < static_cast<int>(to * p.height); y += 2)
        for (int x = 0; x < p.width; x += 2) {
            const std::uint8_t* c = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            if (c[0] > 200 && c[1] > 150 && c[2] < 130) ++n;
        }
    return n;
}

// The mean difference of two pictures of one size in a strip, 0 to 255.
double Difference(const engine::FramePixels& a, const engine::FramePixels& b, double from, double to) {
    double sum = 0.0;
    std::size_t n = 0;
    for (int y = static_cast<int>(from * a.height); y < static_cast<int>(to * a.height); y += 2)
        for (int x = 0; x < a.width; x += 2) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
            for (int k = 0; k < 3; ++k) sum += std::abs(a.rgba[i + k] - b.rgba[i + k]);
            n += 3;
        }
    return n ? sum / static_cast<double>(n) : 0.0;
}

TEST(StartWordsWindowTest, TheTitleCardWhileLoadingThenTheLevelWithItsPrompt) {
    test::OwnWindow own = test::OpenOwnWindow(test::WindowSizeFromEnvironment());
    if (!own.backend) GTEST_SKIP() << own.error;
    engine::SdlWindow* window = own.window.get();
    auto input = std::make_shared<engine::ScriptedInput>();
    input->SetScreenSize(window->drawableSize().x, window->drawableSize().y);
    SimulationOptions options;
    options.songID = 1;
    test::LevelTestRig rig(input, options);
    engine::Engine& engine = rig.engine();
    const int pump = engine.AddFrameHook(engine::FramePhase::Render, [window] { window->PumpEvents(); });

    // Kept: the first frame drawn with the loading screen up; then whatever frame is asked for.
    engine::FramePixels loading, wanted;
    bool want = false;
    engine::Renderer renderer(engine, *own.backend);
    renderer.SetSpriteSource(scenes::GameSpriteSource(engine.streamingAssetsPath()));
    renderer.onFrameDrawn.AddListener([&](engine::RenderBackend& b) {
        if (loading.width == 0 && !engine.FindObjectsOfType<LoadingPresenter>().empty()) {
            EXPECT_TRUE(b.ReadPixels(loading));
        }
        if (want) {
            EXPECT_TRUE(b.ReadPixels(wanted));
        }
        want = false;
    });
    ASSERT_TRUE(rig.simulation().Open()) << rig.simulation().result().error;

    ASSERT_GT(loading.width, 0) << "no frame was drawn while loading";
    Keep(loading, "title-card");
    // The card's night blue from the first frame (no black frame, no bare sky), the name in gold.
    for (const double x : {0.05, 0.95}) {
        const std::uint8_t* corner = Pixel(loading, x, 0.03);
        EXPECT_GT(corner[2], corner[0]) << "at x " << x;
        EXPECT_GT(corner[2], 20) << "a black frame";
    }
    EXPECT_GT(GoldPixels(loading, 0.35, 0.5), 200) << "the game's name is not on the card";

    // The level waits for its touch with the prompt up; without it the lower middle differs.
    GameplayComposer* composer = rig.simulation().composer();
    ASSERT_NE(composer, nullptr);
    engine.RunFrames(30);
    ASSERT_EQ(composer->state(), GameplayComposer::State::Ready);
    want = true;
    engine.RunFrame();
    const engine::FramePixels withPrompt = wanted;
    Keep(withPrompt, "level-start-prompt");
    auto prompts = engine.FindObjectsOfType<StartPromptPresenter>();
    ASSERT_EQ(prompts.size(), 1u);
    ASSERT_TRUE(prompts.front()->prompt->activeSelf());
    prompts.front()->setEnabled(false);  // holds the prompt as it is set below
    prompts.front()->prompt->SetActive(false);
    want = true;
    engine.RunFrame();
    EXPECT_GT(Difference(withPrompt, wanted, 0.68, 0.78), 8.0) << "the prompt is not drawn where it stands";
    EXPECT_LT(Difference(withPrompt, wanted, 0.05, 0.2), 2.0) << "more changed than the prompt";
    engine.RemoveFrameHook(pump);
}

}  // namespace
}  // namespace rr

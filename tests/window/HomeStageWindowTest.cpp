// The home stage drawn in a real window (under Xvfb in ./test): after a few seconds of drifting
// strip and dancing, the character shows in the upper middle of the picture, between the screen's
// header and its song list, with the strip's ground around it. Saved as a PNG (RR_HOME_STAGE_PNG
// names the file) for a look at the framing.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/window/SdlWindow.h"
#include "game/scenes/HomeStage.h"
#include "game/scenes/LoadingRun.h"
#include "game/scenes/LoadingScene.h"
#include "game/ui/home/HomeCharacterPresenter.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/TempFolder.h"
#include "tests/window/GlTestWindow.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <cstdlib>
#include <memory>
#include <string>

namespace rr {
namespace {

TEST(HomeStageWindowTest, TheCharacterStandsInTheUpperMiddleOnTheStrip) {
    const glm::ivec2 size{540, 1200};  // a tall phone, 9:20
    test::OwnWindow own = test::OpenOwnWindow(size);
    if (!own.backend) GTEST_SKIP() << own.error;
    engine::GlBackend* backend = own.backend.get();

    engine::Log::SetConsoleEnabled(false);
    test::TempFolder data("homestagewindow");
    engine::Engine engine(test::BuiltGameConfig(data.path()));
    auto input = std::make_shared<engine::ScriptedInput>();
    input->SetScreenSize(size.x, size.y);
    engine.SetInputSource(input);
    engine::Renderer renderer(engine, *backend);
    scenes::RegisterLoadingScene(engine);
    scenes::HomeStage stage;
    engine.scenes().Register("HomeStageOnly", [&] { stage = scenes::BuildHomeStage(); });
    ASSERT_TRUE(scenes::RunLoadingScene(engine, 6000, false).completed);
    engine.scenes().LoadScene("HomeStageOnly");
    for (int frame = 0; frame < 4 * 60; ++frame) engine.RunFrame();
    engine::Log::SetConsoleEnabled(true);

    engine::FramePixels pixels;
    ASSERT_TRUE(backend->ReadPixels(pixels));
    if (const char* path = std::getenv("RR_HOME_STAGE_PNG")) {
        EXPECT_EQ(engine::WritePng(path, pixels), "");
    }

    // Where the character's head and feet land on the screen (from the top, 0 to 1).
    engine::GameObject* model = stage.character->currentCharacterModel();
    ASSERT_NE(model, nullptr);
    const glm::vec3 feet = stage.camera->WorldToScreenPoint(model->transform().position());
    const glm::vec3 head = stage.camera->WorldToScreenPoint(model->transform().position() + glm::vec3(0, 2, 0));
    const float height = static_cast<float>(pixels.height);
    const float feetFromTop = 1.0f - feet.y / height;
    const float headFromTop = 1.0f - head.y / height;
    // Below a header of about an eighth of the screen, above a list from about the middle down.
    EXPECT_GT(headFromTop, 0.15f);
    EXPECT_LT(feetFromTop, 0.5f);
    EXPECT_GT(feetFromTop - headFromTop, 0.12f);  // big enough to see it dance
    EXPECT_NEAR(feet.x / static_cast<float>(pixels.width), 0.5f, 0.02f);

    // The character is drawn where the camera says: its chest stands out from the ground beside it.
    const auto at = [&](const glm::vec3& screen) {
        const int x = static_cast<int>(screen.x);
        const int y = static_cast<int>(height - screen.y);
        const std::size_t i = (static_cast<std::size_t>(y) * pixels.width + x) * 4;
        return glm::vec3(pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]) / 255.0f;
    };
    const glm::vec3 chest = stage.camera->WorldToScreenPoint(model->transform().position() + glm::vec3(0, 1.3f, 0));
    const glm::vec3 beside = stage.camera->WorldToScreenPoint(model->transform().position() + glm::vec3(1.5f, 1.3f, 0));
    EXPECT_GT(glm::length(at(chest) - at(beside)), 0.1f);
}

}  // namespace
}  // namespace rr

// A camera pass marked to draw over the user interface shows in front of an opaque panel that
// hides the ordinary passes (the gem burst over the gem counter).

#include "engine/render/PngFile.h"
#include "engine/render/PrimitiveMeshes.h"
#include "tests/window/GlTestWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using rr::test::Near;
using rr::test::Rgb;
using rr::test::ToRgb;

class OverlayPassTest : public rr::test::GlTest {};

glm::mat4 Placed(glm::vec3 position, float scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
}

TEST_F(OverlayPassTest, TheOverlayPassDrawsOverThePanelAndTheWorldPassDoesNot) {
    engine::RenderFrame frame = Frame();
    const glm::vec4 red{0.9f, 0.1f, 0.1f, 1.0f};
    const glm::vec4 blue{0.1f, 0.2f, 0.9f, 1.0f};
    const glm::vec4 panel{0.2f, 0.8f, 0.3f, 1.0f};
    const engine::Mesh* box = engine::PrimitiveMesh(engine::PrimitiveType::Box);

    // The world: a blue box on the left, under the panel.
    frame.passes.push_back(Pass());
    frame.passes.back().meshes.push_back({box, Placed({-1.2f, 0, 6}, 1.5f), blue, 1.0f});
    // The overlay: a red box on the right, over the panel.
    frame.passes.push_back(Pass());
    frame.passes.back().overUi = true;
    frame.passes.back().meshes.push_back({box, Placed({1.2f, 0, 6}, 1.5f), red, 1.0f});
    // An opaque panel across the whole canvas.
    engine::UiQuad quad;
    quad.corners[0] = {0, 0};
    quad.corners[1] = {1080, 0};
    quad.corners[2] = {1080, 1920};
    quad.corners[3] = {0, 1920};
    quad.color = panel;
    frame.ui.push_back(quad);
    frame.uiScale = 0.5f;

    const engine::FramePixels& pixels = Draw(frame);
    if (const char* out = std::getenv("RR_OVERLAY_PNG")) engine::WritePng(out, pixels);
    const int y = kHeight / 2;
    const Rgb left = At(kWidth / 2 - 130, y);
    const Rgb right = At(kWidth / 2 + 130, y);
    EXPECT_TRUE(Near(left, ToRgb(panel), 6)) << "the world pass is under the panel";
    EXPECT_GT(right.r, 150) << right;
    EXPECT_LT(right.g, 80) << right;
    EXPECT_TRUE(Near(At(10, 10), ToRgb(panel), 6));
}

}  // namespace

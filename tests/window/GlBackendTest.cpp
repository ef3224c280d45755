// The OpenGL backend drawing frames into a real window (under Xvfb: Mesa's llvmpipe), checked on
// the pixels read back: the sky, lit and fogged meshes, culling, UI quads and their radial fill,
// billboards and sprites against depth, draw calls of instanced meshes, mesh re-uploads.

#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"
#include "tests/window/GlTestWindow.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

using engine::MeshDraw;
using engine::PrimitiveMesh;
using engine::PrimitiveType;
using rr::test::Near;
using rr::test::Rgb;
using rr::test::ToRgb;

class GlBackendTest : public rr::test::GlTest {};

glm::mat4 Placed(glm::vec3 position, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
}

bool Reddish(const Rgb& c) {
    return c.r > 60 && c.r > 2 * c.g && c.r > 2 * c.b;
}

TEST_F(GlBackendTest, TheWindowHasTheContextAskedFor) {
    EXPECT_EQ(window_->drawableSize(), glm::ivec2(kWidth, kHeight));
    EXPECT_EQ(window_->windowSize(), glm::ivec2(kWidth, kHeight));
    EXPECT_FALSE(window_->vsync());
    EXPECT_TRUE(window_->multisamples() == 0 || window_->multisamples() >= 4) << window_->multisamples();
    EXPECT_FALSE(window_->glDescription().empty());
    std::cout << "window: " << window_->glDescription() << ", " << window_->multisamples() << " samples\n";
    EXPECT_EQ(backend_->name(), "OpenGL");
    EXPECT_TRUE(backend_->drawsFrames());
}

TEST_F(GlBackendTest, ABoxInFrontOfTheSkyGradient) {
    engine::RenderFrame frame = Frame();
    frame.skyTop = {0.1f, 0.2f, 0.8f, 1.0f};
    frame.skyBottom = {0.9f, 0.9f, 0.6f, 1.0f};
    frame.passes.push_back(Pass());
    const glm::vec4 red{0.8f, 0.1f, 0.1f, 1.0f};
    frame.passes[0].meshes.push_back({PrimitiveMesh(PrimitiveType::Box), Placed({0, 0, 5}, 2.0f), red, 0.0f});
    Draw(frame);
    EXPECT_PRED1(Reddish, Centre());
    EXPECT_TRUE(Near(At(0, 0), ToRgb(frame.skyTop)));
    EXPECT_TRUE(Near(At(kWidth - 1, 0), ToRgb(frame.skyTop)));
    EXPECT_TRUE(Near(At(0, kHeight - 1), ToRgb(frame.skyBottom)));
    EXPECT_TRUE(Near(At(kWidth - 1, kHeight - 1), ToRgb(frame.skyBottom)));
    const Rgb lit = Centre();

    // Emission takes the face to its flat colour, whatever the light.
    frame.passes[0].meshes[0].emission = 1.0f;
    Draw(frame);
    EXPECT_TRUE(Near(Centre(), ToRgb(red), 2));

    // A mirrored box shows its outside, lit as the plain one.
    frame.passes[0].meshes[0].emission = 0.0f;
    frame.passes[0].meshes[0].model = glm::scale(Placed({0, 0, 5}, 2.0f), glm::vec3(-1, 1, 1));
    Draw(frame);
    EXPECT_TRUE(Near(Centre(), lit, 2));

    // Seen from below, the underside keeps its colour.
    engine::RenderFrame below = Frame();
    below.passes.push_back(Pass({0, 0, 0}, glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0))));
    below.passes[0].meshes.push_back({PrimitiveMesh(PrimitiveType::Box), Placed({0, 5, 0}, 2.0f), red, 0.0f});
    Draw(below);
    EXPECT_PRED1(Reddish, Centre());

    // Without the sky the screen is skyBottom.
    frame.sky = false;
    frame.passes.clear();
    Draw(frame);
    EXPECT_TRUE(Near(At(0, 0), ToRgb(frame.skyBottom)));
    EXPECT_TRUE(Near(Centre(), ToRgb(frame.skyBottom)));
}

// A quad faces -z: a camera looking along +z sees its front; turned round, it is culled.
TEST_F(GlBackendTest, OnlyFrontFacesShow) {
    engine::RenderFrame frame = Frame(false);
    frame.passes.push_back(Pass());
    const glm::vec4 green{0.1f, 0.9f, 0.1f, 1.0f};
    frame.passes[0].meshes.push_back({PrimitiveMesh(PrimitiveType::Quad), Placed({0, 0, 5}, 3.0f), green, 1.0f});
    Draw(frame);
    EXPECT_TRUE(Near(Centre(), ToRgb(green), 2));
    frame.passes[0].meshes[0].model =
        Placed({0, 0, 5}, 3.0f) * glm::mat4_cast(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Draw(frame);
    EXPECT_TRUE(Near(Centre(), {0, 0, 0}));
}

TEST_F(GlBackendTest, FogTurnsFarMeshesToTheFogColour) {
    const glm::vec4 red{0.8f, 0.1f, 0.1f, 1.0f};
    const auto frameWith = [&](bool fog, glm::mat4 model) {
        engine::RenderFrame frame = Frame();
        frame.passes.push_back(Pass());
        engine::CameraPass& pass = frame.passes[0];
        pass.fog = fog;
        pass.fogColor = {0.2f, 0.7f, 0.3f, 1.0f};
        pass.fogStart = 10.0f;
        pass.fogEnd = 50.0f;
        pass.meshes.push_back({PrimitiveMesh(PrimitiveType::Box), model, red, 0.0f});
        return frame;
    };
    const glm::mat4 near = Placed({0, 0, 6}, 2.0f);   // front face 5 units away, before the fog starts
    const glm::mat4 far = Placed({0, 0, 70}, 20.0f);  // front face 60 units away, past its end
    const glm::mat4 halfway = Placed({0, 0, 31}, 2.0f);
    Draw(frameWith(false, near));
    const Rgb clear = Centre();
    Draw(frameWith(true, near));
    EXPECT_TRUE(Near(Centre(), clear, 1));
    Draw(frameWith(false, far));
    EXPECT_PRED1(Reddish, Centre());
    Draw(frameWith(true, far));
    EXPECT_TRUE(Near(Centre(), ToRgb({0.2f, 0.7f, 0.3f, 1.0f}), 2));
    Draw(frameWith(true, halfway));
    const Rgb mixed = Centre();
    EXPECT_GT(mixed.g, clear.g + 40) << mixed;
    EXPECT_LT(mixed.r, clear.r) << mixed;
}

// A 2 x 2 picture: red, green on the top row; blue, white below.
std::shared_ptr<const engine::Sprite> Checker() {
    return std::make_shared<const engine::Sprite>(
        "checker", 2, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

engine::UiQuad Rect(glm::vec2 lo, glm::vec2 hi) {
    engine::UiQuad q;
    q.corners[0] = lo;
    q.corners[1] = {hi.x, lo.y};
    q.corners[2] = hi;
    q.corners[3] = {lo.x, hi.y};
    return q;
}

TEST_F(GlBackendTest, UiQuadsLandWhereTheirCornersSay) {
    const auto picture = Checker();
    engine::RenderFrame frame = Frame(false);
    frame.uiScale = 0.5f;
    frame.uiOffset = {20.0f, 10.0f};
    engine::UiQuad q = Rect({200, 400}, {600, 1000});  // drawable x 120 to 320, y 210 to 510 from the bottom
    q.texture = picture.get();
    frame.ui.push_back(q);
    Draw(frame);
    const auto fromBottom = [&](int x, int y) { return At(x, kHeight - 1 - y); };
    EXPECT_TRUE(Near(fromBottom(125, 215), {0, 0, 255}));
    EXPECT_TRUE(Near(fromBottom(315, 215), {255, 255, 255}));
    EXPECT_TRUE(Near(fromBottom(125, 505), {255, 0, 0}));
    EXPECT_TRUE(Near(fromBottom(315, 505), {0, 255, 0}));
    for (const glm::ivec2 outside :
         {glm::ivec2(115, 300), glm::ivec2(325, 300), glm::ivec2(200, 205), glm::ivec2(200, 515)})
        EXPECT_TRUE(Near(fromBottom(outside.x, outside.y), {0, 0, 0})) << outside.x << ", " << outside.y;

    // Tinted and half transparent over what is below: straight colour, blended once.
    frame.ui[0].color = {1.0f, 0.0f, 1.0f, 0.5f};
    frame.ui.insert(frame.ui.begin(), Rect({0, 0}, {1080, 1920}));
    frame.ui[0].color = {0.0f, 1.0f, 0.0f, 1.0f};
    Draw(frame);
    EXPECT_TRUE(Near(fromBottom(315, 215), {128, 128, 128}, 4));  // white tinted magenta at half over green
    EXPECT_TRUE(Near(fromBottom(125, 505), {128, 128, 0}, 4));
}

TEST_F(GlBackendTest, AClippedUiQuadShowsOnlyInsideItsClipAndLaterQuadsAreNotCut) {
    engine::RenderFrame frame = Frame(false);
    frame.uiScale = 0.5f;
    frame.uiOffset = {0.0f, 0.0f};
    engine::UiQuad whole = Rect({0, 0}, {1080, 1920});  // the whole screen, white
    whole.clip = {true, {200, 400}, {600, 1000}};       // drawable x 100 to 300, y 200 to 500 from the bottom
    frame.ui.push_back(whole);
    engine::UiQuad free = Rect({0, 0}, {100, 100});  // unclipped after a clipped one
    free.color = {1.0f, 0.0f, 0.0f, 1.0f};
    frame.ui.push_back(free);
    Draw(frame);
    const auto fromBottom = [&](int x, int y) { return At(x, kHeight - 1 - y); };
    EXPECT_TRUE(Near(fromBottom(105, 205), {255, 255, 255}));
    EXPECT_TRUE(Near(fromBottom(295, 495), {255, 255, 255}));
    for (const glm::ivec2 outside :
         {glm::ivec2(95, 300), glm::ivec2(305, 300), glm::ivec2(200, 195), glm::ivec2(200, 505)})
        EXPECT_TRUE(Near(fromBottom(outside.x, outside.y), {0, 0, 0})) << outside.x << ", " << outside.y;
    EXPECT_TRUE(Near(fromBottom(25, 25), {255, 0, 0}));
    EXPECT_EQ(backend_->lastStats().drawCalls, 2);  // the clip splits the run of plain quads

    // The next frame draws unclipped again, far from the old clip.
    frame.ui.clear();
    frame.ui.push_back(Rect({0, 0}, {1080, 1920}));
    Draw(frame);
    EXPECT_TRUE(Near(fromBottom(20, kHeight - 20), {255, 255, 255}));
}

TEST_F(GlBackendTest, RadialFillSweepsClockwiseFromTheTop) {
    struct Case {
        float amount;
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    const std::vector<Case> cases{
        {0.0f, false, false, false, false}, {0.25f, true, false, false, false}, {0.5f, true, true, false, false},
        {0.75f, true, true, true, false},   {1.0f, true, true, true, true},
    };
    for (const Case& c : cases) {
        engine::RenderFrame frame = Frame(false);
        engine::UiQuad q = Rect({0, 0}, {1080, 1920});  // the whole screen
        q.fill = engine::UiFill::Radial360;
        q.fillAmount = c.amount;
        frame.ui.push_back(q);
        Draw(frame);
        SCOPED_TRACE("fill " + std::to_string(c.amount));
        const auto shows = [&](int x, int y) { return At(x, y) == Rgb{255, 255, 255}; };
        EXPECT_EQ(shows(405, 240), c.topRight);
        EXPECT_EQ(shows(405, 720), c.bottomRight);
        EXPECT_EQ(shows(135, 720), c.bottomLeft);
        EXPECT_EQ(shows(135, 240), c.topLeft);
    }
}

TEST_F(GlBackendTest, BillboardsAreRoundSpotsAndSpritesHideBehindMeshes) {
    engine::RenderFrame frame = Frame(false);
    frame.passes.push_back(Pass());
    engine::CameraPass& pass = frame.passes[0];
    // Additive white spot, diameter 2 at 5 units: its radius is about 166 pixels.
    pass.billboards.push_back({{0, 0, 5}, 2.0f, {1, 1, 1, 1}, engine::BlendMode::Additive});
    Draw(frame);
    EXPECT_TRUE(Near(Centre(), {255, 255, 255}));
    const Rgb halfway = At(270 + 83, 480);
    EXPECT_GT(halfway.r, 60);
    EXPECT_LT(halfway.r, 200);
    EXPECT_TRUE(Near(At(270 + 150, 480 - 150), {0, 0, 0}));  // the quad's corner, outside the circle
    EXPECT_EQ(backend_->lastStats().billboards, 1);

    // A plain sprite behind a box is hidden where the box is; beside it, it shows.
    pass.billboards.clear();
    engine::SpriteDraw sprite;
    sprite.model = Placed({0, 0, 8}, 4.0f);
    sprite.color = {0, 0, 1, 1};
    pass.sprites.push_back(sprite);
    pass.meshes.push_back({PrimitiveMesh(PrimitiveType::Box), Placed({0, 0, 5}, 1.0f), {1, 0, 0, 1}, 1.0f});
    Draw(frame);
    EXPECT_TRUE(Near(Centre(), {255, 0, 0}));
    EXPECT_TRUE(Near(At(270 + 100, 480), {0, 0, 255}));
}

TEST_F(GlBackendTest, EachMeshIsOneInstancedDrawCall) {
    const auto boxes = [](int count, PrimitiveType type) {
        std::vector<MeshDraw> draws;
        for (int i = 0; i < count; ++i)
            draws.push_back({PrimitiveMesh(type),
                             Placed({float(i % 20) - 10.0f, float(i / 20) - 5.0f, 30.0f}, 0.5f),
                             {0.5f, 0.5f, 0.9f, 1.0f},
                             0.0f});
        return draws;
    };
    engine::RenderFrame frame = Frame();
    frame.passes.push_back(Pass());
    frame.passes[0].meshes = boxes(1, PrimitiveType::Box);
    Draw(frame);
    const int oneBox = backend_->lastStats().drawCalls;

    frame.passes[0].meshes = boxes(200, PrimitiveType::Box);
    Draw(frame);
    engine::RenderStats stats = backend_->lastStats();
    EXPECT_EQ(stats.drawCalls, oneBox);
    EXPECT_EQ(stats.meshesDrawn, 200);
    EXPECT_EQ(stats.triangles, 200 * 12);

    const std::vector<MeshDraw> spheres = boxes(100, PrimitiveType::Sphere);
    frame.passes[0].meshes.insert(frame.passes[0].meshes.begin() + 50, spheres.begin(), spheres.end());
    frame.passes[0].meshes[10].color.w = 0.5f;  // a blended one is drawn apart
    for (int i = 0; i < 30; ++i) frame.ui.push_back(Rect({0, 0}, {10, 10}));
    Draw(frame);
    stats = backend_->lastStats();
    EXPECT_EQ(stats.drawCalls, oneBox + 3);  // spheres, the blended box, the UI
    EXPECT_EQ(stats.meshesDrawn, 300);
    EXPECT_EQ(stats.uiQuads, 30);
}

TEST_F(GlBackendTest, AChangedMeshIsUploadedAgainAndUnusedOnesAreDropped) {
    // A flat panel from the quad primitive, moved within the mesh to the left or the right half.
    engine::Mesh panel = *PrimitiveMesh(PrimitiveType::Quad);
    const std::vector<glm::vec3> unit = panel.vertices;
    const auto place = [&](float centreX) {
        for (std::size_t i = 0; i < unit.size(); ++i)
            panel.vertices[i] = {unit[i].x * 1.4f + centreX, unit[i].y * 6.0f, 0.0f};
        panel.RecalculateBounds();
    };
    place(-0.8f);
    engine::RenderFrame frame = Frame(false);
    frame.passes.push_back(Pass());
    frame.passes[0].meshes.push_back({&panel, Placed({0, 0, 5}), {1, 1, 0, 1}, 1.0f});
    const std::uint64_t before = backend_->meshUploads();
    Draw(frame);
    EXPECT_TRUE(Near(At(100, 480), {255, 255, 0}));
    EXPECT_TRUE(Near(At(440, 480), {0, 0, 0}));
    Draw(frame);
    EXPECT_EQ(backend_->meshUploads(), before + 1);

    place(0.8f);
    Draw(frame);
    EXPECT_EQ(backend_->meshUploads(), before + 2);
    EXPECT_TRUE(Near(At(100, 480), {0, 0, 0}));
    EXPECT_TRUE(Near(At(440, 480), {255, 255, 0}));

    // Not drawn for a few seconds of frames, it is let go.
    EXPECT_GE(backend_->meshesHeld(), 1u);
    frame.passes[0].meshes.clear();
    for (int i = 0; i < 400; ++i) backend_->Render(frame);
    EXPECT_EQ(backend_->meshesHeld(), 0u);
}

TEST_F(GlBackendTest, AnInvalidMeshIsLoggedOnceAndSkipped) {
    engine::Mesh broken = *PrimitiveMesh(PrimitiveType::Box);
    broken.indices.push_back(999);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    broken.MarkChanged();
    engine::RenderFrame frame = Frame();
    frame.passes.push_back(Pass());
    frame.passes[0].meshes.push_back({&broken, Placed({0, 0, 5}, 2.0f), {1, 0, 0, 1}, 0.0f});
    engine::LogCapture log;
    Draw(frame);
    Draw(frame);
    EXPECT_EQ(log.count("is not drawn: index 999 past the last"), 1);
    EXPECT_EQ(backend_->lastStats().meshesDrawn, 0);
    EXPECT_TRUE(Near(Centre(), ToRgb(glm::mix(frame.skyBottom, frame.skyTop, 0.5f)), 3));
}

}  // namespace

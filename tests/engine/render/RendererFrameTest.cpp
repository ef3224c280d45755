// The renderer's frame: cameras in order with their own settings, what a pass gathers from the
// scene (culled, skipping what is off), particles and glows as billboards, sprites by name, and the
// headless backend that gathers nothing.

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using engine::BlendMode;
using engine::Camera;
using engine::GameObject;
using engine::MeshRenderer;
using engine::NullBackend;
using engine::PrimitiveType;
using engine::RenderSettings;

class RendererFrameTest : public rr::test::EngineTest {
protected:
    // The settings are shared by the whole process, so they are reset on both sides: a look left
    // by another suite cannot reach these tests, nor theirs the next suite.
    RendererFrameTest() { RenderSettings::current() = RenderSettings{}; }
    ~RendererFrameTest() override { RenderSettings::current() = RenderSettings{}; }

    // A camera at `position` looking along +z.
    Camera& MakeCamera(const std::string& name, glm::vec3 position, int depth = 0) {
        GameObject& object = GameObject::Create(name);
        object.transform().setPosition(position);
        Camera& camera = object.AddComponent<Camera>();
        camera.depth = depth;
        // The culling test depends on this distance: its box at z = 150 must lie beyond it.
        camera.farClipPlane = 100.0f;
        return camera;
    }

    // Returns the component, through which a test can switch off either the renderer or its whole
    // object.
    MeshRenderer& MakeBox(const std::string& name, glm::vec3 position, engine::Transform* parent = nullptr) {
        GameObject& object = GameObject::Create(name, parent);
        object.transform().setPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.setPrimitive(PrimitiveType::Box);
        return renderer;
    }

    // Draws one frame and returns it as the backend saw it.
    const engine::RenderFrame& Draw() {
        // The reference is to the backend's own last frame, which the next frame replaces. A test
        // that needs the older values later must copy them.
        Frames(1);
        return backend_.lastFrame();
    }

    // Declared before the renderer, so that it outlives it.
    NullBackend backend_{NullBackend::Mode::Count};
    engine::Renderer renderer_{engine_, backend_};
};

// The camera names do not give the order: Front has depth -1, then Late and First share depth 2
// and follow their creation, so First draws last.
TEST_F(RendererFrameTest, CamerasDrawByDepthThenCreationAndAListenerSwitchesFogForItsOwnPassOnly) {
    RenderSettings::current().fog = true;
    RenderSettings::current().fogColor = {0.1f, 0.2f, 0.3f, 1.0f};
    std::vector<std::string> events;
    Camera& late = MakeCamera("Late", {0, 0, 1}, 2);
    Camera& first = MakeCamera("First", {0, 0, 2}, 2);  // same depth as Late, made after it
    Camera& front = MakeCamera("Front", {0, 0, 3}, -1);
    Camera& off = MakeCamera("Off", {0, 0, 4}, 0);
    off.setEnabled(false);
    GameObject& hidden = GameObject::Create("Hidden");
    hidden.AddComponent<Camera>();
    hidden.SetActive(false);
    // The disabled camera gets listeners too, so the event list proves that it raises nothing.
    // Hidden has none; its absence shows in the number of passes.
    for (Camera* camera : {&late, &first, &front, &off}) {
        camera->onPreRender.AddListener([&events, camera] { events.push_back(camera->gameObject().name() + " pre"); });
        camera->onPostRender.AddListener([&events, camera] { events.push_back(camera->gameObject().name() + " post"); });
    }
    // As the fog-free camera does: off just before its own drawing, back just after.
    bool saved = false;
    // This works only if the renderer reads the fog setting after a camera's pre-render event and
    // separately for each pass. Settings read once at the start of the frame would leave fog on in
    // the last pass.
    first.onPreRender.AddListener([&] {
        saved = RenderSettings::current().fog;
        RenderSettings::current().fog = false;
    });
    first.onPostRender.AddListener([&] { RenderSettings::current().fog = saved; });

    const engine::RenderFrame& frame = Draw();

    EXPECT_THAT(events, ::testing::ElementsAre("Front pre", "Front post", "Late pre", "Late post", "First pre", "First post"));
    ASSERT_EQ(frame.passes.size(), 3u);
    // Each camera stands at its own z, which identifies its pass: 3 is Front, 1 is Late and 2 is
    // First.
    EXPECT_FLOAT_EQ(frame.passes[0].position.z, 3.0f);
    EXPECT_FLOAT_EQ(frame.passes[1].position.z, 1.0f);
    EXPECT_FLOAT_EQ(frame.passes[2].position.z, 2.0f);
    EXPECT_TRUE(frame.passes[0].fog);
    EXPECT_TRUE(frame.passes[1].fog);
    EXPECT_FALSE(frame.passes[2].fog);
    EXPECT_EQ(frame.passes[1].fogColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
    // First draws last, so no later pass could show that its listener put the fog back; the
    // setting itself has to be checked.
    EXPECT_TRUE(RenderSettings::current().fog);
    // Three passes still make one frame, rendered and presented once.
    EXPECT_EQ(backend_.framesRendered(), 1u);
    EXPECT_EQ(backend_.framesPresented(), 1u);

    // A copy keeps the depth and, made last, draws last among its equals; a disabled camera is
    // left out from the frame it is disabled in.
    Camera& copy = engine::Instantiate(late);
    // Moved to a z of its own, since a copy left at Late's place could not be told from it in the
    // passes.
    copy.transform().setPosition({0, 0, 5});
    front.setEnabled(false);
    const engine::RenderFrame& again = Draw();
    EXPECT_EQ(copy.depth, 2);
    ASSERT_EQ(again.passes.size(), 3u);
    EXPECT_FLOAT_EQ(again.passes[0].position.z, 1.0f);
    EXPECT_FLOAT_EQ(again.passes[1].position.z, 2.0f);
    EXPECT_FLOAT_EQ(again.passes[2].position.z, 5.0f);
}

TEST_F(RendererFrameTest, APassHoldsWhatTheCameraSeesAndSkipsWhatIsOff) {
    MakeCamera("Camera", {0, 0, 0});
    const MeshRenderer& seen = MakeBox("Seen", {1, 2, 10});
    // The camera stands at the origin, looks along +z and sees 100 units far. This box and the
    // next two fail on one side each: behind it, past the far plane, and 200 units to the left at
    // a depth of 10.
    MakeBox("Behind", {0, 0, -5});
    MakeBox("BeyondFar", {0, 0, 150});
    MakeBox("FarLeft", {-200, 0, 10});
    MakeBox("Disabled", {0, 0, 10}).setEnabled(false);
    MakeBox("Inactive", {0, 0, 10}).gameObject().SetActive(false);
    GameObject& parent = GameObject::Create("InactiveParent");
    // The box itself stays active; its parent being off is enough to hide it.
    MakeBox("UnderInactive", {0, 0, 10}, &parent.transform());
    parent.SetActive(false);
    // A template is a pattern for copies and is not drawn, although it carries a complete renderer
    // in its default place.
    GameObject& pattern = GameObject::CreateTemplate("Template");
    pattern.AddComponent<MeshRenderer>().setPrimitive(PrimitiveType::Box);
    // A renderer that was given no primitive has nothing to draw and must be skipped, not passed
    // on with a null mesh.
    GameObject::Create("NoMesh").AddComponent<MeshRenderer>();
    // A box mostly out of view but with a corner inside still counts.
    const MeshRenderer& edge = MakeBox("Edge", {0, 0, 0.1f});

    // The cast is legal because the object was not created const; just the reference to it is.
    MeshRenderer& tinted = const_cast<MeshRenderer&>(seen);
    tinted.color = {0.2f, 0.4f, 0.6f, 0.5f};
    tinted.emission = 0.25f;

    const engine::RenderFrame& frame = Draw();
    ASSERT_EQ(frame.passes.size(), 1u);
    const auto& meshes = frame.passes[0].meshes;
    // Seen and Edge are left, in the order they were created, which the indices below rely on.
    ASSERT_EQ(meshes.size(), 2u);
    // The pointers are compared, not the shapes: boxes share one mesh, and drawing them together
    // depends on that.
    EXPECT_EQ(meshes[0].mesh, engine::PrimitiveMesh(PrimitiveType::Box));
    EXPECT_EQ(meshes[0].model, seen.transform().localToWorldMatrix());
    EXPECT_EQ(meshes[0].color, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_FLOAT_EQ(meshes[0].emission, 0.25f);
    EXPECT_EQ(meshes[1].model, edge.transform().localToWorldMatrix());
}

TEST_F(RendererFrameTest, PassesCarryTheCameraAndTheSceneLook) {
    RenderSettings& look = RenderSettings::current();
    // Each setting gets a value different from its neighbours', so two fields copied crosswise
    // would show.
    look.lightDirection = {0, -1, 0};
    look.lightColor = {0.9f, 0.8f, 0.7f, 1.0f};
    look.ambientLight = {0.1f, 0.2f, 0.3f, 1.0f};
    look.fogStartDistance = 30.0f;
    look.fogEndDistance = 90.0f;
    look.skyTopColor = {0, 0, 1, 1};
    look.skyBottomColor = {1, 1, 1, 1};
    input_->SetScreenSize(600, 800);
    Camera& camera = MakeCamera("Camera", {0, 4, -7});
    camera.transform().setEulerAngles({15, 0, 0});

    const engine::RenderFrame& frame = Draw();
    EXPECT_EQ(frame.size, glm::ivec2(600, 800));
    // The height sets the scale (800 / 1920); the canvas widens to the whole window from its corner.
    EXPECT_FLOAT_EQ(frame.uiScale, 800.0f / 1920.0f);
    // At this scale the 600 pixels of width hold 600 x 1920 / 800 = 1440 canvas units, and no bar
    // is left at the side.
    EXPECT_FLOAT_EQ(frame.uiOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(frame.uiOffset.y, 0.0f);
    EXPECT_TRUE(frame.sky);
    EXPECT_EQ(frame.skyTop, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(frame.skyBottom, glm::vec4(1, 1, 1, 1));
    ASSERT_EQ(frame.passes.size(), 1u);
    const engine::CameraPass& pass = frame.passes[0];
    // Exact equality is right here, because the pass must hold the camera's own matrices and not
    // values worked out a second way.
    EXPECT_EQ(pass.view, camera.viewMatrix());
    EXPECT_EQ(pass.projection, camera.projectionMatrix());
    EXPECT_EQ(pass.position, glm::vec3(0, 4, -7));
    EXPECT_EQ(pass.lightDirection, glm::vec3(0, -1, 0));
    // The pass keeps three components; the alpha of the light and ambient colours is dropped.
    EXPECT_EQ(pass.lightColor, glm::vec3(0.9f, 0.8f, 0.7f));
    EXPECT_EQ(pass.ambient, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(pass.fogStart, 30.0f);
    EXPECT_FLOAT_EQ(pass.fogEnd, 90.0f);
}

TEST_F(RendererFrameTest, ParticlesFadeAndShrinkWithAgeAndGlowsComeAfterThemAdditive) {
    MakeCamera("Camera", {0, 0, 0});
    GameObject& burst = GameObject::Create("Burst");
    burst.transform().setPosition({0, 0, 10});
    auto& particles = burst.AddComponent<engine::ParticleSystem>();
    // The six billboards expected below are these five and one glow, so the quality level must be
    // one that emits the whole burst.
    particles.burstCount = 5;
    particles.gravity = 0.0f;
    particles.startColor = {1.0f, 0.0f, 0.0f, 1.0f};
    particles.endColor = {0.0f, 0.0f, 1.0f, 0.0f};
    particles.Play();
    MeshRenderer& glowing = MakeBox("Glowing", {2, 0, 10});
    glowing.glowSize = 1.5f;
    glowing.glowColor = {1.0f, 1.0f, 0.5f, 0.6f};

    // Just emitted: full size, the start colour.
    engine::RenderFrame frame = Draw();
    ASSERT_EQ(frame.passes.size(), 1u);
    const auto& fresh = frame.passes[0].billboards;
    ASSERT_EQ(fresh.size(), 6u);
    for (std::size_t i = 0; i < particles.particles().size(); ++i) {
        const auto& p = particles.particles()[i];
        // The frame has already moved time on, so the particles need not have age 0. The expected
        // values therefore follow each particle's own share of life: at t = 0.25 the size is 0.75
        // of the start size, red is 0.75 and blue 0.25.
        const float t = p.age / p.lifetime;
        EXPECT_NEAR(fresh[i].size, particles.startSize * (1.0f - t), 1e-5f);
        EXPECT_NEAR(fresh[i].color.x, 1.0f - t, 1e-5f);
        EXPECT_NEAR(fresh[i].color.z, t, 1e-5f);
        EXPECT_EQ(fresh[i].blend, BlendMode::Alpha);
        EXPECT_EQ(fresh[i].position, p.position);
    }
    // The glow comes after the five particles although its object is not a particle system, and it
    // alone is additive.
    EXPECT_EQ(fresh[5].blend, BlendMode::Additive);
    EXPECT_FLOAT_EQ(fresh[5].size, 1.5f);
    EXPECT_EQ(fresh[5].position, glm::vec3(2, 0, 10));
    EXPECT_EQ(fresh[5].color, glm::vec4(1.0f, 1.0f, 0.5f, 0.6f));

    // Later in life each is smaller and nearer the end colour; dead ones are gone.
    Frames(20);
    // This overwrites the copy that the reference to the fresh billboards points into, so that
    // reference must not be used from here on.
    frame = backend_.lastFrame();
    const auto& old = frame.passes[0].billboards;
    // Some particles may have died by now, so the count comes from the living ones, plus the glow.
    ASSERT_EQ(old.size(), particles.particles().size() + 1);
    ASSERT_GE(particles.particles().size(), 1u);
    for (std::size_t i = 0; i < particles.particles().size(); ++i) {
        const auto& p = particles.particles()[i];
        const float t = p.age / p.lifetime;
        // Makes sure the formula is checked well into a life, where a renderer that ignored age
        // would be far off.
        ASSERT_GT(t, 0.4f);
        EXPECT_NEAR(old[i].size, particles.startSize * (1.0f - t), 1e-5f);
        // The alpha runs from 1 at the start colour to 0 at the end colour, hence 1 - t.
        EXPECT_NEAR(old[i].color.w, 1.0f - t, 1e-5f);
    }
    Frames(60);
    // After 81 frames in total the burst is over, and the glow, which has no lifetime, remains.
    EXPECT_EQ(backend_.lastFrame().passes[0].billboards.size(), 1u);
}

TEST_F(RendererFrameTest, SpritesAreFoundByNameOnceAndDrawnAtTheirSize) {
    MakeCamera("Camera", {0, 0, 0});
    std::map<std::string, int> asked;
    const auto picture = std::make_shared<const engine::Sprite>("Star", 1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    // The source counts each request and answers null for an unknown name, so the test can see
    // both how often it is asked and what a miss leads to.
    renderer_.SetSpriteSource([&](const std::string& name) -> std::shared_ptr<const engine::Sprite> {
        ++asked[name];
        return name == "Star" ? picture : nullptr;
    });
    const auto sprite = [&](const std::string& name, const std::string& spriteName) -> engine::SpriteRenderer& {
        GameObject& object = GameObject::Create(name);
        object.transform().setPosition({0, 0, 5});
        auto& s = object.AddComponent<engine::SpriteRenderer>();
        s.sprite = spriteName;
        s.size = {2.0f, 0.5f};
        return s;
    };
    const auto& star = sprite("Star", "Star");
    // A sprite without a name is still drawn, as a plain quad with no picture, and the source is
    // not asked for it. A name that finds nothing is not drawn at all, which leaves two sprites.
    sprite("Plain", "");
    sprite("Missing", "Nowhere");

    engine::LogCapture log;
    // Two frames are needed to show that both the hit and the miss are remembered: each name is
    // asked for once and the warning is logged once.
    Draw();
    const engine::RenderFrame& frame = Draw();
    ASSERT_EQ(frame.passes[0].sprites.size(), 2u);
    const engine::SpriteDraw& drawn = frame.passes[0].sprites[0];
    EXPECT_EQ(drawn.sprite, picture.get());
    EXPECT_EQ(frame.passes[0].sprites[1].sprite, nullptr);
    // The unit quad's corner (0.5, 0.5) lands at half the size from the centre.
    const glm::vec4 corner = drawn.model * glm::vec4(0.5f, 0.5f, 0.0f, 1.0f);
    // The size is 2 x 0.5, so 0.5 x 2 = 1 across and 0.5 x 0.5 = 0.25 up.
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 0.25f, 1e-5f);
    // The fourth column of the matrix is its translation, which is the object's position.
    EXPECT_EQ(star.transform().position(), glm::vec3(drawn.model[3]));
    EXPECT_EQ(asked, (std::map<std::string, int>{{"Nowhere", 1}, {"Star", 1}}));
    EXPECT_EQ(log.count("sprite 'Nowhere' not found"), 1);
}

TEST_F(RendererFrameTest, AHeadlessBackendHearsTheCamerasButGetsNoFrame) {
    // Declared outside the block so that it outlives the renderer built on it.
    NullBackend headless;
    int heard = 0;
    {
        // The fixture's renderer stays; this one stands for the headless game's.
        engine::Renderer quiet(engine_, headless);
        Camera& camera = MakeCamera("Camera", {0, 0, 0});
        // The camera lives on after the block, so the counter its listeners refer to must belong
        // to the whole test.
        camera.onPreRender.AddListener([&] { ++heard; });
        camera.onPostRender.AddListener([&] { ++heard; });
        MakeBox("Box", {0, 0, 10});
        Frames(3);
        EXPECT_FALSE(headless.drawsFrames());
        // The events are raised all the same, because game code hangs on them; just the gathering
        // and the backend's drawing are left out.
        EXPECT_EQ(headless.framesRendered(), 0u);
        EXPECT_TRUE(quiet.frame().passes.empty());
    }
    // Both renderers raised the events: 3 frames x 2 events x 2 renderers.
    EXPECT_EQ(heard, 12);
    // Once destroyed its hook is gone.
    Frames(1);
    // One more frame with the fixture's renderer alone adds 2 to the 12.
    EXPECT_EQ(heard, 14);
}

TEST(NullBackendTest, CountsDrawCallsAsTheGlBackendIssuesThem) {
    const engine::Mesh* box = engine::PrimitiveMesh(PrimitiveType::Box);
    const engine::Mesh* sphere = engine::PrimitiveMesh(PrimitiveType::Sphere);
    const engine::Sprite a("A", 1, 1, std::vector<std::uint8_t>(4, 255));
    const engine::Sprite b("B", 1, 1, std::vector<std::uint8_t>(4, 255));
    engine::RenderFrame frame;
    frame.passes.resize(2);
    // Pass 1: boxes and a sphere (2 calls), sprites A A B (2 runs), both blend modes (2 calls).
    frame.passes[0].meshes = {{box}, {sphere}, {box}, {box}};
    // Sprites join a call only with neighbours of the same picture, since their order matters.
    // Meshes need no such order: the boxes above share one call although a sphere stands between
    // them.
    frame.passes[0].sprites = {{&a}, {&a}, {&b}};
    frame.passes[0].billboards = {{{}, 1, {}, BlendMode::Additive}, {{}, 1, {}, BlendMode::Alpha}, {{}, 1, {}, BlendMode::Alpha}};
    // Pass 2: one box (1 call).
    frame.passes[1].meshes = {{box}};
    // UI: plain, plain, A, A, plain, B: 4 runs.
    for (const engine::Sprite* texture : {static_cast<const engine::Sprite*>(nullptr), static_cast<const engine::Sprite*>(nullptr), &a, &a,
                                          static_cast<const engine::Sprite*>(nullptr), &b}) {
        // A quad without a texture counts as a picture of its own: the plain one after the two As
        // starts a new run and does not rejoin the first.
        engine::UiQuad quad;
        quad.texture = texture;
        frame.ui.push_back(quad);
    }

    NullBackend counting(NullBackend::Mode::Count);
    EXPECT_TRUE(counting.drawsFrames());
    counting.Render(frame);
    const engine::RenderStats stats = counting.lastStats();
    // The terms are the meshes, sprites and blend modes of pass 1, the box of pass 2 and the
    // interface, 11 in total. Calls are not shared between passes, so the second pass's box costs
    // one again.
    EXPECT_EQ(stats.drawCalls, 2 + 2 + 2 + 1 + 4);
    EXPECT_EQ(stats.meshesDrawn, 5);
    // Three boxes in the first pass and one in the second, with a single sphere. Joining meshes
    // into one call does not lower the counts of meshes or triangles.
    EXPECT_EQ(stats.triangles, static_cast<int>(4 * box->triangleCount() + sphere->triangleCount()));
    EXPECT_EQ(stats.billboards, 3);
    EXPECT_EQ(stats.uiQuads, 6);
    EXPECT_EQ(counting.lastFrame().passes.size(), 2u);
    EXPECT_EQ(counting.lastFrame().ui.size(), 6u);
    engine::FramePixels pixels;
    // Counting produces no picture, so there are no pixels to hand out.
    EXPECT_FALSE(counting.ReadPixels(pixels));

    NullBackend discarding;
    // In the default mode even a frame handed over directly leaves neither statistics nor a stored
    // copy.
    discarding.Render(frame);
    EXPECT_EQ(discarding.lastStats().drawCalls, 0);
    EXPECT_TRUE(discarding.lastFrame().passes.empty());
}

}  // namespace

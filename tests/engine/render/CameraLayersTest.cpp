// A camera draws only the layers of its culling mask, and a camera marked to draw over the user
// interface makes a pass the backend draws after the canvas.

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Camera;
using engine::GameObject;

class CameraLayersTest : public rr::test::EngineTest {
protected:
    Camera& MakeCamera(const std::string& name, int depth) {
        GameObject& object = GameObject::Create(name);
        Camera& camera = object.AddComponent<Camera>();
        camera.depth = depth;
        return camera;
    }

    // A box 5 units ahead of the cameras, on `layer`.
    void MakeBox(int layer, float x) {
        GameObject& object = GameObject::Create("Box" + std::to_string(layer));
        object.setLayer(layer);
        object.transform().setPosition({x, 0.0f, 5.0f});
        object.AddComponent<engine::MeshRenderer>().setPrimitive(engine::PrimitiveType::Box);
    }

    // The x of every mesh a pass holds.
    static std::vector<float> MeshXs(const engine::CameraPass& pass) {
        std::vector<float> xs;
        for (const auto& draw : pass.meshes) xs.push_back(draw.model[3].x);
        return xs;
    }

    engine::NullBackend backend_{engine::NullBackend::Mode::Count};
    engine::Renderer renderer_{engine_, backend_};
};

TEST_F(CameraLayersTest, EachPassKeepsToItsMaskAndTheOverlayPassIsMarked) {
    Camera& world = MakeCamera("World", 0);
    world.cullingMask = ~(1u << 5);
    Camera& overlay = MakeCamera("Overlay", 1);
    overlay.cullingMask = 1u << 5;
    overlay.overUserInterface = true;
    MakeBox(0, -1.0f);
    MakeBox(5, 1.0f);
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Image>();

    Frames(1);
    const engine::RenderFrame& frame = backend_.lastFrame();
    ASSERT_EQ(frame.passes.size(), 2u);
    EXPECT_EQ(MeshXs(frame.passes[0]), std::vector<float>{-1.0f});
    EXPECT_FALSE(frame.passes[0].overUi);
    EXPECT_EQ(MeshXs(frame.passes[1]), std::vector<float>{1.0f});
    EXPECT_TRUE(frame.passes[1].overUi);
    EXPECT_EQ(frame.ui.size(), 1u);

    // A copy keeps both settings (a camera made from a template).
    const Camera& copy = *engine::Instantiate(overlay.gameObject()).GetComponent<Camera>();
    EXPECT_EQ(copy.cullingMask, 1u << 5);
    EXPECT_TRUE(copy.overUserInterface);
}

TEST_F(CameraLayersTest, ByDefaultACameraDrawsEveryLayerBeforeTheInterface) {
    MakeCamera("Main", 0);
    for (int layer : {0, 5, 31}) MakeBox(layer, static_cast<float>(layer) * 0.01f);
    Frames(1);
    const engine::RenderFrame& frame = backend_.lastFrame();
    ASSERT_EQ(frame.passes.size(), 1u);
    EXPECT_EQ(frame.passes[0].meshes.size(), 3u);
    EXPECT_FALSE(frame.passes[0].overUi);
}

}  // namespace

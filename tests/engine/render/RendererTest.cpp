// Mesh and sprite renderers: what they show, their world bounds, copies and template fields.

#include "engine/core/AssetError.h"
#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/assets/ObjectTemplateReader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::PrimitiveType;
using engine::SpriteRenderer;
using nlohmann::json;

// Checks renderers along three routes: set up in code and measured in world space, cloned with
// Instantiate, and built from JSON templates through the fixture's registry. The bounds test walks
// one renderer through no mesh, a primitive, an own mesh and another primitive, so its steps
// depend on each other. Rotated and scaled results are compared per component within 1e-4, without
// stopping at a mismatch, while copied and parsed values are mostly compared exactly.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class RendererTest : public rr::test::EngineTest {
protected:
    // Build() hands this registry to the template reader, so the component types must be
    // registered before any test body runs.
    RendererTest() { engine::RegisterEngineComponents(registry_); }

    // Malformed JSON in the text throws from json::parse, which is a different exception from the
    // AssetError that the bad-template loop catches.
    GameObject& Build(const std::string& text) {
        return engine::BuildObjectTemplate(json::parse(text), "Asset", "dir/Asset.prefab.json", registry_);
    }

    engine::ComponentRegistry registry_;
};

TEST_F(RendererTest, WorldBoundsFollowTheWholeTransformChain) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("Child", &parent.transform());
    // The parent's scale applies to this offset: (10, 0, 0) + 2 * (0, 1, 0) puts the child at (10,
    // 2, 0), the centre expected below.
    child.transform().setLocalPosition({0, 1, 0});
    child.transform().setLocalEulerAngles({0, 45, 0});
    child.transform().setLocalScale({1, 3, 1});
    auto& renderer = child.AddComponent<MeshRenderer>();

    // No mesh: a zero box where the object is.
    ExpectVec(renderer.worldBounds().center, {10, 2, 0}, "empty centre");
    ExpectVec(renderer.worldBounds().size(), {0, 0, 0}, "empty size");

    renderer.setPrimitive(PrimitiveType::Box);
    const engine::Bounds box = renderer.worldBounds();
    ExpectVec(box.center, {10, 2, 0}, "box centre");
    // The half size 0.5 becomes 0.5 * 1 * 2 = 1 along local x and z, and 0.5 * 3 * 2 = 3 along y.
    // Turning 45 degrees about y mixes x and z, so both reach cos 45 + sin 45 = 2 * 0.7071.
    ExpectVec(box.extents, {2 * 0.70710678f, 3, 2 * 0.70710678f}, "box extents");

    // An own mesh replaces the primitive, and its own bounds count.
    engine::Mesh& own = renderer.ownMesh();
    EXPECT_EQ(renderer.primitive(), PrimitiveType::None);
    own.vertices = {{0, 0, 0}, {0, 0, 1}};
    own.normals.assign(2, glm::vec3(0, 1, 0));
    own.RecalculateBounds();
    EXPECT_EQ(renderer.mesh(), &own);
    // Two points make the bounds a line from the object's origin to this tip, so the box's maximum
    // is the larger of the two ends on each axis, whichever way the turn carries the tip.
    const glm::vec3 tip = child.transform().TransformPoint({0, 0, 1});
    ExpectVec(renderer.worldBounds().max(), glm::max(tip, glm::vec3(10, 2, 0)), "own mesh max");

    // Choosing a primitive drops the own mesh, so the reference `own` is not used past this point.
    renderer.setPrimitive(PrimitiveType::Sphere);
    EXPECT_FALSE(renderer.hasOwnMesh());
    EXPECT_EQ(renderer.mesh(), engine::PrimitiveMesh(PrimitiveType::Sphere));

    auto& sprite = child.AddComponent<SpriteRenderer>();
    sprite.size = {1, 0.5f};
    // 1 x 0.5 in the turned xy plane, scaled by 2 (parent) and 3 (own y).
    ExpectVec(sprite.worldBounds().extents, {0.70710678f, 1.5f, 0.70710678f}, "sprite extents");
}

TEST_F(RendererTest, CopiesKeepTheLookAndPrimitiveAndGetTheirOwnMesh) {
    GameObject& original = GameObject::Create("Tile");
    auto& shared = original.AddComponent<MeshRenderer>();
    shared.setPrimitive(PrimitiveType::RoundedBox);
    shared.color = {0.1f, 0.2f, 0.3f, 0.4f};
    shared.emission = 0.7f;
    shared.glowSize = 2.5f;
    shared.glowColor = {1.0f, 0.5f, 0.0f, 0.3f};
    GameObject& tubeObject = GameObject::Create("Tube");
    auto& built = tubeObject.AddComponent<MeshRenderer>();
    // Calling ownMesh() is what turns this renderer into one with a mesh of its own, ready to be
    // filled in place.
    built.ownMesh().vertices = {{1, 2, 3}};
    built.ownMesh().normals = {{0, 1, 0}};

    auto& sharedCopy = engine::Instantiate(shared);
    EXPECT_EQ(sharedCopy.primitive(), PrimitiveType::RoundedBox);
    EXPECT_EQ(sharedCopy.mesh(), shared.mesh()) << "primitives are shared";
    EXPECT_EQ(sharedCopy.color, shared.color);
    EXPECT_FLOAT_EQ(sharedCopy.emission, 0.7f);
    EXPECT_FLOAT_EQ(sharedCopy.glowSize, 2.5f);
    EXPECT_EQ(sharedCopy.glowColor, shared.glowColor);

    auto& builtCopy = engine::Instantiate(built);
    // This has to come before ownMesh() is called on the copy, because that call gives a renderer
    // an own mesh and would hide a failed copy.
    ASSERT_TRUE(builtCopy.hasOwnMesh());
    EXPECT_NE(&builtCopy.ownMesh(), &built.ownMesh());
    EXPECT_EQ(builtCopy.ownMesh().vertices, built.ownMesh().vertices);
    // Different addresses do not prove that the data is separate, so the copy is changed and the
    // original is read back.
    builtCopy.ownMesh().vertices[0] = {9, 9, 9};
    EXPECT_EQ(built.ownMesh().vertices[0], glm::vec3(1, 2, 3)) << "editing the copy leaves the original";
}

TEST_F(RendererTest, TemplateFieldsNamePrimitivesAndColours) {
    GameObject& root = Build(R"({"components": [
        {"type": "MeshRenderer", "primitive": "Tube", "color": [1, 0.5, 0]},
        {"type": "SpriteRenderer", "sprite": "Shockwave", "size": [2, 0.5], "color": [1, 1, 1, 0.25]}]})");
    const auto* mesh = root.GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->primitive(), PrimitiveType::Tube);
    EXPECT_EQ(mesh->color, glm::vec4(1, 0.5f, 0, 1)) << "alpha 1 when left out";
    const auto* sprite = root.GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite, "Shockwave");
    EXPECT_EQ(sprite->size, glm::vec2(2, 0.5f));
    EXPECT_EQ(sprite->color, glm::vec4(1, 1, 1, 0.25f));

    struct Bad {
        const char* component;
        const char* why;
    };
    // Each entry breaks one field, and `why` is the part of the message that must explain it. In
    // the colour [1, 2, 0], for instance, the count is fine but 2 lies above 1.
    const Bad bad[] = {
        {R"({"type": "MeshRenderer", "primitive": "Cone"})", "must be one of None (0), Box (1)"},
        {R"({"type": "MeshRenderer", "color": [1, 2, 0]})", "3 or 4 numbers from 0 to 1"},
        {R"({"type": "SpriteRenderer", "size": [1]})", "must be a list of 2 numbers"},
        {R"({"type": "SpriteRenderer", "size": [1, -1]})", "must not be negative"},
        {R"({"type": "SpriteRenderer", "sprite": 3})", "must be a string"},
    };
    for (const Bad& b : bad) {
        try {
            // Wraps the single component in a complete template, so the reader gets as far as the
            // faulty field.
            Build(std::string(R"({"components": [)") + b.component + "]}");
            // Reached when Build() accepts the bad field. ADD_FAILURE records the miss without
            // throwing, so the remaining entries still run.
            ADD_FAILURE() << "no error for " << b.component;
        } catch (const engine::AssetError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(b.why)) << b.component;
        }
    }
}

}  // namespace

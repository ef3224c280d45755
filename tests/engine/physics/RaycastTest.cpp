/*
 * Casts rays into a real physics world and checks which box is reported, where and with what
 * normal. Boxes are placed through a fixture helper, and the world is then queried directly, with
 * no step run in between. The first test goes through a table of rays over one fixed scene; the
 * second changes the boxes between casts, to show that a ray meets their present state and that a
 * tie has a fixed winner.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Layers;

class Raycast : public rr::test::EngineTest {
protected:
    // The layer must be a name that Layers knows, since an unknown one would hand -1 to the
    // object. The box keeps its default size of one unit, so its faces lie 0.5 from its position.
    BoxCollider& Box(const std::string& name, const char* layer, glm::vec3 position, bool isTrigger = false) {
        GameObject& go = GameObject::Create(name);
        go.setLayer(Layers::NameToLayer(layer));
        go.transform().setPosition(position);
        auto& box = go.AddComponent<BoxCollider>();
        box.isTrigger = isTrigger;
        return box;
    }
};

// A row for a miss stops after the empty name; the remaining fields keep their defaults and are
// not compared.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    std::string hit;  // empty: no hit
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

TEST_F(Raycast, FindsTheNearestBoxOnTheMaskedLayers) {
    // Unit boxes on the z axis: a solid one on "Water", a nearer disabled one, and two triggers on "UI".
    Box("near", "Water", {0, 0, 5});
    // Were it still counted, the rays from the origin would stop at 2.0 rather than at the near
    // box's 4.5.
    Box("disabled", "Water", {0, 0, 2.5f}).setEnabled(false);
    Box("far", "UI", {0, 0, 10}, true);
    Box("farther", "UI", {0, 0, 20}, true);
    // A box turned 45 degrees about y and stretched to 2 along its own x.
    BoxCollider& turned = Box("turned", "Default", {30, 0, 10});
    turned.transform().setEulerAngles({0, 45, 0});
    // Half the length along its own x is now 1 and across it still 0.5. A ray along z at x = 30
    // therefore meets the long face 0.5 / 0.7071 = 0.7071 before the centre, and one starting 10
    // away along the stretched axis travels 9.
    turned.transform().setLocalScale({2, 1, 1});
    // A box whose centre sits 2 above its object.
    Box("raised", "Default", {-30, 0, 0}).center = {0, 2, 0};

    const std::uint32_t ui = Layers::GetMask({"UI"});
    const std::uint32_t water = Layers::GetMask({"Water"});
    const std::uint32_t all = ~0u;
    const float inf = std::numeric_limits<float>::infinity();
    const float s = 0.70710678f;
    // Distance is measured in world units, so a direction of length 7 still gives 9.5. A ray that
    // starts inside the near box, at z = 5, passes over it and finds the far face 4.5 further on.
    // The raised box spans y from 1.5 to 2.5, so a ray at y = 0 goes under it.
    const std::vector<RayCase> cases = {
        {"nearer box on another layer is ignored", {0, 0, 0}, {0, 0, 1}, inf, ui, "far", {0, 0, 9.5f}, {0, 0, -1}, 9.5f},
        {"nearest of two layers", {0, 0, 0}, {0, 0, 1}, inf, ui | water, "near", {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
        {"disabled box is not there", {0, 0, 0}, {0, 0, 1}, inf, all, "near", {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
        {"from behind", {0, 0, 30}, {0, 0, -1}, inf, ui, "farther", {0, 0, 20.5f}, {0, 0, 1}, 9.5f},
        {"beyond the longest distance", {0, 0, 0}, {0, 0, 1}, 9.4f, ui, ""},
        {"just within it", {0, 0, 0}, {0, 0, 1}, 9.6f, ui, "far", {0, 0, 9.5f}, {0, 0, -1}, 9.5f},
        {"distance in world units for a long direction", {0, 0, 0}, {0, 0, 7}, inf, ui, "far", {0, 0, 9.5f},
         {0, 0, -1}, 9.5f},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, inf, all, ""},
        {"no layer of the mask on the way", {0, 0, 0}, {0, 0, 1}, inf, Layers::GetMask({"Default"}), ""},
        {"empty mask", {30, 0, 0}, {0, 0, 1}, inf, 0u, ""},
        {"starting inside a box finds the next one", {0, 0, 5}, {0, 0, 1}, inf, ui | water, "far", {0, 0, 9.5f},
         {0, 0, -1}, 4.5f},
        {"turned box, onto its corner face", {30, 0, 0}, {0, 0, 1}, inf, all, "turned", {30, 0, 10 - s},
         {-s, 0, -s}, 10 - s},
        {"turned box, onto its stretched end", {30 + 10 * s, 0, 10 - 10 * s}, {-s, 0, s}, inf, all, "turned",
         {30 + s, 0, 10 - s}, {s, 0, -s}, 9.0f},
        {"raised centre", {-30, 2, -10}, {0, 0, 1}, inf, all, "raised", {-30, 2, -0.5f}, {0, 0, -1}, 9.5f},
        {"under the raised centre", {-30, 0, -10}, {0, 0, 1}, inf, all, ""},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RaycastHit hit;
        const bool found = engine_.physics().Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, !c.hit.empty());
        if (!found) continue;
        // Stops the test before the next line follows a null pointer.
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
        EXPECT_NEAR(glm::length(hit.point - c.point), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    }
}

TEST_F(Raycast, SeesBoxesWhereTheyAreNowAndBreaksTiesByAge) {
    BoxCollider& far = Box("far", "UI", {0, 0, 10}, true);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine_.physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Layers::GetMask({"UI"})));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);

    // Moved and resized after the last look, with no physics step in between.
    far.transform().setPosition({0, 0, 15});
    // The near face is now at 15 - 1.5 = 13.5. A box remembered from the first cast would give
    // 9.5, and one that was only moved 14.5.
    far.size = {1, 1, 3};
    ASSERT_TRUE(engine_.physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, Layers::GetMask({"UI"})));
    EXPECT_NEAR(hit.distance, 13.5f, 1e-4f);

    // Two boxes in the same place: the one made first wins, whatever order they joined the world.
    BoxCollider& older = Box("older", "Water", {0, 10, 5});
    Box("newer", "Water", {0, 10, 5});
    // Off and on again makes the older box join the world after the newer one. Both front faces
    // are 4.5 away, so neither distance nor joining order can explain the older one winning.
    older.setEnabled(false);
    older.setEnabled(true);
    ASSERT_TRUE(engine_.physics().Raycast({0, 10, 0}, {0, 0, 1}, hit, 100.0f, Layers::GetMask({"Water"})));
    EXPECT_EQ(hit.collider, &older);
}

}  // namespace

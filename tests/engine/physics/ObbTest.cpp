#include "engine/core/Transform.h"
#include "engine/physics/Obb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Obb;

Obb Box(glm::vec3 center, glm::vec3 half = glm::vec3(0.5f), glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
    Obb box;
    box.center = center;
    box.halfExtents = half;
    box.axes = glm::mat3_cast(engine::EulerToQuat(eulerDegrees));
    return box;
}

constexpr float kRoot2 = 1.41421356f;

struct OverlapCase {
    std::string name;
    Obb a;
    Obb b;
    bool overlaps;
};

// Unit cubes unless stated. "diamond" is a cube turned 45 degrees about z (about y for "yDiamond"),
// so its vertices stick out sqrt(2)/2 along two world axes.
std::vector<OverlapCase> OverlapCases() {
    const glm::vec3 zTurn(0, 0, 45);
    const glm::vec3 yTurn(0, 45, 0);
    return {
        {"same place", Box({0, 0, 0}), Box({0, 0, 0}), true},
        {"apart along x", Box({0, 0, 0}), Box({1.2f, 0, 0}), false},
        {"faces just touching", Box({0, 0, 0}), Box({1.0f, 0, 0}), true},
        {"thin slab through a cube", Box({0, 0, 0}), Box({0, 0.4f, 0}, {3, 0.01f, 3}), true},
        {"point-sized box inside", Box({0, 0, 0}), Box({0.3f, -0.3f, 0.2f}, glm::vec3(0.0f)), true},
        // Bounding boxes (and bounding spheres) overlap; the diamond's face keeps them apart.
        {"corner gap beside a diamond", Box({0, 0, 0}, glm::vec3(0.5f), zTurn), Box({1.1f, 1.1f, 0}), false},
        {"diamond corner into a face", Box({0, 0, 0}, glm::vec3(0.5f), zTurn), Box({1.15f, 0, 0}), true},
        {"diamond corner short of a face", Box({0, 0, 0}, glm::vec3(0.5f), zTurn), Box({1.25f, 0, 0}), false},
        {"two diamonds face to face", Box({0, 0, 0}, glm::vec3(0.5f), zTurn),
         Box({0.65f, 0.65f, 0}, glm::vec3(0.5f), zTurn), true},
        // A vertical edge of the z-diamond meets a horizontal edge of the y-diamond at right angles:
        // only the cross product of the two edges (world x) can separate them.
        {"crossed edges apart", Box({0, 0, 0}, glm::vec3(0.5f), zTurn),
         Box({kRoot2 + 0.05f, 0, 0}, glm::vec3(0.5f), yTurn), false},
        {"crossed edges interlocked", Box({0, 0, 0}, glm::vec3(0.5f), zTurn),
         Box({kRoot2 - 0.05f, 0, 0}, glm::vec3(0.5f), yTurn), true},
        {"long rotated plank reaching a far box", Box({0, 0, 0}, {5, 0.1f, 0.1f}, {0, 30, 0}),
         Box({4.33f, 0, -2.5f}, glm::vec3(0.2f)), true},
        {"long rotated plank passing beside it", Box({0, 0, 0}, {5, 0.1f, 0.1f}, {0, 30, 0}),
         Box({4.33f, 0, -1.5f}, glm::vec3(0.2f)), false},
    };
}

TEST(Obb, OverlapsOnAllFifteenAxes) {
    for (const OverlapCase& c : OverlapCases()) {
        EXPECT_EQ(engine::Overlaps(c.a, c.b), c.overlaps) << c.name;
        EXPECT_EQ(engine::Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(Obb, AabbEnclosesTheTurnedBox) {
    const Obb box = Box({1, 2, 3}, {1, 0.5f, 0.25f}, {0, 0, 90});
    const glm::vec3 half = box.AabbHalfExtents();
    EXPECT_NEAR(half.x, 0.5f, 1e-5f);
    EXPECT_NEAR(half.y, 1.0f, 1e-5f);
    EXPECT_NEAR(half.z, 0.25f, 1e-5f);
    const Obb diamond = Box({0, 0, 0}, glm::vec3(0.5f), {0, 0, 45});
    EXPECT_NEAR(diamond.AabbHalfExtents().x, kRoot2 / 2.0f, 1e-5f);
}

struct RayCase {
    std::string name;
    glm::vec3 origin;
    glm::vec3 direction;  // unit length
    bool hits;
    float distance;
    glm::vec3 normal;
};

TEST(Obb, RayEntersThroughTheNearFace) {
    // A box 2 x 1 x 1 at (0, 0, 5), turned 90 degrees about y: its long side lies along world z.
    const Obb box = Box({0, 0, 5}, {1, 0.5f, 0.5f}, {0, 90, 0});
    const float s = 1.0f / kRoot2;
    const std::vector<RayCase> cases = {
        {"head on along z", {0, 0, 0}, {0, 0, 1}, true, 4.0f, {0, 0, -1}},
        {"from the far side", {0, 0, 10}, {0, 0, -1}, true, 4.0f, {0, 0, 1}},
        {"from the left", {-3, 0, 5}, {1, 0, 0}, true, 2.5f, {-1, 0, 0}},
        {"from above", {0, 4, 5.9f}, {0, -1, 0}, true, 3.5f, {0, 1, 0}},
        {"diagonal onto the long face", {-2.5f, 0, 3}, {s, 0, s}, true, 2.0f * kRoot2, {-1, 0, 0}},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, false, 0, {}},
        {"parallel beside it", {0.6f, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"passing by a corner", {-1, 0, 2.3f}, {s, 0, s}, false, 0, {}},
        {"starting inside", {0, 0, 5}, {0, 0, 1}, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        engine::RayBoxHit hit;
        ASSERT_EQ(engine::RayEntersBox(c.origin, c.direction, box, hit), c.hits) << c.name;
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f) << c.name;
    }
}

}  // namespace

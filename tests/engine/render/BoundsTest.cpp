// Bounds: the box arithmetic renderers and game code size things with.

#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Bounds;

// Checks the arithmetic of Bounds, a box kept as centre and half-size: building it from corners,
// growing it by points and boxes, testing containment, and carrying it through a matrix. Expected
// values are worked out by hand and compared per axis within 1e-5, with a label that tells which
// step failed. One test does without that tolerance, since containment of the defining corners
// must hold exactly.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

TEST(Bounds, FromMinMaxAndEncapsulateKeepCentreAndExtentsInStep) {
    // On x the corners 2 and -2 give centre 0 and extent 2; on y, 3 and 1 give centre 2 and extent
    // 1. Each axis is sorted by itself.
    Bounds b = Bounds::FromMinMax({2, 3, -1}, {-2, 1, 1});  // corners in any order
    ExpectVec(b.center, {0, 2, 0}, "centre");
    ExpectVec(b.extents, {2, 1, 1}, "extents");
    ExpectVec(b.size(), {4, 2, 2}, "size");

    b.Encapsulate(glm::vec3(0, 2, 0));  // already inside: nothing moves
    ExpectVec(b.min(), {-2, 1, -1}, "min after inner point");
    ExpectVec(b.max(), {2, 3, 1}, "max after inner point");
    // Only the sides the point lies beyond move: x max goes from 2 to 5 and y min from 1 to -1,
    // while z stays.
    b.Encapsulate(glm::vec3(5, -1, 0));
    ExpectVec(b.min(), {-2, -1, -1}, "min");
    ExpectVec(b.max(), {5, 3, 1}, "max");
    // This is a corner of the box: the faces count as inside.
    EXPECT_TRUE(b.Contains({5, -1, 1}));
    EXPECT_FALSE(b.Contains({5.01f, 0, 0}));

    b.Encapsulate(Bounds::FromMinMax({0, 0, 4}, {1, 1, 6}));
    ExpectVec(b.max(), {5, 3, 6}, "max after a box");
}

TEST(Bounds, ABoxFromCornersHoldsBothCornersDespiteRounding) {
    // Centre and extents round; the box must still hold the points it was made from (a mesh's
    // bounds hold every vertex).
    int missed = 0;
    for (int i = 1; i <= 2000; ++i) {
        const glm::vec3 lo(-0.0137f * static_cast<float>(i), 9.75f + 0.001f * static_cast<float>(i),
                           1.0f / static_cast<float>(i));
        const glm::vec3 hi(0.3f + 0.0291f * static_cast<float>(i), 55.06f + 0.37f * static_cast<float>(i), 3.3f);
        const Bounds b = Bounds::FromMinMax(lo, hi);
        if (!b.Contains(lo) || !b.Contains(hi)) ++missed;
        // At i = 2000 hi.y is about 795, where neighbouring floats lie about 6e-5 apart. The limit
        // leaves room for one such step, not two.
        EXPECT_LE(b.max().y - hi.y, 1e-4f) << "only the last bits are added";
    }
    EXPECT_EQ(missed, 0);
}

struct TransformCase {
    std::string name;
    glm::mat4 matrix;
    glm::vec3 center;
    glm::vec3 extents;
};

TEST(Bounds, TransformedBoundsAreTheBoxAroundTheTurnedCorners) {
    const Bounds unit{glm::vec3(0.0f), glm::vec3(0.5f)};
    const glm::mat4 turn45 = glm::mat4_cast(engine::EulerToQuat({0, 45, 0}));
    // sqrt(0.5² + 0.5²) = 0.7071: turned by 45 degrees, the cube's corners point along x and z.
    const float d = 0.70710678f;  // a unit cube's half diagonal in the turned plane
    const std::vector<TransformCase> cases = {
        {"identity", glm::mat4(1.0f), {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        {"moved", glm::translate(glm::mat4(1.0f), {1, 2, 3}), {1, 2, 3}, {0.5f, 0.5f, 0.5f}},
        {"scaled unevenly", glm::scale(glm::mat4(1.0f), {2, 1, 4}), {0, 0, 0}, {1, 0.5f, 2}},
        {"mirrored", glm::scale(glm::mat4(1.0f), {-2, 1, 1}), {0, 0, 0}, {1, 0.5f, 0.5f}},
        {"turned 45 about y", turn45, {0, 0, 0}, {d, 0.5f, d}},
        {"turned, then scaled by its parent", glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)) * turn45, {0, 0, 0},
         {2 * d, 1, 2 * d}},
    };
    for (const TransformCase& c : cases) {
        // The mirrored case shows that extents stay positive under a negative scale. In the parent
        // case the matrix on the right acts first, so the turned 0.7071 is doubled to 1.4142.
        const Bounds world = engine::TransformBounds(unit, c.matrix);
        ExpectVec(world.center, c.center, c.name + " centre");
        ExpectVec(world.extents, c.extents, c.name + " extents");
    }
    // An off-centre box turns about the origin of its space, not about its own centre.
    const Bounds offCentre = engine::TransformBounds(Bounds{{1, 0, 0}, glm::vec3(0.5f)},
                                                     glm::mat4_cast(engine::EulerToQuat({0, 0, 90})));
    // A quarter turn about z carries the centre (1, 0, 0) to (0, 1, 0).
    ExpectVec(offCentre.center, {0, 1, 0}, "off-centre box");
}

}  // namespace

/*
 * Checks that random points lie at the asked radius, and that their direction is one OpUtils
 * vector shifted to be centred on zero and then normalised.
 */
#include "game/core/MathUtils.h"

#include "game/core/OpUtils.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace rr {
namespace {

TEST(MathUtils, PointsLieOnTheSphereOfTheGivenRadius) {
    OpUtils::Seed(2024);
    for (const float r : {1.0f, 2.5f, 0.1f, 40.0f}) {
        SCOPED_TRACE(r);
        // The tolerance grows with the radius, as float error does: 0.0004 at radius 40.
        for (int i = 0; i < 500; ++i) ASSERT_NEAR(glm::length(MathUtils::GetRandomPointOnSphere(r)), r, r * 1e-5f);
    }
    EXPECT_EQ(MathUtils::GetRandomPointOnSphere(0.0f), glm::vec3(0.0f));
}

TEST(MathUtils, DirectionComesFromTheCubeOfThreeDraws) {
    OpUtils::Seed(8);
    const glm::vec3 cube = OpUtils::GetRandomVector() - glm::vec3(0.5f);
    // The same seed again makes the method use the very draws that built the cube above.
    OpUtils::Seed(8);
    const glm::vec3 point = MathUtils::GetRandomPointOnSphere(3.0f);
    const glm::vec3 expected = cube / glm::length(cube) * 3.0f;
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(point[k], expected[k]);
}

}  // namespace
}  // namespace rr

/*
 * Pins the shared random generator: floats and vector components stay in [0, 1), integers stay
 * below their excluded maximum, and a seed repeats the whole sequence. Each test that draws seeds
 * first, so its outcome is the same on every run and the checks on spread and reachable values
 * cannot fail by chance.
 */
#include "game/core/OpUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr {
namespace {

TEST(OpUtils, UnitFloatMappingStaysBelowOne) {
    EXPECT_EQ(OpUtils::ToUnitFloat(0u), 0.0f);
    // As a float, 0xffffffff rounds up to 2^32, so simply dividing it by 2^32 would give exactly
    // 1. The mapping has to avoid that rounding.
    EXPECT_LT(OpUtils::ToUnitFloat(0xffffffffu), 1.0f);  // the largest draw
    EXPECT_EQ(OpUtils::ToUnitFloat(0x80000000u), 0.5f);
}

TEST(OpUtils, RandFloatAndVectorStayInTheHalfOpenUnitRange) {
    OpUtils::Seed(11);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float f = OpUtils::RandFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
    }
    EXPECT_LT(lowest, 0.01f);  // spread over the range, not stuck
    EXPECT_GT(highest, 0.99f);
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 v = OpUtils::GetRandomVector();
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(v[k], 0.0f);
            ASSERT_LT(v[k], 1.0f);
        }
    }
}

TEST(OpUtils, SeedingRepeatsTheSequence) {
    // Mixes floats and integers to show that both come from the one seeded sequence.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 32; ++i) {
            out.push_back(OpUtils::RandFloat());
            out.push_back(static_cast<float>(OpUtils::RandInt(1000)));
        }
        return out;
    };
    OpUtils::Seed(1234);
    const auto first = draw();
    OpUtils::Seed(1234);
    EXPECT_EQ(draw(), first);
    OpUtils::Seed(1235);
    EXPECT_NE(draw(), first);

    OpUtils::Seed(5);
    const glm::vec3 v = OpUtils::GetRandomVector();
    OpUtils::Seed(5);
    // Separate declarators are evaluated from left to right. Draws written as arguments of the
    // vec3 constructor would have no fixed order.
    const float x = OpUtils::RandFloat(), y = OpUtils::RandFloat(), z = OpUtils::RandFloat();
    EXPECT_EQ(v, glm::vec3(x, y, z));  // drawn x, then y, then z
}

TEST(OpUtils, RandIntBounds) {
    OpUtils::Seed(99);
    struct Case {
        int excludedMax;
        std::set<int> reachable;
    };
    // The maximum itself is never drawn: 5 gives 0 to 4. A maximum of 1, 0 or below leaves only 0,
    // without an error.
    const Case cases[] = {{1, {0}}, {5, {0, 1, 2, 3, 4}}, {0, {0}}, {-3, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.excludedMax);
        std::set<int> seen;
        // With five values, 500 draws are ample to meet each one, so the set shows both that
        // nothing is missing and that nothing lies outside.
        for (int i = 0; i < 500; ++i) seen.insert(OpUtils::RandInt(c.excludedMax));
        EXPECT_EQ(seen, c.reachable);
    }
}

TEST(OpUtils, GetRandomElement) {
    OpUtils::Seed(3);
    const std::vector<std::string> songs{"a", "b", "c"};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(OpUtils::GetRandomElement(songs));
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));

    std::vector<int> values{7};
    OpUtils::GetRandomElement(values) = 8;  // a reference into the list
    EXPECT_EQ(values[0], 8);

    const std::vector<int> empty;
    // An empty list has no element to refer to, so the call throws.
    EXPECT_THROW(OpUtils::GetRandomElement(empty), std::out_of_range);
}

}  // namespace
}  // namespace rr

/*
 * Checks that ComputationUtilities draws from a generator of its own: sixteen draws after one seed
 * must come out the same again, even when the OpUtils generator is seeded and used before the
 * second run.
 */
#include "game/core/ComputationUtilities.h"

#include "game/core/OpUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace rr {
namespace {

std::vector<unsigned> Draw(int n) {
    std::vector<unsigned> out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<unsigned>(ComputationUtilities::random()()));
    return out;
}

TEST(ComputationUtilities, OwnGeneratorIsSeedableAndIndependentOfTheSharedOne) {
    ComputationUtilities::Seed(77);
    const auto first = Draw(16);

    ComputationUtilities::Seed(77);
    OpUtils::Seed(1);
    for (int i = 0; i < 10; ++i) OpUtils::RandFloat();  // using the shared generator changes nothing here
    EXPECT_EQ(Draw(16), first);
}

}  // namespace
}  // namespace rr

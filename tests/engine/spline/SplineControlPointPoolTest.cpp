// The control-point pool: how many idle points it keeps, and that points come back for reuse.

#include "engine/spline/SplineControlPointPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::SplineControlPoint;
using engine::SplineControlPointPool;

// Follows control points out of the pool and back again, checking the idle, made and outstanding
// counts along the way. Ownership travels with the unique_ptr: Take() hands a point to the caller
// and Give() returns it, to be kept for reuse or freed once enough are idle. The two helpers do
// this in bulk so that the limits can be crossed in one step.
std::vector<std::unique_ptr<SplineControlPoint>> TakeMany(SplineControlPointPool& pool, int count) {
    std::vector<std::unique_ptr<SplineControlPoint>> taken;
    for (int i = 0; i < count; ++i) taken.push_back(pool.Take());
    return taken;
}

// Moving the points out leaves null pointers behind, so the vector is cleared for the caller.
void GiveAll(SplineControlPointPool& pool, std::vector<std::unique_ptr<SplineControlPoint>>& points) {
    for (auto& point : points) pool.Give(std::move(point));
    points.clear();
}

TEST(SplineControlPointPool, KeepsAtLeastItsMinimumAndAtMostItsThresholdIdle) {
    SplineControlPointPool pool;
    pool.SetMinimum(3);
    pool.SetThreshold(5);
    // Reset() fills the idle store up to the minimum, here from 0 to 3.
    pool.Reset();
    EXPECT_EQ(pool.idleCount(), 3u);
    EXPECT_EQ(pool.madeCount(), 3u);

    auto taken = TakeMany(pool, 7);  // 3 reused, 4 made
    EXPECT_EQ(pool.idleCount(), 0u);
    EXPECT_EQ(pool.madeCount(), 7u);
    EXPECT_EQ(pool.outstandingCount(), 7u);
    GiveAll(pool, taken);
    EXPECT_EQ(pool.idleCount(), 5u) << "the two beyond the threshold are freed";
    EXPECT_EQ(pool.outstandingCount(), 0u);

    pool.Reset();
    EXPECT_EQ(pool.idleCount(), 5u) << "a reset only tops up";
    pool.SetThreshold(4);
    EXPECT_EQ(pool.idleCount(), 4u) << "a lower threshold frees the surplus at once";
    // The effective limit is the larger of the two settings, max(1, 3) = 3, so one of the four
    // idle points goes.
    pool.SetThreshold(1);
    EXPECT_EQ(pool.idleCount(), 3u) << "a threshold below the minimum counts as the minimum";
    // Clear() ignores the minimum, and the store stays empty until the Reset() below refills it.
    pool.Clear();
    EXPECT_EQ(pool.idleCount(), 0u);
    pool.Reset();
    EXPECT_EQ(pool.idleCount(), 3u);
    pool.Give(nullptr);
    EXPECT_EQ(pool.idleCount(), 3u);
}

TEST(SplineControlPointPool, GivenPointsComeBackWithDefaultValues) {
    SplineControlPointPool pool;
    // Nothing is idle yet, so this point is newly made.
    auto point = pool.Take();
    point->position = {1, 2, 3};
    point->eulerAngles = {0, 0, 90};
    point->orientationAnchor = true;
    // Kept for comparing identity, since `point` is null once it has been moved into the pool.
    const SplineControlPoint* address = point.get();
    pool.Give(std::move(point));

    auto again = pool.Take();
    EXPECT_EQ(again.get(), address);
    EXPECT_EQ(again->position, glm::vec3(0.0f));
    EXPECT_EQ(again->eulerAngles, glm::vec3(0.0f));
    EXPECT_FALSE(again->orientationAnchor);
    EXPECT_EQ(pool.madeCount(), 1u);
}

}  // namespace

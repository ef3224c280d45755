// Spirals: the control points they generate, the twisted-platform use with a traveller riding the
// spiral, and regeneration out of the shared pool.

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineControlPointPool.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineSpiral.h"
#include "engine/spline/SplineTraveller.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::SplinePath;
using engine::SplineSpiral;
using engine::SplineTraveller;

// Checks the points a spiral writes into the SplinePath beside it, then what a traveller does on
// that path. Tests set the spiral's fields and call Refresh, which replaces the path's points; the
// path in turn gives position and roll to a SplineTraveller. TwistedSpiralTest adds a step between
// the two: it marks anchors on the generated points and refreshes the path alone. The last tests
// cover the shared point pool and the cases in which a spiral declines to generate.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class SplineSpiralTest : public rr::test::EngineTest {
protected:
    // The path is added before the spiral, because a spiral that wakes beside an empty path fills
    // it at once. What comes back therefore already has the default shape, and a test's own fields
    // show after its Refresh.
    SplineSpiral& MakeSpiral(engine::Transform* parent = nullptr) {
        GameObject& object = GameObject::Create("Path", parent);
        object.AddComponent<SplinePath>();
        return object.AddComponent<SplineSpiral>();
    }
};

// One table row. Each depth pair is (fraction of the spiral, z), and the two pairs fix a straight
// line: (0.5, 10) and (1, 20) put fraction 0 at z 0. The count is turns * perTurn + 1, so 2 * 8 +
// 1 = 17, except that no turns at all still gives 2 points.
struct SpiralCase {
    std::string name;
    int turns, perTurn;
    float radius, startAngle;
    bool clockwise;
    glm::vec2 depthStart, depthEnd;
    std::size_t count;
    std::vector<std::pair<std::size_t, glm::vec3>> points;  // index, position
};

// A point at angle a lies at x = radius * sin(a), y = -radius * cos(a). Starting at 180 puts it at
// the top; two steps of 45 later the angle is 270 and the point (-1, 0), or clockwise 90 and (1,
// 0).
TEST_F(SplineSpiralTest, GeneratesPointsAroundTheAxisAlongTheDepthCurve) {
    const std::vector<SpiralCase> cases = {
        {"two turns from the top", 2, 8, 1, 180, false, {0, 0}, {1, 45}, 17,
         {{0, {0, 1, 0}}, {2, {-1, 0, 5.625f}}, {4, {0, -1, 11.25f}}, {8, {0, 1, 22.5f}}, {16, {0, 1, 45}}}},
        {"clockwise goes the other way", 2, 8, 1, 180, true, {0, 0}, {1, 45}, 17, {{2, {1, 0, 5.625f}}}},
        {"angle 0 is straight down", 1, 4, 2, 0, false, {0, 0}, {1, 8}, 5,
         {{0, {0, -2, 0}}, {1, {2, 0, 2}}, {2, {0, 2, 4}}, {3, {-2, 0, 6}}}},
        {"a depth line not through the origin", 1, 4, 1, 0, false, {0.5f, 10}, {1, 20}, 5,
         {{0, {0, -1, 0}}, {2, {0, 1, 10}}, {4, {0, -1, 20}}}},
        {"no turns: a straight segment along the axis", 0, 8, 1, 90, false, {0, 0}, {1, 3}, 2,
         {{0, {1, 0, 0}}, {1, {1, 0, 3}}}},
    };
    for (const SpiralCase& c : cases) {
        SCOPED_TRACE(c.name);
        SplineSpiral& spiral = MakeSpiral();
        spiral.turns = c.turns;
        spiral.pointsPerTurn = c.perTurn;
        spiral.radius = c.radius;
        spiral.startAngle = c.startAngle;
        spiral.clockwise = c.clockwise;
        spiral.depthStart = c.depthStart;
        spiral.depthEnd = c.depthEnd;
        spiral.Refresh();
        const auto& points = spiral.gameObject().GetComponent<SplinePath>()->controlPoints();
        ASSERT_EQ(points.size(), c.count);
        for (const auto& [index, position] : c.points)
            ExpectVec(points[index]->position, position, std::to_string(index));
        // Generated points carry a roll but are not anchors, so by themselves they leave the path
        // without roll.
        for (const auto& point : points) EXPECT_FALSE(point->orientationAnchor);
        const float step = (c.clockwise ? -360.0f : 360.0f) / static_cast<float>(c.perTurn);
        // The row with no turns has only two points, so index 3 would be out of range.
        if (c.turns > 0) {
            // The roll follows the angle around the axis: 180 + 3 * 45 = 315, or clockwise 180 -
            // 135 = 45.
            EXPECT_NEAR(points[3]->eulerAngles.z, c.startAngle + 3 * step, 1e-3f);
        }
        // The path's sense follows the spiral's direction, so anchors half a turn apart are joined
        // the way the spiral winds.
        EXPECT_EQ(spiral.gameObject().GetComponent<SplinePath>()->halfTurnSense(), c.clockwise ? -1 : 1);
    }
}

// The twisted platform's use: a spiral of radius 1 and 8 points a turn from the top, under a parent
// turned upside down, 2 turns over 45 units; the roll set to 180 except on the anchors.
class TwistedSpiralTest : public SplineSpiralTest {
protected:
    // Leaves anchors at points 0, 4, 8, 12 and 16 with rolls 180, 360, 180, 0 and 180. Neighbours
    // are half a turn apart, so the sense set by the spiral decides which way the roll runs
    // between them. May be called again within a test; path_ and traveller_ then refer to the
    // newest set.
    void Build(bool clockwise) {
        GameObject& platform = GameObject::Create("Platform");
        platform.transform().setPosition({3, 2, 100});
        // Half a turn about z swaps top and bottom: the spiral's local start (0, 1) comes out one
        // unit below the axis in the world.
        platform.transform().setEulerAngles({0, 0, 180});
        SplineSpiral& spiral = MakeSpiral(&platform.transform());
        spiral.radius = 1;
        spiral.pointsPerTurn = 8;
        spiral.startAngle = 180;
        spiral.clockwise = clockwise;
        spiral.turns = 2;
        spiral.depthStart = {0, 0};
        spiral.depthEnd = {1, 45};
        spiral.Refresh();
        path_ = spiral.gameObject().GetComponent<SplinePath>();
        const int n = 8, half = n / 2;
        const int count = static_cast<int>(path_->controlPoints().size());
        for (int i = 0; i < count; ++i) {
            auto& point = *path_->controlPoints()[static_cast<std::size_t>(i)];
            float roll = 180.0f;
            // True for points 4 and 12, the far side of each turn. Of these only i = 4 has i /
            // half == 1 and gets 360; 12 gets 0, the same orientation.
            if ((i + half) % n == 0) {
                point.orientationAnchor = true;
                roll = i / half == 1 ? 360.0f : 0.0f;
            }
            if (i % n == 0 || i == count - 1) point.orientationAnchor = true;
            point.eulerAngles.z = roll;
        }
        // Refreshes the path and not the spiral, whose Refresh would generate points without
        // anchors again.
        path_->Refresh();
        traveller_ = &GameObject::Create("Marker").AddComponent<SplineTraveller>();
        traveller_->path = path_;
    }
    // Returns the same transform on each call, and the next Ride moves it. Read what is needed
    // before riding on.
    engine::Transform& Ride(float relative) {
        traveller_->relativePosition = relative;
        traveller_->Refresh();
        return traveller_->transform();
    }

    SplinePath* path_ = nullptr;
    SplineTraveller* traveller_ = nullptr;
};

TEST_F(TwistedSpiralTest, TheMarkerIsUprightAtTheBottomAndUpsideDownAtTheTopOfEveryTurn) {
    Build(false);
    ASSERT_EQ(path_->controlPoints().size(), 17u);
    const glm::vec3 axis(3, 2, 100);
    // Expected state at an anchor. At 0.25 the marker is on point 4, locally (0, -1), which the
    // platform turns to one unit above the axis; its roll of 360 plus the platform's 180 leaves it
    // upside down.
    struct Stop {
        float relative;
        float worldY;  // relative to the axis
        float upY;     // world up's y: 1 upright, -1 upside down
        float rollZ;   // the marker's world Euler z
    };
    const Stop stops[] = {
        {0.0f, -1, 1, 0}, {0.25f, 1, -1, 180}, {0.5f, -1, 1, 0}, {0.75f, 1, -1, 180}, {1.0f, -1, 1, 0}};
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.relative);
        engine::Transform& marker = Ride(stop.relative);
        EXPECT_NEAR(marker.position().x - axis.x, 0.0f, 1e-3f);
        EXPECT_NEAR(marker.position().y - axis.y, stop.worldY, 1e-3f);
        // The platform turns about z, so depth is unaffected: a quarter of the way is 100 + 11.25.
        EXPECT_NEAR(marker.position().z, axis.z + 45.0f * stop.relative, 1e-2f);
        // Forward leans sideways along the spiral, so up leans a little off the vertical.
        EXPECT_NEAR(marker.up().y, stop.upY, 0.01f);
        const float z = marker.eulerAngles().z;
        EXPECT_NEAR(std::fmod(z - stop.rollZ + 540.0f, 360.0f) - 180.0f, 0.0f, 1.0f) << z;
    }
    // Past the end the marker runs on straight, keeping the last roll.
    engine::Transform& beyond = Ride(1.1f);
    EXPECT_GT(beyond.position().z, axis.z + 45.0f);
    EXPECT_NEAR(beyond.up().y, 1.0f, 0.01f);
}

TEST_F(TwistedSpiralTest, TheMarkerRollsWithTheSpiralTheSameWayAllAlong) {
    // The same anchors serve both directions. Only the sense that the spiral gives the path
    // differs, and the turning has to follow it.
    for (bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        Build(clockwise);
        const glm::vec3 axis(3, 2, 0);
        // Up always points at the axis, so its angle about z turns by a whole turn per turn of the
        // spiral, in one direction only.
        constexpr int kSamples = 400;
        float previousAngle = 0.0f;
        float turned = 0.0f;
        float previousStep = 0.0f;
        for (int i = 0; i <= kSamples; ++i) {
            engine::Transform& marker = Ride(static_cast<float>(i) / kSamples);
            const glm::vec3 up = marker.up();
            // Direction from the marker to the axis in the xy plane. Up leans a little along z as
            // well, so it is flattened and normalised before the two are compared; 0.99 allows
            // about 8 degrees.
            const glm::vec2 inward =
                glm::normalize(glm::vec2(axis.x - marker.position().x, axis.y - marker.position().y));
            EXPECT_GT(glm::dot(glm::normalize(glm::vec2(up.x, up.y)), inward), 0.99f) << "sample " << i;
            const float angle = std::atan2(up.y, up.x);
            if (i > 0) {
                float step = angle - previousAngle;
                // atan2 jumps by a whole turn at the negative x axis. Going from 3.13 to -3.13
                // gives -6.26, and adding 2 pi restores the real step of about 0.02. This works
                // because steps average 1.8 degrees, far below half a turn.
                if (step > glm::pi<float>()) step -= 2 * glm::pi<float>();
                if (step < -glm::pi<float>()) step += 2 * glm::pi<float>();
                EXPECT_GT(step * (clockwise ? -1.0f : 1.0f), 0.0f) << "sample " << i;
                if (i > 1) {
                    EXPECT_GT(step * previousStep, 0.0f) << "sample " << i;
                }
                previousStep = step;
                turned += step;
            }
            previousAngle = angle;
        }
        // Two whole turns, give or take the lean of the ends' tangents (the ends' mirrored neighbours
        // point along the chord, a little off the circle's tangent).
        EXPECT_NEAR(glm::degrees(turned), clockwise ? -720.0f : 720.0f, 4.0f);
    }
}

TEST_F(SplineSpiralTest, RegeneratingAPathOfTheSameSizeReusesItsPoints) {
    auto& pool = engine::SplineControlPointPool::Shared();
    pool.Clear();
    pool.SetMinimum(100);
    pool.SetThreshold(200);
    // The limits are set before Reset, and the baseline is read after it, so making the stock is
    // not counted. From here 100 points are idle.
    pool.Reset();
    const std::uint64_t made = pool.madeCount();

    SplineSpiral& spiral = MakeSpiral();
    spiral.turns = 2;
    spiral.Refresh();
    // Refers to the path's own list, so after each Refresh the same name shows the new points.
    const auto& points = spiral.gameObject().GetComponent<SplinePath>()->controlPoints();
    std::set<const engine::SplineControlPoint*> first;
    // Sets of addresses, because a reused point need not return to the same index.
    for (const auto& p : points) first.insert(p.get());
    EXPECT_EQ(pool.idleCount(), 100u - 17u);

    spiral.startAngle = 90;
    spiral.Refresh();
    std::set<const engine::SplineControlPoint*> second;
    for (const auto& p : points) second.insert(p.get());
    EXPECT_EQ(second, first) << "the points given back are the ones taken again";
    EXPECT_EQ(pool.madeCount(), made) << "nothing allocated";
    EXPECT_EQ(pool.idleCount(), 100u - 17u);

    // 1 * 8 + 1 = 9 points stay in use, so the pool holds 91.
    spiral.turns = 1;  // smaller: the surplus goes back to the pool
    spiral.Refresh();
    EXPECT_EQ(pool.idleCount(), 100u - 9u);
    EXPECT_EQ(pool.madeCount(), made);
}

TEST_F(SplineSpiralTest, RefusesToRunWithoutAPathOrBeyondItsPointLimit) {
    engine::LogCapture log;
    GameObject& lonely = GameObject::Create("Lonely");
    // Adding the component and refreshing it leave a single message between them.
    lonely.AddComponent<SplineSpiral>().Refresh();
    EXPECT_EQ(log.count("has no SplinePath beside it"), 1);

    SplineSpiral& spiral = MakeSpiral();  // woken with an empty path: generates its default shape
    SplinePath& path = *spiral.gameObject().GetComponent<SplinePath>();
    EXPECT_EQ(path.controlPoints().size(), 9u);
    // The product is 2^40, which does not fit a 32-bit int, so the limit has to hold even where a
    // plain int multiplication would overflow.
    spiral.turns = 1 << 20;
    spiral.pointsPerTurn = 1 << 20;
    spiral.Refresh();
    EXPECT_EQ(log.count("more than 65536"), 1);
    // The refusal comes before any point is given back, so the default 8 + 1 points remain.
    EXPECT_EQ(path.controlPoints().size(), 9u) << "the path is left as it was";
}

}  // namespace

// Paths: the curve through the control points by arc length, the roll between anchors, the world
// versions, copies and the pool behind the points.

#include "engine/core/Transform.h"
#include "engine/spline/SplineControlPointPool.h"
#include "engine/spline/SplineCurve.h"
#include "engine/spline/SplinePath.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::SplineControlPoint;
using engine::SplinePath;

// Holds curves and paths to their expected geometry. The SplineCurve tests call Build on bare
// points, then ask for positions and tangents by distance, from 0 to length(). The fixture's tests
// use a SplinePath on an object: MakePath adds the points and refreshes, and positions are then
// asked for as a fraction of the length. Tests that change a point, an anchor or the half-turn
// sense after that call Refresh again before reading the result. Points come from one shared pool,
// so the copy test counts them relative to what was already out.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Degrees in [0, 360).
float Wrap(float degrees) {
    // fmod keeps the sign of its first argument: -90 stays -90 here and becomes 270 on the next
    // line.
    const float w = std::fmod(degrees, 360.0f);
    return w < 0.0f ? w + 360.0f : w;
}

class SplinePathTest : public rr::test::EngineTest {
protected:
    // Each call makes a new object, so one test can hold several paths. The points go in with zero
    // angles and no anchor; a test that wants roll sets it through controlPoints() and refreshes
    // again. The object owns the component, and the reference is good only while that object
    // lives.
    SplinePath& MakePath(const std::vector<glm::vec3>& points) {
        GameObject& object = GameObject::Create("Path");
        auto& path = object.AddComponent<SplinePath>();
        for (const glm::vec3& p : points) path.AddControlPoint({p, glm::vec3(0.0f), false});
        path.Refresh();
        return path;
    }
};

TEST(SplineCurve, RunsThroughEveryPointAndMeasuresByArcLength) {
    // The spacing is uneven on purpose: the gap before the fifth point is 5 units, the last one
    // only about 0.22.
    const std::vector<glm::vec3> zigzag = {{0, 0, 0}, {2, 0, 1}, {0, 1, 3}, {3, 3, 3}, {3, 0, 7}, {2.9f, 0, 7.2f}};
    engine::SplineCurve curve;
    curve.Build(zigzag);
    for (std::size_t i = 0; i < zigzag.size(); ++i)
        ExpectVec(curve.PointAt(curve.DistanceAtPoint(i)), zigzag[i], "point " + std::to_string(i));

    // Equal steps of distance are equal steps along the curve (within a thousandth of a unit),
    // however the points are spaced and however sharply the curve bends.
    constexpr int kSamples = 400;
    const float step = curve.length() / kSamples;
    float walked = 0.0f;
    for (int i = 0; i < kSamples; ++i) {
        // A chord is at most as long as the arc it spans, and the shortfall grows with the bend.
        // With 400 samples it has to stay under the tolerance, so a larger miss means that
        // distance is mapped unevenly.
        const float chord =
            glm::length(curve.PointAt(step * static_cast<float>(i + 1)) - curve.PointAt(step * static_cast<float>(i)));
        EXPECT_NEAR(chord, step, 1e-3f) << "sample " << i;
        walked += chord;
    }
    // The chords add up to the reported length, which catches a length that is wrong although the
    // steps are equal among themselves.
    EXPECT_NEAR(walked, curve.length(), curve.length() * 1e-3f);
    for (int i = 0; i <= kSamples; ++i)
        ASSERT_NEAR(glm::length(curve.TangentAt(step * static_cast<float>(i))), 1.0f, 1e-4f);
}

TEST(SplineCurve, UnevenPointsOnALineStayOnTheLineWithoutDoublingBack) {
    // Uniform Catmull-Rom runs backwards between 0 and 0.1 here (its tangent at 0.1 spans the long
    // gap); the centripetal curve keeps moving forwards.
    const std::vector<glm::vec3> line = {{0, 0, 0}, {0, 0, 0.1f}, {0, 0, 5}, {0, 0, 5.1f}};
    engine::SplineCurve curve;
    curve.Build(line);
    // On a straight line the length is the sum of the gaps: 0.1 + 4.9 + 0.1.
    EXPECT_NEAR(curve.length(), 5.1f, 1e-3f);
    // Starts below the first sample's z of 0, so that the strict comparison holds for that sample
    // too.
    float previous = -1.0f;
    // 51 steps of 0.1 end at 5.1, the last point, so both short gaps and the long one are sampled.
    for (int i = 0; i <= 51; ++i) {
        const glm::vec3 p = curve.PointAt(0.1f * static_cast<float>(i));
        EXPECT_NEAR(p.x, 0.0f, 1e-6f);
        EXPECT_NEAR(p.z, 0.1f * static_cast<float>(i), 2e-3f);
        EXPECT_GT(p.z, previous);
        previous = p.z;
    }
}

TEST(SplineCurve, DegenerateInputsGiveFiniteAnswers) {
    engine::SplineCurve curve;
    // With no points there is still an answer to each question: length 0, the origin, and +z as
    // the direction. These are fixed values, hence the exact comparisons.
    curve.Build({});
    EXPECT_EQ(curve.length(), 0.0f);
    EXPECT_EQ(curve.PointAt(0.5f), glm::vec3(0.0f));
    EXPECT_EQ(curve.TangentAt(0.5f), glm::vec3(0, 0, 1));

    const std::vector<glm::vec3> one = {{1, 2, 3}};
    // A single point has no extent, so a distance of 10 still yields the point itself.
    curve.Build(one);
    EXPECT_EQ(curve.PointAt(10.0f), glm::vec3(1, 2, 3));

    // Repeated points: the curve waits there instead of looping or dividing by zero.
    const std::vector<glm::vec3> repeats = {{0, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 0, 4}};
    curve.Build(repeats);
    EXPECT_NEAR(curve.length(), 4.0f, 1e-3f);
    // The repeats add no length, so z equals the distance asked for. Sample 4 lands at distance 2,
    // right on a doubled point, where the tangent must still be +z.
    for (int i = 0; i <= 8; ++i) {
        const glm::vec3 p = curve.PointAt(0.5f * static_cast<float>(i));
        const glm::vec3 t = curve.TangentAt(0.5f * static_cast<float>(i));
        ASSERT_TRUE(std::isfinite(p.z) && std::isfinite(t.z));
        EXPECT_NEAR(p.z, 0.5f * static_cast<float>(i), 2e-3f);
        EXPECT_NEAR(t.z, 1.0f, 1e-4f);
    }
}

TEST_F(SplinePathTest, RelativePositionsClampBelowZeroAndRunOnStraightBeyondOne) {
    SplinePath& path = MakePath({{0, 0, 0}, {1, 0, 2}, {0, 0, 4}, {0, 1, 6}});
    // Fractions turn into units through this length: 1.25 lies a quarter of it past the last
    // point.
    const float length = path.length();
    ExpectVec(path.LocalPointAt(0.0f), {0, 0, 0}, "start");
    ExpectVec(path.LocalPointAt(-0.5f), {0, 0, 0}, "below 0");
    ExpectVec(path.LocalPointAt(1.0f), {0, 1, 6}, "end");

    // The rotation carries +z onto the curve's direction and +y onto its up, so multiplying by an
    // axis reads either one back.
    const glm::quat endRotation = path.LocalRotationAt(1.0f);
    const glm::vec3 endTangent = endRotation * glm::vec3(0, 0, 1);
    // Past the end the path goes on along the end's tangent, at the same scale of length as
    // before. Before the start there is no such run; positions below 0 stay on the first point.
    ExpectVec(path.LocalPointAt(1.25f), glm::vec3(0, 1, 6) + endTangent * (0.25f * length), "beyond 1");
    ExpectVec(path.LocalRotationAt(1.25f) * glm::vec3(0, 1, 0), endRotation * glm::vec3(0, 1, 0), "rotation beyond 1");
    ExpectVec(path.LocalRotationAt(-1.0f) * glm::vec3(0, 0, 1), path.LocalRotationAt(0.0f) * glm::vec3(0, 0, 1),
              "below 0");

    // Forward follows the curve: a small step ahead lies along it.
    for (float r : {0.1f, 0.37f, 0.8f}) {
        // The step is a thousandth of the length, and a dot product above 0.9999 allows a little
        // under one degree between step and forward.
        const glm::vec3 ahead = path.LocalPointAt(r + 1e-3f) - path.LocalPointAt(r);
        const glm::vec3 forward = path.LocalRotationAt(r) * glm::vec3(0, 0, 1);
        EXPECT_GT(glm::dot(glm::normalize(ahead), forward), 0.9999f) << r;
    }

    // The world versions go through the object's transform.
    GameObject& parent = GameObject::Create("Parent");
    // The parent's turn and the path's scale of 2 make the world answers differ from the local
    // ones, so a missing transform would show. The fraction 1.5 covers the straight run as well.
    parent.transform().SetPositionAndRotation({5, -2, 1}, engine::EulerToQuat({10, 30, 180}));
    path.transform().SetParent(&parent.transform(), false);
    path.transform().setLocalScale({2, 2, 2});
    for (float r : {0.0f, 0.5f, 1.5f}) {
        ExpectVec(path.WorldPointAt(r), path.transform().TransformPoint(path.LocalPointAt(r)), "world point");
        // A rotated unit vector keeps length 1, so the two sides agree only if the scale of 2
        // stays out of the direction.
        ExpectVec(path.WorldRotationAt(r) * glm::vec3(0, 1, 0),
                  path.transform().TransformDirection(path.LocalRotationAt(r) * glm::vec3(0, 1, 0)), "world up");
    }
}

// One table row. Point i of the 11 sits at relative position i / 10, so an anchor on point 2 takes
// effect at 0.2. halfTurnSense is 1 or -1 and settles the direction where two anchors are exactly
// 180 degrees apart and neither way is shorter.
struct RollCase {
    std::string name;
    std::vector<std::pair<int, float>> anchors;  // point index on a straight path of 11 points, roll
    int halfTurnSense;
    std::vector<std::pair<float, float>> expected;  // relative position, roll (compared modulo 360)
};

// Between anchors the roll takes the smaller signed difference. From 350 to 10 that is +20, so a
// quarter of the way gives 355; from 10 to 300 it is -70, so halfway gives 335. From 180 to 0 in
// the positive sense it climbs to 360, passing 270.
TEST_F(SplinePathTest, RollRunsBetweenAnchorsOnlyTheShortWayRound) {
    const std::vector<RollCase> cases = {
        {"no anchors: no roll, whatever the points say", {}, 1, {{0.0f, 0}, {0.5f, 0}, {1.0f, 0}}},
        {"one anchor holds everywhere", {{4, 30}}, 1, {{0.0f, 30}, {0.9f, 30}}},
        {"linear between anchors, held outside", {{2, 30}, {8, 90}}, 1,
         {{0.1f, 30}, {0.2f, 30}, {0.5f, 60}, {0.65f, 75}, {0.8f, 90}, {1.0f, 90}}},
        {"the short way across 0", {{0, 350}, {10, 10}}, 1, {{0.5f, 0}, {0.25f, 355}}},
        {"the short way back", {{0, 10}, {10, 300}}, 1, {{0.5f, 335}}},
        {"non-anchors between them are ignored", {{0, 0}, {10, 100}}, 1, {{0.3f, 30}}},
        {"half a turn in the positive sense", {{0, 90}, {10, 270}}, 1, {{0.5f, 180}, {0.25f, 135}}},
        {"half a turn in the negative sense", {{0, 90}, {10, 270}}, -1, {{0.5f, 0}, {0.25f, 45}}},
        {"half turns keep turning the same way", {{0, 0}, {5, 180}, {10, 0}}, 1, {{0.25f, 90}, {0.75f, 270}}},
        {"and the other way round", {{0, 0}, {5, 180}, {10, 0}}, -1, {{0.25f, 270}, {0.75f, 90}}},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<glm::vec3> line;
        for (int i = 0; i <= 10; ++i) line.emplace_back(0, 0, i);
        SplinePath& path = MakePath(line);
        // Every point first gets a roll that no row expects, so reading a non-anchor shows up as a
        // wrong result. The anchors overwrite it afterwards, which is why this loop comes first.
        for (const auto& point : path.controlPoints()) point->eulerAngles.z = 123.0f;
        for (const auto& [index, roll] : c.anchors) {
            path.controlPoints()[static_cast<std::size_t>(index)]->orientationAnchor = true;
            path.controlPoints()[static_cast<std::size_t>(index)]->eulerAngles.z = roll;
        }
        path.setHalfTurnSense(c.halfTurnSense);
        path.Refresh();
        for (const auto& [relative, roll] : c.expected) {
            const float got = Wrap(path.RollAt(relative));
            // Signed difference modulo 360, so that 359.9995 counts as close to 0: 359.9995 - 0 +
            // 540 leaves 179.9995 after fmod, and minus 180 that is -0.0005. Adding 540 keeps the
            // dividend positive.
            EXPECT_NEAR(std::fmod(got - roll + 540.0f, 360.0f) - 180.0f, 0.0f, 1e-3f)
                << "at " << relative << ": " << got;
            // Up at roll 0 is +y; the roll turns it about forward (+z here) from +y towards -x.
            const float a = glm::radians(roll);
            // For a roll of 90 the expected up is (-1, 0, 0).
            ExpectVec(path.LocalRotationAt(relative) * glm::vec3(0, 1, 0), {-std::sin(a), std::cos(a), 0}, "up");
        }
    }
}

// A NaN position (a track length factor that overflowed, say) used to read past the anchors.
TEST_F(SplinePathTest, ANaNPositionTakesTheFirstAnchorsRoll) {
    std::vector<glm::vec3> line;
    for (int i = 0; i <= 10; ++i) line.emplace_back(0, 0, i);
    SplinePath& path = MakePath(line);
    for (const auto& [index, roll] : {std::pair{2, 30.0f}, std::pair{8, 90.0f}}) {
        path.controlPoints()[static_cast<std::size_t>(index)]->orientationAnchor = true;
        path.controlPoints()[static_cast<std::size_t>(index)]->eulerAngles.z = roll;
    }
    path.Refresh();
    // Comparisons with NaN are false, so a search for the surrounding anchors finds no place for
    // it. Infinity does compare, and lies past the last anchor.
    EXPECT_NEAR(path.RollAt(std::numeric_limits<float>::quiet_NaN()), 30.0f, 1e-4f);
    EXPECT_NEAR(path.RollAt(std::numeric_limits<float>::infinity()), 90.0f, 1e-4f);
}

TEST_F(SplinePathTest, CopiesHoldTheirOwnPointsAndGiveThemBack) {
    auto& pool = engine::SplineControlPointPool::Shared();
    // The pool is shared by the whole process, so only differences from this count mean anything.
    const std::size_t outstanding = pool.outstandingCount();
    SplinePath& path = MakePath({{0, 0, 0}, {0, 1, 2}, {0, 0, 4}});
    path.controlPoints()[1]->orientationAnchor = true;
    path.controlPoints()[1]->eulerAngles.z = 40.0f;
    path.Refresh();
    EXPECT_EQ(pool.outstandingCount(), outstanding + 3);

    // The copy draws three points of its own from the pool and arrives refreshed, with length and
    // roll ready to read.
    SplinePath& copy = engine::Instantiate(path);
    EXPECT_EQ(pool.outstandingCount(), outstanding + 6);
    ASSERT_EQ(copy.controlPoints().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy.controlPoints()[i].get(), path.controlPoints()[i].get());
        EXPECT_EQ(copy.controlPoints()[i]->position, path.controlPoints()[i]->position);
    }
    EXPECT_TRUE(copy.controlPoints()[1]->orientationAnchor);
    EXPECT_TRUE(copy.initialized());
    EXPECT_NEAR(copy.length(), path.length(), 1e-6f);
    // The middle point is the only anchor, so its 40 degrees hold along the whole copy.
    EXPECT_NEAR(copy.RollAt(0.3f), 40.0f, 1e-4f);

    copy.controlPoints()[2]->position.z = 10.0f;
    copy.Refresh();
    EXPECT_NEAR(path.LocalPointAt(1.0f).z, 4.0f, 1e-5f) << "the original keeps its points";

    engine::Destroy(copy.gameObject());
    // The copy's points are counted as returned only after a frame has run. ClearControlPoints
    // below needs no frame.
    Frames(1);
    EXPECT_EQ(pool.outstandingCount(), outstanding + 3);
    path.ClearControlPoints();
    EXPECT_EQ(pool.outstandingCount(), outstanding);
}

TEST_F(SplinePathTest, AWokenPathIsInitialisedFromThePointsItHas) {
    // A template is not woken, so adding points leaves the path uninitialised with length 0.
    // Instantiating it wakes the copy, which measures itself without a call to Refresh.
    GameObject& templ = GameObject::CreateTemplate("Template");
    auto& path = templ.AddComponent<SplinePath>();
    path.AddControlPoint({{0, 0, 0}, {}, false});
    path.AddControlPoint({{0, 0, 3}, {}, false});
    EXPECT_FALSE(path.initialized());
    EXPECT_EQ(path.length(), 0.0f) << "not computed until asked";

    SplinePath& live = engine::Instantiate(path);
    EXPECT_TRUE(live.initialized());
    EXPECT_NEAR(live.length(), 3.0f, 1e-5f);
}

}  // namespace

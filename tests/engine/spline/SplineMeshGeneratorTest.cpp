// The swept mesh: counts, normals, winding and bounds; placement in the generator's space; storage
// reuse; rebuilding on its own when the path changes.

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineMeshGenerator.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineShape.h"
#include "engine/spline/SplineSpiral.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Mesh;
using engine::MeshRenderer;
using engine::SplineMeshGenerator;
using engine::SplinePath;
using engine::SplineShape;

// Sweeps a flat shape along a spiral path and checks the mesh that results. The shape, generator
// and renderer sit on one object, the path and its spiral on a child of it. Refreshing the spiral
// updates the path, and a rebuild then combines path and shape into the renderer's own mesh, in
// the generator's local space. The tests compare that mesh with the path and use its revision
// number to tell whether a rebuild took place. Circle() supplies the usual shape,
// counter-clockwise and without repeating the first point at the end.
std::vector<glm::vec2> Circle(int count, float radius) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < count; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(count);
        points.emplace_back(std::cos(a) * radius, std::sin(a) * radius);
    }
    return points;
}

class SplineMeshGeneratorTest : public rr::test::EngineTest {
protected:
    SplineMeshGeneratorTest()
        : tube_(GameObject::Create("Tube")),
          pathObject_(GameObject::Create("Path", &tube_.transform())),
          renderer_(tube_.AddComponent<MeshRenderer>()),
          generator_(tube_.AddComponent<SplineMeshGenerator>()),
          path_(pathObject_.AddComponent<SplinePath>()),
          spiral_(pathObject_.AddComponent<engine::SplineSpiral>()),
          shape_(tube_.AddComponent<SplineShape>()) {
        spiral_.turns = 2;
        spiral_.radius = 1;
        spiral_.startAngle = 180;
        spiral_.depthEnd = {1, 45};
        // Changed spiral settings are followed by Refresh() here and in the tests, so that the
        // path takes them up before the mesh is built.
        spiral_.Refresh();
        shape_.points = Circle(8, 0.25f);
        generator_.shapeInput = &shape_;
        generator_.pathInput = &path_;
        // With automatic rebuilding off, a test decides itself when the mesh changes; the
        // auto-rebuild test turns it back on.
        generator_.autoRebuild = false;
    }

    const Mesh& mesh() { return renderer_.ownMesh(); }

    // C++ initialises members in the order they are declared, so this order matters: the path
    // object needs the tube's transform as its parent, and the components need both objects.
    GameObject& tube_;
    GameObject& pathObject_;
    MeshRenderer& renderer_;
    SplineMeshGenerator& generator_;
    SplinePath& path_;
    engine::SplineSpiral& spiral_;
    SplineShape& shape_;
};

struct SweepCase {
    std::string name;
    std::vector<glm::vec2> points;
    bool closed;
    glm::vec3 pathScale;           // the path object's scale under the generator
    bool outward;                  // normals point away from the path (closed shapes)
};

TEST_F(SplineMeshGeneratorTest, SweepsTheShapeIntoRingsWithUnitNormalsAgreeingWithTheTriangles) {
    std::vector<glm::vec2> clockwise = Circle(8, 0.25f);
    // The same circle in the opposite order. The normals must still point outward, so the result
    // may not depend on the direction in which a closed shape is drawn.
    std::reverse(clockwise.begin(), clockwise.end());
    const std::vector<SweepCase> cases = {
        {"closed, counter-clockwise", Circle(8, 0.25f), true, {1, 1, 1}, true},
        {"closed, clockwise", clockwise, true, {1, 1, 1}, true},
        {"placed mirrored", Circle(8, 0.25f), true, {-1, 1, 1}, true},
        {"open strip from left to right", {{-0.5f, 0}, {0, 0.1f}, {0.5f, 0}}, false, {1, 1, 1}, false},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        shape_.points = c.points;
        shape_.closed = c.closed;
        pathObject_.transform().setLocalScale(c.pathScale);
        ASSERT_TRUE(generator_.Rebuild());
        const Mesh& m = mesh();
        const int rings = generator_.RingCount();
        // A path cut into n segments needs n + 1 rings. A length of 10.2 at 2 segments per unit,
        // for example, gives ceil(20.4) + 1 = 22 as the least number.
        EXPECT_GE(rings, static_cast<int>(std::ceil(path_.length() * generator_.segmentsPerUnit)) + 1);
        const std::size_t perRing = c.points.size();
        // A closed shape has an extra edge from its last point back to the first: 8 points make 8
        // edges, while the open strip's 3 points make 2.
        const std::size_t edges = c.closed ? perRing : perRing - 1;
        ASSERT_EQ(m.vertices.size(), static_cast<std::size_t>(rings) * perRing);
        // Each edge spans a quad between neighbouring rings, which takes two triangles or 6
        // indices. The 8-point circle therefore needs 48 indices per gap between rings.
        ASSERT_EQ(m.indices.size(), static_cast<std::size_t>(rings - 1) * edges * 6);
        EXPECT_EQ(m.Validate(), "");

        for (const glm::vec3& v : m.vertices) ASSERT_TRUE(m.bounds.Contains(v));
        // Containing every vertex would also hold for a box that is too large, so each side is
        // compared with the true extreme.
        for (int axis = 0; axis < 3; ++axis) {
            float lo = m.vertices[0][axis], hi = lo;
            for (const glm::vec3& v : m.vertices) lo = std::min(lo, v[axis]), hi = std::max(hi, v[axis]);
            EXPECT_NEAR(m.bounds.min()[axis], lo, 1e-5f);
            EXPECT_NEAR(m.bounds.max()[axis], hi, 1e-5f);
        }

        int against = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const std::uint32_t a = m.indices[t], b = m.indices[t + 1], cc = m.indices[t + 2];
            // The cross product points to the side from which the triangle is wound
            // counter-clockwise. It must agree with the sum of the corner normals; a triangle
            // without area gives 0 and counts as a failure too.
            const glm::vec3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[cc] - m.vertices[a]);
            if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[cc]) <= 0.0f) ++against;
        }
        EXPECT_EQ(against, 0) << "triangles wound against their normals";

        int wrongWay = 0;
        for (int r = 0; r < rings; ++r) {
            // Rings are spread evenly from 0 to 1 along the path, both ends included: with 5 rings
            // they lie at 0, 0.25, 0.5, 0.75 and 1.
            const float relative = static_cast<float>(r) / static_cast<float>(rings - 1);
            // The path answers in world space but the vertices are local to the tube, so the point
            // is converted before comparing.
            const glm::vec3 centre = tube_.transform().InverseTransformPoint(path_.WorldPointAt(relative));
            const glm::vec3 up =
                tube_.transform().InverseTransformDirection(path_.WorldRotationAt(relative) * glm::vec3(0, 1, 0));
            for (std::size_t j = 0; j < perRing; ++j) {
                const std::size_t i = static_cast<std::size_t>(r) * perRing + j;
                ASSERT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-4f);
                // A shape point keeps its distance from the path, 0.25 for the circles, even where
                // the path object is mirrored: its scale must not stretch the shape.
                ASSERT_NEAR(glm::length(m.vertices[i] - centre), glm::length(c.points[j]), 1e-3f) << "ring " << r;
                // A closed shape has an outside, so its normals are measured against the direction
                // away from the centre. An open strip has none, so the path's own up direction
                // decides.
                const float facing =
                    c.outward ? glm::dot(m.normals[i], m.vertices[i] - centre) : glm::dot(m.normals[i], up);
                if (facing <= 0.0f) ++wrongWay;
            }
        }
        EXPECT_EQ(wrongWay, 0) << (c.outward ? "normals pointing into the tube" : "strip facing down");
    }
}

TEST_F(SplineMeshGeneratorTest, TheMeshLiesInTheGeneratorsSpaceAndRebuildsIntoTheSameStorage) {
    pathObject_.transform().setLocalPosition({0, 0, 10});
    tube_.transform().setPosition({50, 0, 0});  // moving both together changes nothing local
    ASSERT_TRUE(generator_.Rebuild());
    // The end rings lean with the spiral, so they reach a little before and beyond the path's ends.
    EXPECT_LT(mesh().bounds.min().z, 10.0f);
    EXPECT_GT(mesh().bounds.min().z, 10.0f - 0.25f);
    // The path starts at the child's offset of 10 and runs 45 deep, ending at 55. A leaning ring
    // can pass an end by at most the circle's radius, 0.25.
    EXPECT_GT(mesh().bounds.max().z, 55.0f);
    EXPECT_LT(mesh().bounds.max().z, 55.0f + 0.25f);
    // The tube stands at x = 50, so a mesh built in world space would be centred near 50 instead
    // of 0.
    EXPECT_NEAR(mesh().bounds.center.x, 0.0f, 0.05f);

    // Unchanged addresses after the second rebuild show that the buffers were reused. The revision
    // is noted as well, since the addresses would also match if nothing had been rebuilt.
    const glm::vec3* vertices = mesh().vertices.data();
    const std::uint32_t* indices = mesh().indices.data();
    const std::uint64_t revision = mesh().revision();
    spiral_.startAngle = 0;  // same size, another shape
    spiral_.Refresh();
    ASSERT_TRUE(generator_.Rebuild());
    EXPECT_EQ(mesh().vertices.data(), vertices);
    EXPECT_EQ(mesh().indices.data(), indices);
    EXPECT_GT(mesh().revision(), revision);
}

TEST_F(SplineMeshGeneratorTest, AutoRebuildFollowsChangesToThePathShapeAndPlacement) {
    generator_.autoRebuild = true;
    // The first frame builds the initial mesh, whose revision is the starting point for the
    // comparisons below.
    Frames(1);
    ASSERT_GT(mesh().vertices.size(), 0u);
    std::uint64_t revision = mesh().revision();
    Frames(2);
    EXPECT_EQ(mesh().revision(), revision) << "nothing changed, nothing rebuilt";

    // Runs one frame, expects a newer revision and stores it, so the next change is judged on its
    // own and not by an earlier rebuild.
    const auto changed = [&](const char* what) {
        Frames(1);
        EXPECT_GT(mesh().revision(), revision) << what;
        revision = mesh().revision();
    };
    spiral_.depthEnd = {1, 20};
    spiral_.Refresh();
    changed("path refreshed");
    EXPECT_GT(mesh().bounds.max().z, 20.0f);
    // The margin of 0.25 is the circle's radius, so this check has to come before the shape point
    // is moved out to 0.5.
    EXPECT_LT(mesh().bounds.max().z, 20.25f);
    // The point is edited in place with no refresh call, and the generator still has to notice it.
    shape_.points[0].x = 0.5f;
    changed("shape point moved");
    pathObject_.transform().setLocalPosition({0, 1, 0});
    changed("path moved under the generator");
    tube_.transform().setPosition({0, 5, 0});
    Frames(1);
    EXPECT_EQ(mesh().revision(), revision) << "the whole tube moved: nothing changes in its own space";

    generator_.autoRebuild = false;
    spiral_.depthEnd = {1, 30};
    spiral_.Refresh();
    Frames(1);
    EXPECT_EQ(mesh().revision(), revision) << "off: left to Rebuild";
}

TEST_F(SplineMeshGeneratorTest, MissingPartsLeaveAnEmptyMeshOrAnError) {
    generator_.shapeInput = nullptr;
    EXPECT_FALSE(generator_.Rebuild());
    EXPECT_TRUE(mesh().vertices.empty());
    generator_.shapeInput = &shape_;
    // A single point has no edge to sweep, so Rebuild() refuses it just as it refuses a missing
    // shape.
    shape_.points.resize(1);
    EXPECT_FALSE(generator_.Rebuild());
    EXPECT_TRUE(mesh().indices.empty());

    engine::LogCapture log;
    GameObject& bare = GameObject::Create("Bare");
    auto& lonely = bare.AddComponent<SplineMeshGenerator>();
    // Both inputs are valid, which leaves the absent MeshRenderer as the reason for the failure
    // and the logged message.
    lonely.pathInput = &path_;
    lonely.shapeInput = &shape_;
    EXPECT_FALSE(lonely.Rebuild());
    EXPECT_EQ(log.count("has no MeshRenderer beside it"), 1);
}

}  // namespace

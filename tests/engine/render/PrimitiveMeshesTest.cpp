// The shared primitive meshes and the Mesh checks the renderer relies on.

#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Mesh;
using engine::PrimitiveType;

struct PrimitiveCase {
    const char* name;
    PrimitiveType type;
    // Half sizes, as in the mesh's bounds: a unit cube has 0.5 on each axis.
    glm::vec3 extents;
    bool closed;  // a convex solid around the origin: every face looks away from it
};

// The quad is not closed: it lies in the plane z = 0 through the origin, so the product of its
// face direction and its centre is 0, which the outward test would count as facing inward.
const PrimitiveCase kPrimitives[] = {
    {"Box", PrimitiveType::Box, {0.5f, 0.5f, 0.5f}, true},
    {"RoundedBox", PrimitiveType::RoundedBox, {0.5f, 0.5f, 0.5f}, true},
    {"Sphere", PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, true},
    {"Tube", PrimitiveType::Tube, {0.5f, 0.5f, 0.5f}, true},
    {"Quad", PrimitiveType::Quad, {0.5f, 0.5f, 0.0f}, false},
};

TEST(PrimitiveMeshes, AreWellFormedUnitShapesWithUnitNormalsAndOutwardTriangles) {
    for (const PrimitiveCase& c : kPrimitives) {
        SCOPED_TRACE(c.name);
        const Mesh* mesh = engine::PrimitiveMesh(c.type);
        ASSERT_NE(mesh, nullptr);
        // This comes before the loops because they use the indices unchecked; EXPECT lets the test
        // go on, so a failure here also casts doubt on what follows.
        EXPECT_EQ(mesh->Validate(), "");
        EXPECT_GT(mesh->triangleCount(), 0u);
        EXPECT_NEAR(mesh->bounds.center.x, 0.0f, 1e-5f);
        EXPECT_NEAR(mesh->bounds.center.y, 0.0f, 1e-5f);
        EXPECT_NEAR(mesh->bounds.center.z, 0.0f, 1e-5f);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(mesh->bounds.extents[axis], c.extents[axis], 1e-5f) << axis;

        for (const glm::vec3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f);
        // Bad triangles are counted and reported once per shape, which keeps a wrongly wound mesh
        // from printing a failure for each triangle.
        int inward = 0;
        int againstNormals = 0;
        int degenerate = 0;
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            const std::uint32_t ia = mesh->indices[t], ib = mesh->indices[t + 1], ic = mesh->indices[t + 2];
            const glm::vec3 a = mesh->vertices[ia], b = mesh->vertices[ib], c3 = mesh->vertices[ic];
            // The cross product points to the side the winding faces, and its length is twice the
            // triangle's area. A sliver near zero has no reliable direction, so it is counted and
            // left out of the two facing checks.
            const glm::vec3 face = glm::cross(b - a, c3 - a);
            if (glm::length(face) < 1e-7f) {
                ++degenerate;
                continue;
            }
            // The sum needs no normalising, since just the sign of the product is used.
            const glm::vec3 normals = mesh->normals[ia] + mesh->normals[ib] + mesh->normals[ic];
            if (glm::dot(face, normals) <= 0.0f) ++againstNormals;
            // In a convex solid around the origin, the triangle's centre itself points outwards,
            // so a face turned away from it looks into the solid.
            if (c.closed && glm::dot(face, (a + b + c3) / 3.0f) <= 0.0f) ++inward;
        }
        EXPECT_EQ(degenerate, 0);
        EXPECT_EQ(againstNormals, 0) << "triangles wound against their vertex normals";
        EXPECT_EQ(inward, 0) << "triangles facing into the solid";
    }
}

TEST(PrimitiveMeshes, CurvedSurfacesLieWhereTheirShapeSays) {
    const Mesh& sphere = *engine::PrimitiveMesh(PrimitiveType::Sphere);
    for (std::size_t i = 0; i < sphere.vertices.size(); ++i) {
        ASSERT_NEAR(glm::length(sphere.vertices[i]), 0.5f, 1e-5f);
        // The radius is 0.5, so twice the position is the unit normal expected there, and the
        // product of two equal unit vectors is 1.
        ASSERT_NEAR(glm::dot(sphere.normals[i], sphere.vertices[i] * 2.0f), 1.0f, 1e-4f) << "radial normal";
    }
    // Tube: side vertices at radius 0.5 about z with radial normals; caps at the ends facing along z.
    const Mesh& tube = *engine::PrimitiveMesh(PrimitiveType::Tube);
    int side = 0;
    for (std::size_t i = 0; i < tube.vertices.size(); ++i) {
        const glm::vec3 v = tube.vertices[i];
        const glm::vec3 n = tube.normals[i];
        // Rim positions can belong to both the side and a cap, so the normal tells them apart: a
        // side normal has no z part.
        if (std::fabs(n.z) < 1e-6f) {
            ++side;
            EXPECT_NEAR(std::hypot(v.x, v.y), 0.5f, 1e-5f);
            EXPECT_NEAR(glm::dot(n, glm::vec3(v.x, v.y, 0) * 2.0f), 1.0f, 1e-4f);
        } else {
            EXPECT_NEAR(std::fabs(v.z), 0.5f, 1e-6f);
            EXPECT_EQ(n.z, v.z > 0 ? 1.0f : -1.0f);
        }
    }
    // Without a minimum, a tube made of caps alone would pass the loop.
    EXPECT_GE(side, 32);
    // Rounded box: every side vertex lies on the rounded outline, whose corners are cut off.
    const Mesh& rounded = *engine::PrimitiveMesh(PrimitiveType::RoundedBox);
    for (const glm::vec3& v : rounded.vertices) {
        // The absolute value folds the four corners into one, and the subtraction leaves how far
        // the point reaches past the straight part of each side. A sharp corner at (0.5, 0.5)
        // would leave (r, r), whose length 1.41 r exceeds the radius r; a point in the middle of a
        // side leaves at most r. Height y plays no part.
        const glm::vec2 corner = glm::max(glm::abs(glm::vec2(v.x, v.z)) - (0.5f - engine::kRoundedBoxRadius), 0.0f);
        EXPECT_LE(glm::length(corner), engine::kRoundedBoxRadius + 1e-5f) << v.x << " " << v.z;
    }
    // The quad faces -z and maps its corners to the picture's corners.
    const Mesh& quad = *engine::PrimitiveMesh(PrimitiveType::Quad);
    ASSERT_EQ(quad.uvs.size(), quad.vertices.size());
    for (std::size_t i = 0; i < quad.vertices.size(); ++i) {
        EXPECT_EQ(quad.normals[i], glm::vec3(0, 0, -1));
        // For example the vertex (-0.5, 0.5) has the uv (0, 1).
        EXPECT_NEAR(quad.uvs[i].x, quad.vertices[i].x + 0.5f, 1e-6f);
        EXPECT_NEAR(quad.uvs[i].y, quad.vertices[i].y + 0.5f, 1e-6f);
    }
    EXPECT_EQ(engine::PrimitiveMesh(PrimitiveType::None), nullptr);
}

TEST(Mesh, ValidateNamesWhatTheRendererCouldNotDraw) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.normals.assign(3, glm::vec3(0, 0, 1));
    mesh.indices = {0, 1, 2};
    EXPECT_EQ(mesh.Validate(), "");
    struct Broken {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(Mesh&);
        const char* message;
    };
    const Broken broken[] = {
        {"normal missing", [](Mesh& m) { m.normals.pop_back(); }, "2 normals for 3 vertices"},
        {"uvs short", [](Mesh& m) { m.uvs.assign(1, glm::vec2(0)); }, "1 uvs for 3 vertices"},
        {"index past the end", [](Mesh& m) { m.indices[1] = 3; }, "index 3 past the last of 3 vertices"},
        {"half a triangle", [](Mesh& m) { m.indices.push_back(0); }, "4 indices is not a whole number of triangles"},
    };
    for (const Broken& b : broken) {
        // Each case spoils its own copy, so the message can come from that one fault.
        Mesh copy = mesh;
        b.spoil(copy);
        EXPECT_EQ(copy.Validate(), b.message) << b.name;
    }
}

TEST(Mesh, ClearKeepsStorageAndEveryChangeMovesTheRevision) {
    // A copy, because the primitive is shared and clearing it would empty it for its other users.
    Mesh mesh = *engine::PrimitiveMesh(PrimitiveType::Sphere);
    const std::size_t count = mesh.vertices.size();
    // Taken before Clear, so a reallocation at any later step shows as a different address.
    const glm::vec3* storage = mesh.vertices.data();
    const std::uint64_t before = mesh.revision();
    mesh.Clear();
    EXPECT_TRUE(mesh.vertices.empty() && mesh.normals.empty() && mesh.indices.empty());
    EXPECT_GT(mesh.revision(), before);
    EXPECT_EQ(mesh.bounds.size(), glm::vec3(0.0f));

    // Refilled to its old size, it writes into the same storage.
    mesh.vertices.push_back({1, 2, 3});
    // Together with (1, 2, 3) this point spans the bounds expected at the end; the filler points
    // (0, 3, 3) lie inside and do not widen them.
    mesh.vertices.push_back({-1, 4, 3});
    while (mesh.vertices.size() < count) mesh.vertices.push_back({0, 3, 3});
    EXPECT_EQ(mesh.vertices.data(), storage);

    const std::uint64_t cleared = mesh.revision();
    // Recalculating the bounds counts as a change too, so the revision must pass the value read
    // after the refill.
    mesh.RecalculateBounds();
    EXPECT_GT(mesh.revision(), cleared);
    EXPECT_EQ(mesh.bounds.min(), glm::vec3(-1, 2, 3));
    EXPECT_EQ(mesh.bounds.max(), glm::vec3(1, 4, 3));
}

}  // namespace

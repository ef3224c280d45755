/*
 * Sweeps a 2D outline along a path into a triangle mesh. LateUpdate compares the current inputs
 * with the copies and revision kept from the last build and calls Rebuild when they differ.
 * Rebuild records that state, asks RingCount how many rings to make, places the outline in the
 * path's frame at each ring, and joins neighbouring rings with two triangles per edge. The path
 * must have been refreshed after its points changed, since both the shape of the sweep and the
 * change check rest on that.
 */
#include "engine/spline/SplineMeshGenerator.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

int SplineMeshGenerator::RingCount() const {
    if (!pathInput || !shapeInput || pathInput->controlPoints().size() < 2 || shapeInput->points.size() < 2) return 0;
    const double spans = static_cast<double>(pathInput->controlPoints().size() - 1);
    const double byLength = std::ceil(static_cast<double>(pathInput->length()) * std::max(segmentsPerUnit, 0.0f));
    // Three control points over a length of 10 at 4 segments per unit give max(40, 2 * 4) + 1 = 41
    // rings.
    double rings = std::max(byLength, spans * kMinRingsPerSpan) + 1.0;
    // Whole rings that fit the vertex limit. Up to 256 shape points kMaxRings is at least as
    // strict; with 257 this allows only 16320 rings.
    const double byVertices = static_cast<double>(kMaxVertices / static_cast<std::int64_t>(shapeInput->points.size()));
    rings = std::min({rings, static_cast<double>(kMaxRings), byVertices});
    // Two rings are the least that span a surface, and Rebuild divides by rings - 1.
    return std::max(static_cast<int>(rings), 2);
}

glm::mat4 SplineMeshGenerator::PathToLocal() const {
    // On a shared object the result is exactly the identity. Multiplying the matrix by its inverse
    // would leave rounding that varies as the object moves, and NeedsRebuild compares exactly.
    if (!pathInput || &pathInput->transform() == &transform()) return glm::mat4(1.0f);
    return transform().worldToLocalMatrix() * pathInput->transform().localToWorldMatrix();
}

bool SplineMeshGenerator::Rebuild() {
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer) {
        Log::Error("SplineMeshGenerator on \"" + gameObject().name() + "\" has no MeshRenderer beside it");
        return false;
    }
    Mesh& mesh = renderer->ownMesh();
    mesh.Clear();

    // Recorded before the ring check, so inputs that yield an empty mesh count as built and are
    // not tried again every frame until one of them changes.
    builtPath_ = pathInput;
    builtShape_ = shapeInput;
    builtRevision_ = pathInput ? pathInput->revision() : 0;
    if (shapeInput)
        builtPoints_.assign(shapeInput->points.begin(), shapeInput->points.end());
    else
        builtPoints_.clear();
    builtClosed_ = shapeInput && shapeInput->closed;
    builtSegmentsPerUnit_ = segmentsPerUnit;
    builtPathToLocal_ = PathToLocal();
    built_ = true;

    const int rings = RingCount();
    if (rings == 0) {
        mesh.RecalculateBounds();
        return false;
    }

    const SplineShape& shape = *shapeInput;
    shape.Normals(shapeNormals_);
    const std::size_t perRing = shape.points.size();
    const glm::mat4 toLocal = builtPathToLocal_;
    // The inverse transpose keeps normals perpendicular to the surface when the placement scales
    // unevenly; the plain matrix would tilt them.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toLocal)));
    for (int r = 0; r < rings; ++r) {
        // Divided by rings - 1 so that the first ring sits at 0 and the last exactly at 1: five
        // rings fall at 0, 0.25, 0.5, 0.75 and 1.
        const float relative = static_cast<float>(r) / static_cast<float>(rings - 1);
        const glm::vec3 centre = pathInput->LocalPointAt(relative);
        const glm::mat3 frame = glm::mat3_cast(pathInput->LocalRotationAt(relative));
        for (std::size_t j = 0; j < perRing; ++j) {
            const glm::vec3 p = centre + frame * glm::vec3(shape.points[j], 0.0f);
            const glm::vec3 n = frame * glm::vec3(shapeNormals_[j], 0.0f);
            mesh.vertices.push_back(glm::vec3(toLocal * glm::vec4(p, 1.0f)));
            const glm::vec3 local = normalMatrix * n;
            const float len = glm::length(local);
            mesh.normals.push_back(len > 0.0f ? local / len : n);
        }
    }

    // Along the shape first, then along the path: that order faces right of the shape's travel.
    // Faces to the left, or a mirroring placement, turn every triangle over.
    const bool flip = !shape.FacesRightOfTravel() != (glm::determinant(glm::mat3(toLocal)) < 0.0f);
    const std::size_t edges = shape.closed ? perRing : perRing - 1;
    for (int r = 0; r + 1 < rings; ++r) {
        const auto ring = static_cast<std::uint32_t>(static_cast<std::size_t>(r) * perRing);
        const auto next = static_cast<std::uint32_t>(ring + perRing);
        for (std::size_t j = 0; j < edges; ++j) {
            const auto j0 = static_cast<std::uint32_t>(j);
            const auto j1 = static_cast<std::uint32_t>((j + 1) % perRing);
            // The corners of one quad, going round it. With 4 points per ring, r = 1 and j = 3 on
            // a closed shape, a = 7, b = 4, c = 8 and d = 11.
            const std::uint32_t a = ring + j0, b = ring + j1, c = next + j1, d = next + j0;
            if (flip)
                mesh.indices.insert(mesh.indices.end(), {a, c, b, a, d, c});
            else
                mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
        }
    }
    mesh.RecalculateBounds();
    return true;
}

bool SplineMeshGenerator::NeedsRebuild() const {
    if (!built_) return true;
    if (builtPath_ != pathInput || builtShape_ != shapeInput || builtSegmentsPerUnit_ != segmentsPerUnit) return true;
    if (pathInput && pathInput->revision() != builtRevision_) return true;
    // The points are compared by value with the copy from the last build, so edits made in place
    // are noticed.
    if (shapeInput && (shapeInput->closed != builtClosed_ || shapeInput->points != builtPoints_)) return true;
    return PathToLocal() != builtPathToLocal_;
}

void SplineMeshGenerator::LateUpdate() {
    if (autoRebuild && NeedsRebuild()) Rebuild();
}

void SplineMeshGenerator::Fields(FieldVisitor& v) {
    v.Reference("shapeInput", shapeInput);
    v.Reference("pathInput", pathInput);
    // The copied mesh was built from the copied inputs.
    v.Internal("builtPath", builtPath_);
    v.Internal("builtShape", builtShape_);
    v.Field("autoRebuild", autoRebuild);
    v.Range("segmentsPerUnit", segmentsPerUnit, 0.0f, 1000.0f);
}

}  // namespace engine

#pragma once
// SplineMeshGenerator: sweeps a SplineShape along a SplinePath into the own mesh of the
// MeshRenderer beside it, in the generator object's local space.
// - rings: max(ceil(length * segmentsPerUnit), spans * kMinRingsPerSpan) + 1, evenly spaced by arc
//   length; each ring is the shape placed in the path's frame there (LocalRotationAt)
// - vertices = rings * shape points; smooth normals from the shape's point normals; a closed shape
//   joins its last point to its first, an open one does not; no end caps
// - the mesh's storage is reused, so rebuilding to the same size allocates nothing
// With autoRebuild the mesh is rebuilt in LateUpdate whenever the path was refreshed, the shape's
// points, the inputs or the placement of the path relative to the generator changed since the last
// build.
// Does not: cap the ends, make uvs, or follow shape changes without autoRebuild or Rebuild.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class MeshRenderer;
class SplinePath;
class SplineShape;

class SplineMeshGenerator final : public Component {
    RR_COMPONENT(SplineMeshGenerator)
public:
    /// Rings between two control points at least, however short the span.
    static constexpr int kMinRingsPerSpan = 4;
    /// Most rings (and most vertices) a mesh gets; a longer sweep is spread over these.
    static constexpr int kMaxRings = 1 << 14;
    static constexpr std::int64_t kMaxVertices = std::int64_t{1} << 22;

    SplineShape* shapeInput = nullptr;  ///< must outlive the generator (usually the same tree)
    SplinePath* pathInput = nullptr;    ///< likewise
    bool autoRebuild = true;
    float segmentsPerUnit = 4.0f;       ///< rings per unit of path length (local units of the path)

    /// Rings the next Rebuild makes for the current inputs (0 without them).
    int RingCount() const;
    /// Rebuilds the mesh now. Without a MeshRenderer beside it logs an error and returns false;
    /// without both inputs, a shape of at least 2 points or a path of at least 2 points, the mesh is
    /// left empty and it returns false.
    bool Rebuild();

    void Fields(FieldVisitor& v) override;

protected:
    void LateUpdate() override;

private:
    bool NeedsRebuild() const;
    glm::mat4 PathToLocal() const;

    // What the last build was made from (for autoRebuild).
    const SplinePath* builtPath_ = nullptr;
    const SplineShape* builtShape_ = nullptr;
    std::uint64_t builtRevision_ = 0;
    std::vector<glm::vec2> builtPoints_;
    bool builtClosed_ = false;
    float builtSegmentsPerUnit_ = 0.0f;
    glm::mat4 builtPathToLocal_{1.0f};
    bool built_ = false;
    std::vector<glm::vec2> shapeNormals_;  // scratch, kept for its storage
};

}  // namespace engine

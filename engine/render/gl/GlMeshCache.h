#pragma once
// GlMeshCache: meshes on the GPU, keyed by Mesh::id(). A mesh is uploaded the first time it is
// drawn, uploaded again when its revision moves on, and dropped when it has not been drawn for
// kKeepFrames frames. A mesh that fails Mesh::Validate is logged once (per revision) and not drawn.
// Each entry's vertex array holds the mesh's positions, normals and indices and has the instance
// attributes (model matrix, colour, emission) enabled with a divisor of 1; the draw code points
// them into its instance buffer.

#include "engine/render/gl/GlObjects.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Mesh;
}

namespace engine::gl {

struct GlMesh {
    GlVertexArray vertexArray;
    GlBuffer vertices;  // position and normal, interleaved
    GlBuffer indices;
    GLsizei indexCount = 0;
    std::uint64_t revision = 0;
    std::uint64_t lastUsedFrame = 0;
    bool drawable = false;  // false: empty or invalid, skipped
};

class GlMeshCache {
public:
    /// Frames a mesh stays uploaded without being drawn (five seconds at 60 frames a second).
    static constexpr std::uint64_t kKeepFrames = 300;

    /// The mesh ready to draw (uploaded now if it is new or changed), or null when it cannot be drawn.
    /// May change the bound vertex array and array buffer.
    const GlMesh* Get(const Mesh& mesh, std::uint64_t frame);
    /// Drops the meshes not drawn since `frame` - kKeepFrames.
    void DropUnused(std::uint64_t frame);

    std::size_t size() const { return meshes_.size(); }
    /// Uploads made so far, first ones and re-uploads.
    std::uint64_t uploads() const { return uploads_; }

private:
    void Upload(const Mesh& mesh, GlMesh& entry);

    std::unordered_map<std::uint64_t, std::unique_ptr<GlMesh>> meshes_;
    std::vector<float> staging_;
    std::uint64_t uploads_ = 0;
};

}  // namespace engine::gl

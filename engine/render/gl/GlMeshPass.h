#pragma once
// GlMeshPass: draws a camera pass's meshes. Opaque meshes first, grouped by mesh so that each mesh
// is one instanced draw call (nearest first within a call, and the calls in the order of their
// nearest instance, so the depth test spares the most shading); then the ones with alpha below 1,
// farthest first, blended without writing depth. Instances whose model matrix mirrors (negative
// determinant) go in calls of their own with the front face turned, so culling keeps the outside.

#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlObjects.h"
#include "engine/render/gl/GlProgram.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

class GlMeshCache;

class GlMeshPass {
public:
    bool Build(std::string& error);
    /// Draws the pass's meshes into the bound framebuffer; depth test and writes are on for the
    /// opaque ones. Adds to `stats`.
    void Draw(const CameraPass& pass, GlMeshCache& meshes, std::uint64_t frame, RenderStats& stats);

private:
    struct Key {
        const Mesh* mesh;
        std::uint64_t meshId;
        float distance;  // squared, camera to the model's origin
        std::uint32_t draw;
        bool transparent;
        bool mirrored;
    };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 emission;  // x; the rest pads the record to 16-byte columns
    };
    struct Batch {
        const Mesh* mesh;
        std::uint32_t first;
        std::uint32_t count;
        float nearest;  // squared distance of its nearest instance
        bool transparent;
        bool mirrored;
    };

    void Gather(const CameraPass& pass);

    GlProgram program_;
    GLint viewProjection_ = -1, cameraPosition_ = -1, toLight_ = -1, lightColor_ = -1, ambient_ = -1;
    GLint fogColor_ = -1, fogRange_ = -1;
    GlStreamBuffer instanceBuffer_;
    std::vector<Key> keys_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
};

}  // namespace engine::gl

#pragma once
// GlWorldQuadPass: draws a camera pass's world sprites (textured quads, in the order given, one
// call per run of the same texture) and then its billboards (camera-facing soft spots: the
// alpha-blended ones, then the additive ones, one call each). All are fogged like the meshes and
// drawn with the depth test on and depth writes off, both sides showing.

#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlObjects.h"
#include "engine/render/gl/GlProgram.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

class GlTextureCache;

class GlWorldQuadPass {
public:
    bool Build(std::string& error);
    void Draw(const CameraPass& pass, GlTextureCache& textures, GlQuadIndices& quadIndices, std::uint64_t frame,
              RenderStats& stats);

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    struct Run {
        const Sprite* sprite;
        std::uint32_t firstQuad;
        std::uint32_t quads;
    };
    struct Uniforms {
        GLint viewProjection = -1, cameraPosition = -1, fogColor = -1, fogRange = -1, texture = -1, additive = -1;
    };

    void Gather(const CameraPass& pass);
    void Bind(const GlProgram& program, const Uniforms& uniforms, const CameraPass& pass) const;
    static Uniforms Locate(const GlProgram& program);

    GlProgram spriteProgram_;
    GlProgram billboardProgram_;
    Uniforms sprite_;
    Uniforms billboard_;
    GlVertexArray vertexArray_;
    GlStreamBuffer vertexBuffer_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::uint32_t spriteQuads_ = 0;
    std::uint32_t alphaSpots_ = 0;
    std::uint32_t additiveSpots_ = 0;
};

}  // namespace engine::gl

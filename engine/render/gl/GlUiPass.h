#pragma once
// GlUiPass: draws the frame's UI quads in order over everything, without depth: corners mapped from
// the canvas to drawable pixels by the frame's uiScale and uiOffset, textured (white for none) and
// tinted, the radial fill cut in the shader, a clipped quad scissored to its clip. One draw call per
// run of quads with the same texture and clip.

#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlObjects.h"
#include "engine/render/gl/GlProgram.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

class GlTextureCache;

class GlUiPass {
public:
    bool Build(std::string& error);
    void Draw(const RenderFrame& frame, GlTextureCache& textures, GlQuadIndices& quadIndices, std::uint64_t frameNumber,
              RenderStats& stats);
    /// The drawable-pixel box (x, y, width, height) a scissor keeps for `clip` in this frame.
    static glm::ivec4 ScissorBox(const RenderFrame& frame, const UiClip& clip);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;
        float fill;
    };
    struct Run {
        const Sprite* texture;
        UiClip clip;
        std::uint32_t firstQuad;
        std::uint32_t quads;
    };

    GlProgram program_;
    GLint viewport_ = -1;
    GlVertexArray vertexArray_;
    GlStreamBuffer vertexBuffer_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace engine::gl

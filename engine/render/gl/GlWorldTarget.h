#pragma once
// GlWorldTarget: where the GL backend draws the world when it is drawn below the window's
// resolution (the render resolution or the quality level's scale): an offscreen colour and depth
// target of that size, multisampled when the level asks for it (resolved into a texture), then
// stretched over the window with linear filtering before the user interface is drawn sharp on top.
// The targets are made again only when the size or the samples change.
// Does not: draw the world itself (the passes do, into whatever framebuffer is bound).

#include "engine/render/gl/GlObjects.h"
#include "engine/render/gl/GlProgram.h"

#include <glm/glm.hpp>

#include <string>

namespace engine::gl {

class GlWorldTarget {
public:
    GlWorldTarget() = default;
    ~GlWorldTarget();
    GlWorldTarget(const GlWorldTarget&) = delete;
    GlWorldTarget& operator=(const GlWorldTarget&) = delete;

    bool Build(std::string& error);
    /// Binds a target of `size` pixels with `samples` per pixel (0: none) and sets the viewport.
    /// False when the driver cannot make it (the world is then drawn at the window's size).
    bool Begin(glm::ivec2 size, int samples);
    /// Resolves what was drawn and stretches it over the window's framebuffer of `windowSize`.
    void End(glm::ivec2 windowSize, const GlVertexArray& noVertices);

private:
    void Release();

    GlProgram stretch_;
    GLint image_ = -1;
    GlTexture texture_;
    GLuint resolve_ = 0;       // framebuffer of the texture (drawn into when not multisampled)
    GLuint resolveDepth_ = 0;  // renderbuffer
    GLuint multi_ = 0;         // multisampled framebuffer, with its two renderbuffers
    GLuint multiColor_ = 0;
    GLuint multiDepth_ = 0;
    glm::ivec2 size_{0};
    int samples_ = -1;
};

}  // namespace engine::gl

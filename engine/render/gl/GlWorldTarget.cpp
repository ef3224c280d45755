/*
 * Redirects drawing into an offscreen framebuffer and then copies the picture to the window with a
 * full-screen triangle. Build links the copying program; after that each frame calls Begin, draws,
 * and calls End. If Begin returns false, the window's framebuffer is bound and End should not
 * follow. A nonzero multi_ marks the multisampled case for both Begin and End.
 */
#include "engine/render/gl/GlWorldTarget.h"

#include <algorithm>

namespace engine::gl {
namespace {

// Positions come from gl_VertexID alone, so no vertex buffer is read: id 1 gives x = 4 - 1 = 3, id
// 2 gives y = 3. The uvs reach 2 at the far corners, which puts 0 to 1 exactly over the visible
// part.
const char* const kStretchVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    // One triangle covering the screen: (-1,-1), (3,-1), (-1,3).
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Alpha is forced to 1, so whatever alpha the world's blending left behind does not reach the
// window.
const char* const kStretchFragment = R"(#version 330 core
uniform sampler2D uImage;
in vec2 vUv;
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(texture(uImage, vUv).rgb, 1.0); }
)";

}  // namespace

GlWorldTarget::~GlWorldTarget() { Release(); }

bool GlWorldTarget::Build(std::string& error) {
    if (!stretch_.Build("world stretch", kStretchVertex, kStretchFragment, error)) return false;
    image_ = stretch_.Uniform("uImage");
    return true;
}

// Zero handles are skipped, so this also works on a half-made or empty target. The texture stays,
// as Begin gives it new storage; resetting the size and samples makes the next Begin build again.
void GlWorldTarget::Release() {
    if (resolve_) glDeleteFramebuffers(1, &resolve_);
    if (multi_) glDeleteFramebuffers(1, &multi_);
    const GLuint buffers[] = {resolveDepth_, multiColor_, multiDepth_};
    for (GLuint b : buffers)
        if (b) glDeleteRenderbuffers(1, &b);
    resolve_ = resolveDepth_ = multi_ = multiColor_ = multiDepth_ = 0;
    size_ = glm::ivec2(0);
    samples_ = -1;
}

bool GlWorldTarget::Begin(glm::ivec2 size, int samples) {
    if (size != size_ || samples != samples_) {
        Release();
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::clamp(samples, 0, maxSamples);
        glBindTexture(GL_TEXTURE_2D, texture_.id());
        // A null pointer allocates storage without filling it, replacing that of the previous
        // size.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &resolve_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolve_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.id(), 0);
        // With multisampling the texture's framebuffer needs no depth, since drawing goes to
        // multi_ and only colour is copied across.
        if (samples == 0) {
            glGenRenderbuffers(1, &resolveDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
        } else {
            glGenFramebuffers(1, &multi_);
            glBindFramebuffer(GL_FRAMEBUFFER, multi_);
            glGenRenderbuffers(1, &multiColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, multiColor_);
            // Colour and depth must have the same sample count, or the framebuffer is incomplete.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multiColor_);
            glGenRenderbuffers(1, &multiDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, multiDepth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multiDepth_);
        }
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Release();
            return false;
        }
        size_ = size;
        samples_ = samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, multi_ ? multi_ : resolve_);
    glViewport(0, 0, size.x, size.y);
    return true;
}

void GlWorldTarget::End(glm::ivec2 windowSize, const GlVertexArray& noVertices) {
    if (multi_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multi_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_);
        // A multisample resolve needs source and destination rectangles of equal size, so the
        // stretching has to be a separate step.
        glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowSize.x, windowSize.y);
    // The passes may leave blending or a scissor on, either of which would spoil a plain copy over
    // the whole window.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    stretch_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glUniform1i(image_, 0);
    // The core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes.
    glBindVertexArray(noVertices.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Gives whatever is drawn next a fresh window depth; this relies on depth writes being on.
    glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::gl

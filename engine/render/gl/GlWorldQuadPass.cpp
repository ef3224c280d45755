/*
 * Builds world-space quads on the CPU for sprites and billboards and draws them from one shared
 * vertex buffer with two programs. Gather lays the buffer out as sprites, then alpha billboards,
 * then additive ones, and leaves the three counts from which Draw works out its offsets. Build
 * must succeed before the first Draw. Nothing is sorted by depth here, so within each group the
 * caller's order decides how translucent quads overlap.
 */
#include "engine/render/gl/GlWorldQuadPass.h"

#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextureCache.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

bool GlWorldQuadPass::Build(std::string& error) {
    if (!spriteProgram_.Build("sprite", shaders::kWorldQuadVertex, shaders::kSpriteFragment, error)) return false;
    if (!billboardProgram_.Build("billboard", shaders::kWorldQuadVertex, shaders::kBillboardFragment, error))
        return false;
    sprite_ = Locate(spriteProgram_);
    billboard_ = Locate(billboardProgram_);
    spriteProgram_.Use();
    // Just the sprite program gets a sampler unit; the billboard shader makes its spot without a
    // texture.
    glUniform1i(sprite_.texture, 0);

    namespace attr = shaders::attr;
    glBindVertexArray(vertexArray_.id());
    // Must be bound before the attribute pointers, which capture the current array buffer; Draw
    // then only rebinds the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(attr::kPosition);
    glVertexAttribPointer(attr::kPosition, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(attr::kUv);
    glVertexAttribPointer(attr::kUv, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(attr::kColor);
    glVertexAttribPointer(attr::kColor, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

// Both programs share this set of locations so that one Bind can serve them.
GlWorldQuadPass::Uniforms GlWorldQuadPass::Locate(const GlProgram& program) {
    Uniforms u;
    u.viewProjection = program.Uniform("uViewProjection");
    u.cameraPosition = program.Uniform("uCameraPosition");
    u.fogColor = program.Uniform("uFogColor");
    u.fogRange = program.Uniform("uFogRange");
    u.texture = program.Uniform("uTexture");
    u.additive = program.Uniform("uAdditive");
    return u;
}

// Changing the order in which quads are appended here breaks the offsets in Draw, which assume
// sprites first and additive billboards last.
void GlWorldQuadPass::Gather(const CameraPass& pass) {
    vertices_.clear();
    runs_.clear();
    // Sprites: the unit quad of the xy plane through the model matrix, corners counter-clockwise
    // from the bottom left with the picture's uvs.
    static constexpr glm::vec2 kCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const SpriteDraw& s : pass.sprites) {
        // Taken before the push, so it is this quad's own index: with 8 vertices stored, the next
        // quad is number 2.
        const auto quad = static_cast<std::uint32_t>(vertices_.size() / 4);
        for (const glm::vec2& c : kCorners)
            vertices_.push_back({glm::vec3(s.model * glm::vec4(c, 0.0f, 1.0f)), c + glm::vec2(0.5f), s.color});
        if (!runs_.empty() && runs_.back().sprite == s.sprite)
            ++runs_.back().quads;
        else
            runs_.push_back({s.sprite, quad, 1});
    }
    spriteQuads_ = static_cast<std::uint32_t>(pass.sprites.size());

    // Billboards face the camera: their corners go along the view's right and up axes.
    const glm::vec3 right = glm::normalize(glm::vec3(pass.view[0][0], pass.view[1][0], pass.view[2][0]));
    const glm::vec3 up = glm::normalize(glm::vec3(pass.view[0][1], pass.view[1][1], pass.view[2][1]));
    const auto addSpots = [&](BlendMode mode) {
        std::uint32_t count = 0;
        for (const Billboard& b : pass.billboards) {
            if (b.blend != mode) continue;
            // r is half the side: for size 2, r is 1 and a corner at 0.5 moves 0.5 * 2 * 1 = 1
            // from the centre, so the quad is 2 wide. The uvs run from -1 to 1 with zero at the
            // centre, unlike a sprite's 0 to 1.
            const float r = b.size * 0.5f;
            for (const glm::vec2& c : kCorners)
                vertices_.push_back({b.position + (right * c.x + up * c.y) * (2.0f * r), c * 2.0f, b.color});
            ++count;
        }
        return count;
    };
    // Each call walks the whole list and appends its own blend mode, so the order of these two
    // calls fixes the layout.
    alphaSpots_ = addSpots(BlendMode::Alpha);
    additiveSpots_ = addSpots(BlendMode::Additive);
}

void GlWorldQuadPass::Bind(const GlProgram& program, const Uniforms& u, const CameraPass& pass) const {
    program.Use();
    // The view applies first, then the projection; matrix order matters.
    const glm::mat4 viewProjection = pass.projection * pass.view;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(pass.position));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(glm::vec3(pass.fogColor)));
    // The third component is the fog switch, 1 or 0, so both programs run the same way with fog
    // off.
    glUniform3f(u.fogRange, pass.fogStart, pass.fogEnd, pass.fog ? 1.0f : 0.0f);
}

void GlWorldQuadPass::Draw(const CameraPass& pass, GlTextureCache& textures, GlQuadIndices& quadIndices,
                           std::uint64_t frame, RenderStats& stats) {
    if (pass.sprites.empty() && pass.billboards.empty()) return;
    Gather(pass);
    glBindVertexArray(vertexArray_.id());
    vertexBuffer_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    // Asks for indices for all quads of both kinds, since the later draws start partway into the
    // same index buffer.
    quadIndices.Bind(vertices_.size() / 4);

    glEnable(GL_DEPTH_TEST);
    // Quads are still hidden by nearer geometry, but translucent pixels leave no depth that would
    // hide what is drawn behind them later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const auto drawQuads = [&](std::uint32_t firstQuad, std::uint32_t quads) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(firstQuad) * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(quads * 2);
    };

    if (spriteQuads_ > 0) {
        Bind(spriteProgram_, sprite_, pass);
        glActiveTexture(GL_TEXTURE0);
        for (const Run& run : runs_) {
            glBindTexture(GL_TEXTURE_2D, textures.Get(run.sprite, frame));
            drawQuads(run.firstQuad, run.quads);
        }
    }
    if (alphaSpots_ + additiveSpots_ > 0) {
        Bind(billboardProgram_, billboard_, pass);
        if (alphaSpots_ > 0) {
            glUniform1f(billboard_.additive, 0.0f);
            drawQuads(spriteQuads_, alphaSpots_);
        }
        if (additiveSpots_ > 0) {
            // Adds the colour without dimming what lies beneath; it follows the alpha draw, which
            // needs the blend function set earlier.
            glBlendFunc(GL_ONE, GL_ONE);
            glUniform1f(billboard_.additive, 1.0f);
            drawQuads(spriteQuads_ + alphaSpots_, additiveSpots_);
        }
        stats.billboards += static_cast<int>(alphaSpots_ + additiveSpots_);
    }
    glBindVertexArray(0);
    // Depth clears obey this mask, so leaving it off would stop a later glClear from resetting the
    // depth buffer.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl

/*
 * Turns the frame's UI quads into one vertex array and a list of runs, then draws the runs in
 * order. Build must succeed once before Draw, since it links the program and records the vertex
 * layout. Draw refills the vectors each time, uploads all vertices at once and steers each call by
 * an offset into the shared quad indices.
 */
#include "engine/render/gl/GlUiPass.h"

#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

// The fill a vertex carries: a turn from 0 to 1, or 2 for none (the shader cuts below 1).
float FillOf(const UiQuad& q) {
    if (q.fill != UiFill::Radial360 || q.fillAmount >= 1.0f) return 2.0f;
    return q.fillAmount > 0.0f ? q.fillAmount : 0.0f;  // NaN too: nothing shows
}

}  // namespace

// Rounds outward, so a clip from 10.2 to 20.5 at scale 1 and no offset keeps pixels 10 to 20:
// origin 10, width 11.
glm::ivec4 GlUiPass::ScissorBox(const RenderFrame& frame, const UiClip& clip) {
    // Whole pixels that the clip touches, kept inside the drawable.
    const glm::vec2 low = glm::floor(clip.min * frame.uiScale + frame.uiOffset);
    const glm::vec2 high = glm::ceil(clip.max * frame.uiScale + frame.uiOffset);
    const glm::ivec2 from = glm::clamp(glm::ivec2(low), glm::ivec2(0), frame.size);
    // Clamping from below by `from` keeps the size at zero or more, as glScissor rejects
    // negatives: in a drawable 800 wide, a clip from 900 to 950 gives origin 800, width 0.
    const glm::ivec2 to = glm::clamp(glm::ivec2(high), from, frame.size);
    return {from, to - from};
}

bool GlUiPass::Build(std::string& error) {
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    viewport_ = program_.Uniform("uViewport");
    program_.Use();
    // glUniform writes to the program in use, hence Use first; unit 0 matches the unit Draw
    // activates.
    glUniform1i(program_.Uniform("uTexture"), 0);

    namespace attr = shaders::attr;
    glBindVertexArray(vertexArray_.id());
    // glVertexAttribPointer records the buffer bound at that moment, so this bind must come before
    // the pointers below.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Vertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(attr::kPosition);
    glVertexAttribPointer(attr::kPosition, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(Vertex, position)));
    glEnableVertexAttribArray(attr::kUv);
    glVertexAttribPointer(attr::kUv, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(attr::kColor);
    glVertexAttribPointer(attr::kColor, 4, GL_FLOAT, GL_FALSE, kStride, at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(attr::kLocal);
    glVertexAttribPointer(attr::kLocal, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(Vertex, local)));
    glEnableVertexAttribArray(attr::kFill);
    glVertexAttribPointer(attr::kFill, 1, GL_FLOAT, GL_FALSE, kStride, at(offsetof(Vertex, fill)));
    glBindVertexArray(0);
    return true;
}

void GlUiPass::Draw(const RenderFrame& frame, GlTextureCache& textures, GlQuadIndices& quadIndices,
                    std::uint64_t frameNumber, RenderStats& stats) {
    if (frame.ui.empty()) return;
    static constexpr glm::vec2 kLocal[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    vertices_.clear();
    runs_.clear();
    for (const UiQuad& q : frame.ui) {
        const float fill = FillOf(q);
        for (int c = 0; c < 4; ++c)
            vertices_.push_back({q.corners[c] * frame.uiScale + frame.uiOffset, q.uvs[c], q.color, kLocal[c], fill});
        // Only neighbours merge, because reordering would change which quad covers which: textures
        // A, A, B, A make three runs. The quad's vertices are already in, so its index is the
        // count less one: for the third quad, 12 / 4 - 1 = 2.
        if (!runs_.empty() && runs_.back().texture == q.texture && runs_.back().clip == q.clip)
            ++runs_.back().quads;
        else
            runs_.push_back({q.texture, q.clip, static_cast<std::uint32_t>(vertices_.size() / 4 - 1), 1});
    }

    glBindVertexArray(vertexArray_.id());
    vertexBuffer_.Upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
    // The element buffer binding belongs to the vertex array, so ours has to be bound by now.
    quadIndices.Bind(frame.ui.size());
    program_.Use();
    glUniform2f(viewport_, static_cast<float>(std::max(frame.size.x, 1)),
                static_cast<float>(std::max(frame.size.y, 1)));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const Run& run : runs_) {
        if (run.clip.on) {
            const glm::ivec4 box = ScissorBox(frame, run.clip);
            glEnable(GL_SCISSOR_TEST);
            glScissor(box.x, box.y, box.z, box.w);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Get may bind another texture while uploading; it runs before this bind, so the run's own
        // texture is the one left bound.
        glBindTexture(GL_TEXTURE_2D, textures.Get(run.texture, frameNumber));
        // The last argument is a byte offset into the indices: a run starting at quad 2 begins at
        // 2 * 6 * 4 = 48.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(run.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(run.quads * 2);
    }
    glDisable(GL_SCISSOR_TEST);  // the next frame's clear covers the whole window
    stats.uiQuads += static_cast<int>(frame.ui.size());
    glBindVertexArray(0);
}

}  // namespace engine::gl

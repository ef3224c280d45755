/*
 * Turns the mesh list of a camera pass into instanced draw calls. Gather sorts a key for each
 * draw, writes the instance records in that order and folds neighbouring records with the same
 * mesh and state into batches; Draw uploads the records once and issues a call for each batch the
 * cache can draw. A batch is a range in the instance array, so reordering batches never moves a
 * record. Build must succeed before Draw, since it links the program and looks up the uniforms.
 */
#include "engine/render/gl/GlMeshPass.h"

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlShaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace engine::gl {

// Draw steps through the model columns by sizeof(glm::vec4) and uploads the records as raw bytes,
// so padding here would shift the attributes.
static_assert(sizeof(glm::mat4) == 64 && sizeof(glm::vec4) == 16, "instance records are tightly packed floats");

bool GlMeshPass::Build(std::string& error) {
    if (!program_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    cameraPosition_ = program_.Uniform("uCameraPosition");
    toLight_ = program_.Uniform("uToLight");
    lightColor_ = program_.Uniform("uLightColor");
    ambient_ = program_.Uniform("uAmbient");
    fogColor_ = program_.Uniform("uFogColor");
    fogRange_ = program_.Uniform("uFogRange");
    return true;
}

void GlMeshPass::Gather(const CameraPass& pass) {
    keys_.clear();
    for (std::size_t i = 0; i < pass.meshes.size(); ++i) {
        const MeshDraw& d = pass.meshes[i];
        if (!d.mesh) continue;
        const glm::vec3 offset = glm::vec3(d.model[3]) - pass.position;
        // The squared distance orders draws as the true one would, without a root: an origin 3
        // right of and 4 ahead of the camera gives 25. The determinant is negative for an odd
        // number of flipped axes, so scale (-1, 1, 1) is mirrored and (-1, -1, 1) is not.
        keys_.push_back({d.mesh, d.mesh->id(), glm::dot(offset, offset), static_cast<std::uint32_t>(i),
                         d.color.w < 1.0f, glm::determinant(glm::mat3(d.model)) < 0.0f});
    }
    // Opaque by mesh, nearest first; then blended, farthest first. The draw index settles ties,
    // so a frame always draws in the same order.
    std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
        if (a.transparent != b.transparent) return b.transparent;
        if (a.transparent) {
            if (a.distance != b.distance) return a.distance > b.distance;
            return a.draw < b.draw;
        }
        if (a.meshId != b.meshId) return a.meshId < b.meshId;
        if (a.mirrored != b.mirrored) return b.mirrored;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.draw < b.draw;
    });

    instances_.clear();
    batches_.clear();
    for (const Key& k : keys_) {
        const MeshDraw& d = pass.meshes[k.draw];
        const auto at = static_cast<std::uint32_t>(instances_.size());
        instances_.push_back({d.model, d.color, glm::vec4(d.emission, 0.0f, 0.0f, 0.0f)});
        // Only neighbours in the sorted order merge, so blended draws of one mesh share a call
        // only when no other draw lies between them in depth. Opaque draws of mesh 5 at 4 and 9
        // and of mesh 7 at 1 give batches (first 0, count 2, nearest 4) and (first 2, count 1,
        // nearest 1); the sort below then puts mesh 7 in front.
        if (!batches_.empty()) {
            Batch& last = batches_.back();
            if (last.mesh->id() == k.meshId && last.transparent == k.transparent && last.mirrored == k.mirrored) {
                ++last.count;
                continue;
            }
        }
        batches_.push_back({k.mesh, at, 1, k.distance, k.transparent, k.mirrored});
    }
    // The opaque calls, nearest first; the blended ones keep their far-to-near order.
    const auto opaqueEnd = std::find_if(batches_.begin(), batches_.end(), [](const Batch& b) { return b.transparent; });
    std::sort(batches_.begin(), opaqueEnd, [](const Batch& a, const Batch& b) {
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.first < b.first;
    });
}

void GlMeshPass::Draw(const CameraPass& pass, GlMeshCache& meshes, std::uint64_t frame, RenderStats& stats) {
    Gather(pass);
    if (batches_.empty()) return;
    instanceBuffer_.Upload(instances_.data(), instances_.size() * sizeof(Instance));

    program_.Use();
    const glm::mat4 viewProjection = pass.projection * pass.view;
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(cameraPosition_, 1, glm::value_ptr(pass.position));
    const float length = glm::length(pass.lightDirection);
    // A zero direction cannot be normalized, so the light then comes from straight above.
    const glm::vec3 toLight = length > 0.0f ? -pass.lightDirection / length : glm::vec3(0.0f, 1.0f, 0.0f);
    glUniform3fv(toLight_, 1, glm::value_ptr(toLight));
    glUniform3fv(lightColor_, 1, glm::value_ptr(pass.lightColor));
    glUniform3fv(ambient_, 1, glm::value_ptr(pass.ambient));
    glUniform3fv(fogColor_, 1, glm::value_ptr(glm::vec3(pass.fogColor)));
    glUniform3f(fogRange_, pass.fogStart, pass.fogEnd, pass.fog ? 1.0f : 0.0f);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes are wound clockwise seen from the front, and the view keeps x right and y up, so
    // front faces are clockwise on the screen; a mirroring model matrix turns that round.
    bool blending = false;
    bool mirrored = false;
    glFrontFace(GL_CW);

    namespace attr = shaders::attr;
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Instance));
    for (const Batch& batch : batches_) {
        // Get may upload and so change the bound vertex array and array buffer; both are bound
        // after it, before the instance pointers are set.
        const GlMesh* mesh = meshes.Get(*batch.mesh, frame);
        if (!mesh) continue;
        // Gather puts the opaque batches first, so this switch happens at most once in a pass and
        // never has to be undone between batches.
        if (batch.transparent && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        if (batch.mirrored != mirrored) {
            mirrored = batch.mirrored;
            glFrontFace(mirrored ? GL_CCW : GL_CW);
        }
        glBindVertexArray(mesh->vertexArray.id());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
        // OpenGL 3.3 has no base instance for draws, so the pointers are moved to the batch's
        // first record instead. With 96-byte records, first = 2 gives base 192: model columns at
        // 192, 208, 224 and 240, colour at 256, emission at 272.
        const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(Instance);
        for (unsigned column = 0; column < 4; ++column)
            glVertexAttribPointer(attr::kModel + column, 4, GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
        glVertexAttribPointer(attr::kInstanceColor, 4, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(attr::kEmission, 1, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, emission)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
        stats.meshesDrawn += static_cast<int>(batch.count);
        stats.triangles += static_cast<int>(batch.count) * (mesh->indexCount / 3);
    }
    glBindVertexArray(0);
    // Clearing depth obeys the depth mask, so leaving it off after blended meshes would make the
    // next camera pass's glClear do nothing.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl

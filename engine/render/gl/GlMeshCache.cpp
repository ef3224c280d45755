/*
 * Uploads meshes to the GPU on demand and hands out the entries to draw from. Get finds or makes
 * the entry for a mesh id, calls Upload when the mesh is new or its revision differs, and stamps
 * the entry with the frame number that DropUnused later compares. Both must therefore be given the
 * same frame counter, or entries would go too early or too late.
 */
#include "engine/render/gl/GlMeshCache.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::gl {

const GlMesh* GlMeshCache::Get(const Mesh& mesh, std::uint64_t frame) {
    auto found = meshes_.find(mesh.id());
    if (found == meshes_.end()) {
        found = meshes_.emplace(mesh.id(), std::make_unique<GlMesh>()).first;
        Upload(mesh, *found->second);
    } else if (found->second->revision != mesh.revision()) {
        Upload(mesh, *found->second);
    }
    GlMesh& entry = *found->second;
    entry.lastUsedFrame = frame;
    return entry.drawable ? &entry : nullptr;
}

void GlMeshCache::DropUnused(std::uint64_t frame) {
    // Guards the unsigned subtraction below, which would wrap to a huge number in the first frames
    // and drop every entry. At frame 360, entries last used in frame 59 go and those from frame 60
    // stay.
    if (frame < kKeepFrames) return;
    std::erase_if(meshes_, [frame](const auto& item) { return item.second->lastUsedFrame < frame - kKeepFrames; });
}

void GlMeshCache::Upload(const Mesh& mesh, GlMesh& entry) {
    ++uploads_;
    // Recorded before the checks, so a rejected mesh is not tried again until its revision
    // changes.
    entry.revision = mesh.revision();
    entry.drawable = false;
    if (mesh.indices.empty()) return;
    if (const std::string problem = mesh.Validate(); !problem.empty()) {
        Log::Error("OpenGL backend: mesh " + std::to_string(mesh.id()) + " is not drawn: " + problem);
        return;
    }
    staging_.clear();
    staging_.reserve(mesh.vertices.size() * 6);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const glm::vec3& p = mesh.vertices[i];
        const glm::vec3& n = mesh.normals[i];
        staging_.insert(staging_.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }

    namespace attr = shaders::attr;
    glBindVertexArray(entry.vertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(attr::kPosition);
    glVertexAttribPointer(attr::kPosition, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(attr::kNormal);
    glVertexAttribPointer(attr::kNormal, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // The vertex array remembers this binding, so it has to be made while that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // A mat4 attribute takes four locations, one for each column; GlMeshPass::Draw sets the
    // pointers.
    for (unsigned column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(attr::kModel + column);
        glVertexAttribDivisor(attr::kModel + column, 1);
    }
    glEnableVertexAttribArray(attr::kInstanceColor);
    glVertexAttribDivisor(attr::kInstanceColor, 1);
    glEnableVertexAttribArray(attr::kEmission);
    glVertexAttribDivisor(attr::kEmission, 1);
    glBindVertexArray(0);
    entry.indexCount = static_cast<GLsizei>(mesh.indices.size());
    entry.drawable = true;
}

}  // namespace engine::gl

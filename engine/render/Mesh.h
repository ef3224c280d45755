#pragma once
// Render data of the engine: meshes, primitive shapes, mesh and sprite renderers. This module holds
// what is drawn; the renderer backends (later, under engine/render/gl/ and a null backend) draw it.
// Does not: touch OpenGL or SDL, load textures, or sort and cull.
//
// Mesh: an indexed triangle list in its own space. Vertices and normals go in pairs; every three
// indices make a triangle, wound so that cross(b - a, c - a) points out of the front face (seen
// from the front in the engine's left-handed view, +x right, +y up, +z forward, that is clockwise).
// Whoever edits the arrays calls RecalculateBounds (or MarkChanged) afterwards, so the renderer
// knows to upload the mesh again.

#include "engine/render/Bounds.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Mesh {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;   ///< unit length, one per vertex
    std::vector<glm::vec2> uvs;       ///< empty, or one per vertex; (0, 0) is the picture's bottom left
    std::vector<std::uint32_t> indices;
    Bounds bounds;                    ///< local space; see RecalculateBounds

    /// Empties every array but keeps its storage, so a mesh rebuilt to the same size allocates nothing.
    void Clear();
    /// Bounds around every vertex (a zero box at the origin when there are none); marks the mesh changed.
    void RecalculateBounds();
    /// Bumps revision(): the renderer uploads a mesh again when its revision moved on.
    void MarkChanged() { ++revision_; }
    std::uint64_t revision() const { return revision_; }
    /// Unique for the process (a copy gets its own): a renderer's cache key that an address reused
    /// by a later mesh cannot fool.
    std::uint64_t id() const { return id_; }

    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;
    ~Mesh() = default;

    std::size_t triangleCount() const { return indices.size() / 3; }
    /// What makes the mesh unfit to draw (normals or uvs not one per vertex, an index past the last
    /// vertex, a count of indices that is not a multiple of 3), or an empty text when it is fine.
    std::string Validate() const;

private:
    static std::uint64_t NextId();

    std::uint64_t revision_ = 0;
    std::uint64_t id_;
};

}  // namespace engine

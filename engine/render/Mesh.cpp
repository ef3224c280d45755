/*
 * Manages a mesh's identity and change count alongside its arrays. Construction, by copy or move
 * too, takes a fresh id, while assignment keeps the target's id and raises its revision, so a
 * cache keyed by id sees changed content and not a new mesh. Direct edits of the arrays are not
 * noticed until RecalculateBounds or MarkChanged is called.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

// Relaxed order is enough: the ids only have to differ, and no other data is passed between
// threads through the counter.
std::uint64_t Mesh::NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Mesh::Mesh() : id_(NextId()) {}

Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices), normals(other.normals), uvs(other.uvs), indices(other.indices), bounds(other.bounds),
      revision_(other.revision_), id_(NextId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this != &other) {
        vertices = other.vertices;
        normals = other.normals;
        uvs = other.uvs;
        indices = other.indices;
        bounds = other.bounds;
        MarkChanged();
    }
    return *this;
}

// The source keeps its own id, so the two objects never share one.
Mesh::Mesh(Mesh&& other) noexcept
    : vertices(std::move(other.vertices)), normals(std::move(other.normals)), uvs(std::move(other.uvs)),
      indices(std::move(other.indices)), bounds(other.bounds), revision_(other.revision_), id_(NextId()) {}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this != &other) {
        vertices = std::move(other.vertices);
        normals = std::move(other.normals);
        uvs = std::move(other.uvs);
        indices = std::move(other.indices);
        bounds = other.bounds;
        // The target's own revision goes up; taking over the source's could repeat a number
        // already seen for this id.
        MarkChanged();
    }
    return *this;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    indices.clear();
    bounds = Bounds{};
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = Bounds{};
    } else {
        // Starting from a vertex, not zero, keeps the origin out of the box: x values 5 and 9 give
        // centre 7 and extent 2.
        glm::vec3 lo = vertices.front();
        glm::vec3 hi = vertices.front();
        for (const glm::vec3& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds = Bounds::FromMinMax(lo, hi);
    }
    MarkChanged();
}

// Reports the first problem found, in the order of the checks. An empty mesh passes.
std::string Mesh::Validate() const {
    if (normals.size() != vertices.size())
        return std::to_string(normals.size()) + " normals for " + std::to_string(vertices.size()) + " vertices";
    if (!uvs.empty() && uvs.size() != vertices.size())
        return std::to_string(uvs.size()) + " uvs for " + std::to_string(vertices.size()) + " vertices";
    if (indices.size() % 3 != 0) return std::to_string(indices.size()) + " indices is not a whole number of triangles";
    const auto past =
        std::find_if(indices.begin(), indices.end(), [&](std::uint32_t i) { return i >= vertices.size(); });
    if (past != indices.end())
        return "index " + std::to_string(*past) + " past the last of " + std::to_string(vertices.size()) + " vertices";
    return {};
}

}  // namespace engine

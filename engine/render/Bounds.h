#pragma once
// Bounds: an axis-aligned box, kept as its centre and extents (half its size along each axis).
// Meshes keep their local bounds; renderers turn them into world bounds for culling and for game
// code that sizes things from what is drawn.

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  ///< half the size along each axis, never negative

    /// The box from `min` to `max` (corners in either order).
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max);

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    /// Grows the box just enough to hold `point` (or the whole of `other`).
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    /// Inside or on the surface.
    bool Contains(const glm::vec3& point) const;
};

/// The axis-aligned box around the 8 corners of `local` transformed by `matrix` (a local-to-world
/// matrix: the world bounds of something whose local bounds are `local`).
Bounds TransformBounds(const Bounds& local, const glm::mat4& matrix);

}  // namespace engine

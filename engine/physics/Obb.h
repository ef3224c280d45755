#pragma once
// Obb: an oriented box in world space and the two queries the physics world asks of it: does it
// overlap another box, and where does a ray enter it.
// Does not: know about colliders, layers or transforms.

#include <glm/glm.hpp>

namespace engine {

struct Obb {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.0f};  ///< along the box's own axes, never negative
    glm::mat3 axes{1.0f};         ///< columns: the box's x, y and z axes (unit length)

    /// Half extents of the smallest world-axis-aligned box around this one.
    glm::vec3 AabbHalfExtents() const;
};

/// True when the boxes share at least one point (touching counts as overlapping).
bool Overlaps(const Obb& a, const Obb& b);

struct RayBoxHit {
    float distance = 0.0f;  ///< along the unit ray direction
    glm::vec3 normal{0.0f};  ///< world normal of the face the ray enters through
};

/// Where a ray from outside the box enters it. `direction` must have unit length. A ray that starts
/// inside the box does not hit it: there is no face to enter through.
bool RayEntersBox(const glm::vec3& origin, const glm::vec3& direction, const Obb& box, RayBoxHit& hit);

}  // namespace engine

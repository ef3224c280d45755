#pragma once
// The surface snap of the flat and rounded platforms: a point is lifted to the surface of a
// platform whose surface object is turned by `a` degrees about z (0 and 90 are level; other angles
// tilt the surface by 90 - a), and the runner's roll follows the tilt.

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace rr {

/// `platform` is the platform's root, `surface` its surface object; without a surface the point and
/// angles are left as they are.
void SlopeSnap(const engine::Transform& platform, const engine::Transform* surface, const glm::vec3& worldPosition,
               const glm::vec3& worldEuler, glm::vec3& position, glm::vec3& eulerAngle);

}  // namespace rr

/*
 * Lifts a point onto a surface tilted about the platform's z axis and gives the roll that matches
 * the tilt.
 */
#include "game/gameplay/map/SlopeSnap.h"

#include "engine/core/Transform.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace rr {

void SlopeSnap(const engine::Transform& platform, const engine::Transform* surface, const glm::vec3& worldPosition,
               const glm::vec3& worldEuler, glm::vec3& position, glm::vec3& eulerAngle) {
    if (!surface) {
        position = worldPosition;
        eulerAngle = worldEuler;
        return;
    }
    const glm::vec3 local = platform.InverseTransformPoint(worldPosition);
    const float a = surface->localEulerAngles().z;  // 0 to 360
    float h = 0.0f;
    // At 80 degrees a point at x = 2 gets height 0.35 or so, and the roll becomes 10. An angle of
    // 0 is skipped because the tangent of 90 degrees blows up.
    if (std::fabs(a) > 0.001f) h = local.x * std::tan(glm::radians(90.0f - a));
    position = platform.TransformPoint({local.x, h, local.z});
    eulerAngle = worldEuler;
    if (a > 0.0f) eulerAngle.z = 90.0f - a;
}

}  // namespace rr

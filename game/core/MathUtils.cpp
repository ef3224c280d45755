#include "game/core/MathUtils.h"

#include "game/core/OpUtils.h"

#include <glm/geometric.hpp>

namespace rr {

glm::vec3 MathUtils::GetRandomPointOnSphere(float r) {
    glm::vec3 direction;
    do {
        direction = OpUtils::GetRandomVector() - glm::vec3(0.5f);
    } while (direction == glm::vec3(0.0f));  // the cube's centre has no direction: draw again (odds 2^-72)
    return direction / glm::length(direction) * r;
}

}  // namespace rr

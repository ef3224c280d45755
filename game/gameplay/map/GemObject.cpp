#include "game/gameplay/map/GemObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <glm/geometric.hpp>

namespace rr {

void GemObject::Update() {
    if (glm::dot(rotateAxis, rotateAxis) <= 0.0f) return;  // no axis, nothing to turn about
    transform().Rotate(rotateAxis, rotateSpeed * engine::Time::deltaTime(), engine::Space::Self);
}

}  // namespace rr

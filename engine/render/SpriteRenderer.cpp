#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds SpriteRenderer::worldBounds() const {
    const Bounds local{glm::vec3(0.0f), glm::vec3(glm::abs(size) * 0.5f, 0.0f)};
    return TransformBounds(local, transform().localToWorldMatrix());
}

}  // namespace engine

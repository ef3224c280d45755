/*
 * Gives the quad's world box for culling and lists its fields for a visitor.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Fields.h"

#include "engine/core/Transform.h"

namespace engine {

Bounds SpriteRenderer::worldBounds() const {
    // abs keeps a negative size from giving negative extents; 2 by 1 gives 1 and 0.5.
    const Bounds local{glm::vec3(0.0f), glm::vec3(glm::abs(size) * 0.5f, 0.0f)};
    return TransformBounds(local, transform().localToWorldMatrix());
}

void SpriteRenderer::Fields(FieldVisitor& v) {
    v.Field("sprite", sprite);
    v.Field("size", size);
    v.Check(size.x >= 0.0f && size.y >= 0.0f, "size", "must not be negative");
    v.Color("color", color);
}

}  // namespace engine

/*
 * Measures a decoration tile by the world bounds of its ground mesh, reporting a zero centre and
 * size when no ground is set.
 */
#include "game/gameplay/map/MapDecorator.h"

#include "engine/core/Fields.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace rr {

void MapDecorator::Fields(engine::FieldVisitor& v) {
    v.Reference("groundMeshRenderer", groundMeshRenderer);
}

void MapDecorator::ResetProperties() { transform().setLocalPosition({0.0f, 0.0f, 0.0f}); }

glm::vec3 MapDecorator::GetCenter() const {
    if (!groundMeshRenderer) return {0.0f, 0.0f, 0.0f};
    // Taking the world centre back into tile space gives an offset that does not change when the
    // tile is moved along.
    return transform().InverseTransformPoint(groundMeshRenderer->worldBounds().center);
}

glm::vec3 MapDecorator::GetSize() const {
    if (!groundMeshRenderer) return {0.0f, 0.0f, 0.0f};
    return groundMeshRenderer->worldBounds().size();
}

}  // namespace rr

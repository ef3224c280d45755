#pragma once
// MapDecorator: a decoration tile measured by its ground mesh.

#include "engine/core/GameObject.h"
#include "game/gameplay/map/IMapDecorator.h"

namespace engine {
class MeshRenderer;
}

namespace rr {

class MapDecorator final : public IMapDecorator {
    RR_COMPONENT(MapDecorator)
public:
    engine::MeshRenderer* groundMeshRenderer = nullptr;

    /// Back to the origin of its parent.
    void ResetProperties() override;
    /// The centre of the ground mesh's world bounds, in the tile's own space (its origin without a ground).
    glm::vec3 GetCenter() const override;
    /// The size of the ground mesh's world bounds (zero without a ground).
    glm::vec3 GetSize() const override;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace rr

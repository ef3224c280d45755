#pragma once
// IMapDecorator: a decoration tile beside the track. The track generator lines tiles up end to end
// by the bounds of their ground.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/pool/IReusable.h"

#include <glm/vec3.hpp>

namespace rr {

class IMapDecorator : public engine::Component, public IReusable {
public:
    void ResetProperties() override = 0;
    /// The centre of the tile's ground, in the tile's own space.
    virtual glm::vec3 GetCenter() const = 0;
    /// The size of the tile's ground in the world.
    virtual glm::vec3 GetSize() const = 0;

protected:
    IMapDecorator() = default;
    IMapDecorator(const IMapDecorator&) = default;
};

}  // namespace rr

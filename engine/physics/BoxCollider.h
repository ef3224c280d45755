#pragma once
// BoxCollider: an oriented box in its object's space (centre and size, scaled and rotated by the
// transform), solid or a trigger. Enabled colliders of active objects take part in the trigger
// pass and in ray casts.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Rigidbody;

class BoxCollider final : public Component {
    RR_COMPONENT(BoxCollider)
public:
    glm::vec3 center{0.0f};  ///< local units
    glm::vec3 size{1.0f};    ///< local units, full extents
    bool isTrigger = false;

    /// The rigid body on this object or its nearest ancestor, if any.
    Rigidbody* attachedRigidbody() const;
    /// World-space box: centre, half extents along the box axes, and those axes.
    struct WorldBox {
        glm::vec3 center;
        glm::vec3 halfExtents;
        glm::mat3 axes;  // columns: the box's x, y and z axes (unit length)
    };
    WorldBox worldBox() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

#pragma once
// BoxCollider: an oriented box in its object's space (centre and size, scaled and rotated by the
// transform), solid or a trigger. Enabled colliders of active objects take part in the trigger
// pass and in ray casts: they join the engine's physics world in OnEnable and leave it in OnDisable.

#include "engine/core/Component.h"
#include "engine/physics/Obb.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class PhysicsWorld;
class Rigidbody;

class BoxCollider final : public Component {
    RR_COMPONENT(BoxCollider)
public:
    void Fields(FieldVisitor& v) override;
    glm::vec3 center{0.0f};  ///< local units
    glm::vec3 size{1.0f};    ///< local units, full extents
    bool isTrigger = false;

    /// The rigid body on this object or its nearest ancestor, if any.
    Rigidbody* attachedRigidbody() const;
    /// World-space box: centre, half extents along the box axes, and those axes (unit length).
    using WorldBox = Obb;
    WorldBox worldBox() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Where the physics world keeps this collider. A copy (Instantiate) starts unregistered.
    struct Registration {
        int slot = -1;            // index in the world's collider list, -1 when not registered
        std::uint64_t serial = 0;  // changes with every registration, so stale contacts are told apart
        Registration() = default;
        Registration(const Registration&) {}
        Registration& operator=(const Registration&) { return *this; }
    };
    Registration registration_;
};

}  // namespace engine

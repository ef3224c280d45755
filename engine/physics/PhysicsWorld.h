#pragma once
// PhysicsWorld: the engine's trigger pass and ray casts.
//
// Each physics step, every enabled collider that belongs to a rigid body (on its object or an
// ancestor) is tested against every other enabled collider of another body or of no body, as oriented boxes;
// a pair counts when at least one of the two is a trigger. For each pair the components of both
// objects hear OnTriggerEnter once when the overlap begins, OnTriggerStay every step while it lasts
// and OnTriggerExit when it ends. When the body sits on an ancestor of the collider's object, the
// body's object hears them too. A collider that is disabled, or whose object is deactivated or
// destroyed, ends its contacts silently: no exit is reported.
// Contacts are reported in a fixed order (by the ids of the two colliders), so runs repeat exactly.
// Listeners may disable, enable or destroy colliders: events still to come for a collider that has
// left the world in the meantime are dropped.
// Does not: move bodies, resolve collisions, simulate gravity or filter pairs by layer.

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class BoxCollider;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};   ///< world space
    glm::vec3 normal{0.0f};  ///< world space, unit length, facing the ray's origin
    float distance = 0.0f;   ///< world units from the origin
};

class PhysicsWorld {
public:
    /// Every layer but "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Colliders join when enabled on an active object and leave when they stop being so.
    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);
    /// Rigid bodies call this when they appear or go, so colliders look up their body again.
    void RigidbodiesChanged();

    /// One trigger pass; the engine calls it after the FixedUpdates of every physics step.
    void Step();

    /// The nearest collider on one of the layers of `layerMask` hit by the ray within maxDistance.
    /// Triggers count. A ray starting inside a box does not hit that box; a zero direction hits
    /// nothing. Equally near hits go to the collider made first.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = kDefaultRaycastLayers) const;

    std::size_t colliderCount() const;
    std::size_t contactCount() const;

private:
    struct Impl;
    Engine* engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

#pragma once
// PhysicsWorld: the engine's trigger pass and ray casts.
//
// Each physics step, every enabled collider that belongs to a rigid body (on its object or an
// ancestor) is tested against every other enabled collider of another body or of no body, as oriented boxes;
// a pair counts when at least one of the two is a trigger. For each pair the components of both
// objects hear OnTriggerEnter once when the overlap begins, OnTriggerStay every step while it lasts
// and OnTriggerExit when it ends. A collider that is disabled, or whose object is deactivated or
// destroyed, ends its contacts silently: no exit is reported.
// Contacts are reported in a fixed order (by the ids of the two colliders), so runs repeat exactly.
// Does not: move bodies, resolve collisions or simulate gravity.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class BoxCollider;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Colliders join when enabled on an active object and leave when they stop being so.
    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);

    /// One trigger pass; the engine calls it after the FixedUpdates of every physics step.
    void Step();

    /// The nearest collider on one of the layers of `layerMask` hit by the ray within maxDistance.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 std::uint32_t layerMask) const;

    std::size_t colliderCount() const;
    std::size_t contactCount() const;

private:
    struct Impl;
    Engine* engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

// TEMPORARY: replaced by the physics implementation.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
namespace engine {
struct PhysicsWorld::Impl {};
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine), impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::Register(BoxCollider&) {}
void PhysicsWorld::Unregister(BoxCollider&) {}
void PhysicsWorld::Step() {}
bool PhysicsWorld::Raycast(const glm::vec3&, const glm::vec3&, RaycastHit&, float, std::uint32_t) const { return false; }
std::size_t PhysicsWorld::colliderCount() const { return 0; }
std::size_t PhysicsWorld::contactCount() const { return 0; }
void BoxCollider::OnEnable() {}
void BoxCollider::OnDisable() {}
}

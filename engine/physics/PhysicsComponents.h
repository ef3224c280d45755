#pragma once
// The physics module's components for object templates: BoxCollider, Rigidbody (fields in their Fields).
// Each module registers its own components; RegisterEngineComponents (engine/EngineComponents.h)
// registers every module's at once.

namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine

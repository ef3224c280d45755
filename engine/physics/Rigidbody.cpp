#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// A body counts from its first activation (Awake) until it is destroyed, enabled or not.
void Rigidbody::Awake() { gameObject().engine().physics().RigidbodiesChanged(); }

void Rigidbody::OnDestroy() { gameObject().engine().physics().RigidbodiesChanged(); }

}  // namespace engine

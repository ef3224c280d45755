#include "engine/physics/Rigidbody.h"

#include "engine/core/Fields.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// A body counts from its first activation (Awake) until it is destroyed, enabled or not.
void Rigidbody::Awake() { gameObject().engine().physics().RigidbodiesChanged(); }

void Rigidbody::OnDestroy() { gameObject().engine().physics().RigidbodiesChanged(); }

void Rigidbody::Fields(FieldVisitor& v) {
    constexpr float kMax = std::numeric_limits<float>::max();
    v.Range("mass", mass, std::numeric_limits<float>::min(), kMax);
    v.Range("drag", drag, 0.0f, kMax);
    v.Range("angularDrag", angularDrag, 0.0f, kMax);
    v.Field("useGravity", useGravity);
    v.Field("isKinematic", isKinematic);
    v.Enum("interpolation", interpolation,
           {{"None", Interpolation::None}, {"Interpolate", Interpolation::Interpolate}, {"Extrapolate", Interpolation::Extrapolate}});
    v.Enum("collisionDetectionMode", collisionDetectionMode,
           {{"Discrete", CollisionDetection::Discrete}, {"Continuous", CollisionDetection::Continuous}});
}

}  // namespace engine

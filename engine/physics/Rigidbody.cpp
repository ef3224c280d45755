/*
 * Signals the physics world whenever a body appears or goes, and describes the body's settings to
 * a field visitor by name, with limits for the numbers.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Fields.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// A body counts from its first activation (Awake) until it is destroyed, enabled or not.
void Rigidbody::Awake() { gameObject().engine().physics().RigidbodiesChanged(); }

void Rigidbody::OnDestroy() { gameObject().engine().physics().RigidbodiesChanged(); }

void Rigidbody::Fields(FieldVisitor& v) {
    // The lower limit for mass is above zero, while both drags accept exactly 0.
    v.Range("mass", mass, 1e-6f, 1e6f);
    v.Range("drag", drag, 0.0f, 1e6f);
    v.Range("angularDrag", angularDrag, 0.0f, 1e6f);
    v.Field("useGravity", useGravity);
    v.Field("isKinematic", isKinematic);
    // An enumerator added to Interpolation needs a pair here, or the visitor has no name for it.
    v.Enum("interpolation", interpolation,
           {{"None", Interpolation::None}, {"Interpolate", Interpolation::Interpolate}, {"Extrapolate", Interpolation::Extrapolate}});
    v.Enum("collisionDetectionMode", collisionDetectionMode,
           {{"Discrete", CollisionDetection::Discrete}, {"Continuous", CollisionDetection::Continuous}});
}

}  // namespace engine

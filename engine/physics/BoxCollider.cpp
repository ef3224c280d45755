#include "engine/physics/BoxCollider.h"

#include "engine/core/Fields.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* BoxCollider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

BoxCollider::WorldBox BoxCollider::worldBox() const {
    // Scale by the lossy scale, rotate, translate: the transform's matrix without any shear that
    // rotated parents with uneven scale would add (a box stays a box).
    const Transform& t = transform();
    WorldBox box;
    box.center = t.TransformPoint(center);
    box.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
    box.axes = glm::mat3_cast(t.rotation());
    return box;
}

void BoxCollider::OnEnable() { gameObject().engine().physics().Register(*this); }

void BoxCollider::OnDisable() { gameObject().engine().physics().Unregister(*this); }

void BoxCollider::Fields(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("size", size);
    v.Check(size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f, "size", "must not be negative");
    v.Field("isTrigger", isTrigger);
}

}  // namespace engine

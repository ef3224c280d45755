#pragma once
// Rigidbody: marks an object as a body that the trigger pass tests against colliders. Bodies here
// are kinematic: game code moves them; nothing is simulated. The fields are kept for the game's
// set-up and are not read by the trigger pass. A body tells the physics world when it appears or
// goes, so that colliders look up their body again.

#include "engine/core/Component.h"

namespace engine {

enum class Interpolation { None, Interpolate, Extrapolate };
enum class CollisionDetection { Discrete, Continuous };

class Rigidbody final : public Component {
    RR_COMPONENT(Rigidbody)
public:
    void Fields(FieldVisitor& v) override;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    Interpolation interpolation = Interpolation::None;
    CollisionDetection collisionDetectionMode = CollisionDetection::Discrete;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine

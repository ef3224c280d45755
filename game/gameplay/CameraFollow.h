#pragma once
// CameraFollow: keeps the gameplay camera behind the runner, following only the axes freeAxises
// weighs in (sideways by default) and never leaving the box [minPos, maxPos]. Each physics step it
// covers the fraction (step length × smoothSpeed) of the way to where it wants to be.
// Does not: turn the camera (LookAtTarget does, when the scene wants it).

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}

namespace rr {

class CameraFollow final : public engine::Component {
    RR_COMPONENT(CameraFollow)
public:
    engine::Transform* target = nullptr;    ///< scene data: the runner
    float smoothSpeed = 0.7f;               ///< fraction per second of the remaining way
    glm::vec3 minPos{-1.5f, -1000.0f, -1000.0f};
    glm::vec3 maxPos{1.5f, 1000.0f, 1000.0f};
    glm::vec3 freeAxises{1.0f, 0.0f, 0.0f};  ///< per axis: 1 follows, 0 stays

    /// Own position minus the target's, taken when the camera wakes with a target (or at the first
    /// step that has one).
    const glm::vec3& offset() const { return _offset; }
    /// Follows `runner` from now on and lets go of it when it is destroyed (a revive makes a new
    /// runner). The offset taken from the first target is kept.
    void SetTarget(engine::Transform* runner);

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void TakeOffset();

    engine::Ref<engine::GameObject> _targetObject;  // set by SetTarget: tells when the target is gone
    bool _watchesTarget = false;
    glm::vec3 _offset{0.0f};
    bool _hasOffset = false;
};

}  // namespace rr

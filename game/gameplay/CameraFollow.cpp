/*
 * Eases the camera towards its target plus an offset measured once, at wake or when a target first
 * appears; the goal is clamped before the camera moves towards it.
 */
#include "game/gameplay/CameraFollow.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace rr {

void CameraFollow::Awake() {
    if (target) TakeOffset();
}

void CameraFollow::TakeOffset() {
    _offset = transform().position() - target->position();
    _hasOffset = true;
}

void CameraFollow::SetTarget(engine::Transform* runner) {
    target = runner;
    _targetObject = runner ? &runner->gameObject() : nullptr;
    _watchesTarget = runner != nullptr;
    if (target && !_hasOffset) TakeOffset();
}

void CameraFollow::FixedUpdate() {
    // The watched runner's object is gone, so the raw pointer is dropped before it is read.
    if (_watchesTarget && !_targetObject) {
        target = nullptr;
        _watchesTarget = false;
    }
    if (!target) return;
    // A target given after the camera woke: measure the offset now rather than jump onto it.
    if (!_hasOffset) TakeOffset();
    const glm::vec3 position = transform().position();
    const glm::vec3 d = target->position() + _offset - position;
    // An axis with 0 in freeAxises keeps its own position, though still clamped.
    const glm::vec3 wanted = glm::clamp(position + d * freeAxises, minPos, maxPos);
    // With a step of 0.02 and a smoothSpeed of 5, this covers a tenth of the way.
    transform().setPosition(glm::mix(position, wanted, engine::Time::deltaTime() * smoothSpeed));
}

void CameraFollow::Fields(engine::FieldVisitor& v) {
    v.Reference("target", target);
}

}  // namespace rr

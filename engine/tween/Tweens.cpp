/*
 * Each public call packs its end value into a TweenValue and hands it to the current engine's
 * TweenManager, which runs the tween from then on. Field tweens go straight to the local Start.
 * Transform tweens pass through StartTransform, and single-axis moves through StartAxis before it.
 * Nothing is animated here, and the calls need a current engine.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {
namespace {

using detail::TweenProperty;
using detail::TweenValue;

// The property is the only record of what the untyped `field` points at, so the two must agree: a
// Vec3 tag needs a glm::vec3, a transform tag a Transform. The raw address is stored, and the link
// watches only `owner`, so the field must live at least as long as the owner does.
Tween Start(TweenProperty property, void* field, const glm::vec4& to, const Object& owner, float duration, int axis = 0,
            bool beyond360 = false) {
    TweenValue value;
    value.property = property;
    value.field = field;
    value.axis = axis;
    value.beyond360 = beyond360;
    value.to = to;
    return Engine::current().tweens().Start(value, owner, duration);
}

Tween StartTransform(TweenProperty property, Transform& t, const glm::vec3& to, float duration, int axis = 0,
                     bool beyond360 = false) {
    // The game object, not the Transform, goes in as owner, so it becomes both the target that
    // Kill and Complete match and the link that ends the tween.
    return Start(property, &t, glm::vec4(to, 0.0f), t.gameObject(), duration, axis, beyond360);
}

// The end coordinate travels in `to.x` whichever axis is meant: MoveZ to 5 sends (5, 0, 0, 0) with
// axis 2.
Tween StartAxis(TweenProperty property, Transform& t, int axis, float to, float duration) {
    return StartTransform(property, t, glm::vec3(to, 0.0f, 0.0f), duration, axis);
}

}  // namespace

Tween To(const Object& owner, float& value, float to, float duration) {
    return Start(TweenProperty::Float, &value, glm::vec4(to, 0.0f, 0.0f, 0.0f), owner, duration);
}

Tween To(const Object& owner, glm::vec2& value, const glm::vec2& to, float duration) {
    return Start(TweenProperty::Vec2, &value, glm::vec4(to, 0.0f, 0.0f), owner, duration);
}

Tween To(const Object& owner, glm::vec3& value, const glm::vec3& to, float duration) {
    return Start(TweenProperty::Vec3, &value, glm::vec4(to, 0.0f), owner, duration);
}

Tween To(const Object& owner, glm::vec4& value, const glm::vec4& to, float duration) {
    return Start(TweenProperty::Vec4, &value, to, owner, duration);
}

Tween LocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return StartTransform(TweenProperty::LocalPosition, transform, to, duration);
}

Tween LocalMoveX(Transform& transform, float to, float duration) {
    return StartAxis(TweenProperty::LocalPositionAxis, transform, 0, to, duration);
}

Tween LocalMoveY(Transform& transform, float to, float duration) {
    return StartAxis(TweenProperty::LocalPositionAxis, transform, 1, to, duration);
}

Tween LocalMoveZ(Transform& transform, float to, float duration) {
    return StartAxis(TweenProperty::LocalPositionAxis, transform, 2, to, duration);
}

Tween Move(Transform& transform, const glm::vec3& to, float duration) {
    return StartTransform(TweenProperty::Position, transform, to, duration);
}

Tween MoveX(Transform& transform, float to, float duration) {
    return StartAxis(TweenProperty::PositionAxis, transform, 0, to, duration);
}

Tween MoveY(Transform& transform, float to, float duration) {
    return StartAxis(TweenProperty::PositionAxis, transform, 1, to, duration);
}

Tween MoveZ(Transform& transform, float to, float duration) {
    return StartAxis(TweenProperty::PositionAxis, transform, 2, to, duration);
}

Tween LocalRotate(Transform& transform, const glm::vec3& toEuler, float duration, RotateMode mode) {
    // The 0 only fills the axis parameter to reach the flag after it; a Euler tween turns all
    // three angles.
    return StartTransform(TweenProperty::LocalEuler, transform, toEuler, duration, 0, mode == RotateMode::Beyond360);
}

Tween Rotate(Transform& transform, const glm::vec3& toEuler, float duration, RotateMode mode) {
    return StartTransform(TweenProperty::Euler, transform, toEuler, duration, 0, mode == RotateMode::Beyond360);
}

Tween Scale(Transform& transform, const glm::vec3& to, float duration) {
    return StartTransform(TweenProperty::LocalScale, transform, to, duration);
}

Tween Scale(Transform& transform, float to, float duration) {
    // A factor of 2 becomes (2, 2, 2).
    return Scale(transform, glm::vec3(to), duration);
}

Sequence NewSequence() {
    return Engine::current().tweens().NewSequence();
}

int Kill(const Object& target, bool complete) {
    // Matching is by target: name the owner given to To, or the game object for transform tweens.
    return Engine::current().tweens().Kill(target, complete);
}

int Complete(const Object& target, bool withCallbacks) {
    return Engine::current().tweens().Complete(target, withCallbacks);
}

}  // namespace engine::tween

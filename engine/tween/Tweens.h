#pragma once
// Tweens: animate a value over a duration with an ease; sequences of tweens, pauses and callbacks;
// kill or complete every tween of a target. Include this header to start tweens.
//
// Tweens move in the engine's Tweens phase of every frame (after timed routines, before LateUpdate)
// by the frame's scaled time, or unscaled time with SetUnscaled: a time scale of 0 stops them. A
// tween started during a frame first moves in the next one. Tweens of an object's fields or of a
// transform are linked to that object: once it is destroyed the tween stops without callbacks.
// Transform tweens read their start value when they start moving (after their delay).
// Does not: loop, yoyo, play backwards, or run off the main thread.

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

namespace engine {

class Object;
class Transform;

/// How a rotation tween turns each Euler angle: the short way (at most 180 degrees), or the
/// literal difference from the start angles (which read in [0, 360)), so that 0 to 1080 is 3 turns.
enum class RotateMode { Shortest, Beyond360 };

namespace tween {

// A field of `owner` (a component or an object): the owner is the tween's target and its link.
Tween To(const Object& owner, float& value, float to, float duration);
Tween To(const Object& owner, glm::vec2& value, const glm::vec2& to, float duration);
Tween To(const Object& owner, glm::vec3& value, const glm::vec3& to, float duration);
/// Colours (r, g, b, a).
Tween To(const Object& owner, glm::vec4& value, const glm::vec4& to, float duration);

// Transforms: the target is the transform's game object. The single-axis moves write that one
// coordinate every step and leave the others to whoever else moves the object.
Tween LocalMove(Transform& transform, const glm::vec3& to, float duration);
Tween LocalMoveX(Transform& transform, float to, float duration);
Tween LocalMoveY(Transform& transform, float to, float duration);
Tween LocalMoveZ(Transform& transform, float to, float duration);
/// World position.
Tween Move(Transform& transform, const glm::vec3& to, float duration);
Tween MoveX(Transform& transform, float to, float duration);
Tween MoveY(Transform& transform, float to, float duration);
Tween MoveZ(Transform& transform, float to, float duration);
/// Local Euler angles in degrees.
Tween LocalRotate(Transform& transform, const glm::vec3& toEuler, float duration,
                  RotateMode mode = RotateMode::Shortest);
/// World Euler angles in degrees.
Tween Rotate(Transform& transform, const glm::vec3& toEuler, float duration, RotateMode mode = RotateMode::Shortest);
/// Local scale.
Tween Scale(Transform& transform, const glm::vec3& to, float duration);
Tween Scale(Transform& transform, float to, float duration);

Sequence NewSequence();

/// Kills every tween and sequence whose target is `target` (complete: each jumps to its end first,
/// callbacks included); returns how many. Tweens inside sequences belong to their sequence.
int Kill(const Object& target, bool complete = false);
/// Completes every tween and sequence whose target is `target`; returns how many.
int Complete(const Object& target, bool withCallbacks = true);

}  // namespace tween
}  // namespace engine

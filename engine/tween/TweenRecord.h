#pragma once
// The pooled records behind Tween handles: what a tween animates and where it stands. Only the
// TweenManager and the functions that start tweens use these.

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>

namespace engine::detail {

/// What a tween writes. Transform properties are written through the Transform's setters, so its
/// world pose stays in step; an axis property writes one coordinate and keeps the others as they are.
enum class TweenProperty : std::uint8_t {
    Float,
    Vec2,
    Vec3,
    Vec4,
    LocalPosition,
    Position,
    LocalPositionAxis,
    PositionAxis,
    LocalEuler,
    Euler,
    LocalScale,
    Sequence,  // no value: a timeline of children
};

/// The end of a value tween; `field` points at the float / vector, or at the Transform.
struct TweenValue {
    TweenProperty property = TweenProperty::Float;
    void* field = nullptr;
    int axis = 0;            // the axis properties: 0 x, 1 y, 2 z
    bool beyond360 = false;  // rotations: turn the literal difference instead of the short way
    glm::vec4 to{0.0f};
};

enum class TweenState : std::uint8_t { Free, Live, Done };

inline constexpr std::uint32_t kNoSlot = 0xffffffffu;

/// One entry of a sequence's timeline: a tween (slot) or a callback (slot == kNoSlot).
struct SequenceChild {
    double at = 0.0;
    std::uint32_t slot = kNoSlot;
    bool done = false;
    std::function<void()> callback;
};

struct TweenRecord {
    std::uint32_t generation = 1;
    TweenState state = TweenState::Free;
    bool stepped = false;  // has been driven at least once: a sequence no longer changes
    bool started = false;  // the delay is over: a value tween has read its start value
    bool nested = false;   // driven by a sequence, not by the manager
    bool unscaled = false;
    Ease ease = Ease::OutQuad;
    TweenValue value;
    glm::vec4 from{0.0f};
    double delay = 0.0;
    double duration = 0.0;  // a sequence: its timeline's length
    double elapsed = 0.0;   // seconds driven so far, delay included (top-level tweens)
    std::uint64_t createdFrame = 0;
    std::uint64_t target = 0;         // instance id of the target; 0: none
    std::shared_ptr<LifeToken> link;  // killed silently once this reads dead
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::uint32_t children = kNoSlot;  // a sequence's timeline, an index into the manager's lists

    bool isSequence() const { return value.property == TweenProperty::Sequence; }
    bool linkDead() const { return link && !link->alive; }
};

}  // namespace engine::detail

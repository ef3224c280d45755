#pragma once
// BouncingMove: sweeps a target back and forth along its own x axis between two local limits, at a
// constant speed, turning once it is past a limit (so it overshoots by at most one frame's step).
// Sits beside an IBouncingMovable (a moving platform) that supplies the target, speed and limits.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/gameplay/map/IMove.h"

namespace rr {

class BouncingMove final : public engine::Component, public IMove {
    RR_COMPONENT(BouncingMove)
public:
    bool Moving() const { return moving_; }

    /// Takes speed, limits and target from the IBouncingMovable on this object.
    void Setup() override;
    void StartMoving() override { moving_ = true; }
    void StopMoving() override { moving_ = false; }

    void Fields(engine::FieldVisitor& v) override { v.Internal("target", _target); }

    engine::Transform* _target = nullptr;
    float _speed = 0.0f;  ///< units per second; the sign is the current direction
    float _xMin = 0.0f;
    float _xMax = 0.0f;

protected:
    void Update() override;

private:
    bool moving_ = false;
};

}  // namespace rr

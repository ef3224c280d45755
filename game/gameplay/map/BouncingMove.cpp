/*
 * Steps a target sideways each frame once Setup has found its supplier and StartMoving was called.
 */
#include "game/gameplay/map/BouncingMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/gameplay/map/IBouncingMovable.h"

#include <cmath>

namespace rr {

void BouncingMove::Setup() {
    auto* movable = gameObject().GetComponent<IBouncingMovable>();
    if (!movable) {
        _target = nullptr;
        return;
    }
    _speed = movable->GetMovemementSpeed();
    movable->GetXLImits(_xMin, _xMax);
    _target = movable->GetMovingObject();
}

void BouncingMove::Update() {
    if (!moving_ || !_target) return;
    const float x = _target->localPosition().x;
    // Sets the sign by side instead of flipping it, so a target still outside keeps heading back:
    // past a limit of 2, speed 3 becomes -3 and stays -3.
    if (x < _xMin)
        _speed = std::fabs(_speed);
    else if (x > _xMax)
        _speed = -std::fabs(_speed);
    _target->Translate({_speed * engine::Time::deltaTime(), 0.0f, 0.0f}, engine::Space::Self);
}

}  // namespace rr

/*
 * Advances a clock from zero to totalTime in physics steps and turns it into a fraction of the
 * spline, from which the traveller gives a pose that the runner copies in part. Begin must run
 * first; calling it again restarts the ride.
 */
#include "game/player/PlayerMoveAlongSpline.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/spline/SplineTraveller.h"

#include <algorithm>

namespace rr {

void PlayerMoveAlongSpline::Begin() {
    _isBegan = true;
    eslapedTime = 0.0f;
    if (!splineController) return;
    splineController->relativePosition = 0.0f;
    splineController->Refresh();
}

void PlayerMoveAlongSpline::FixedUpdate() {
    // The strict comparison also turns away a totalTime of 0, so the division below never has a
    // zero divisor.
    if (!_isBegan || !(eslapedTime < totalTime)) return;
    // Clamped so that the ride ends at a fraction of exactly 1: with a total of 2.0, 1.99 + 0.02
    // becomes 2.0.
    eslapedTime = std::min(eslapedTime + engine::Time::deltaTime(), totalTime);
    if (!splineController) return;
    splineController->relativePosition = eslapedTime / totalTime;
    splineController->Refresh();
    const engine::Transform& marker = splineController->transform();
    engine::Transform& runner = transform();
    const glm::vec3 at = marker.position();
    const glm::vec3 angles = marker.eulerAngles();
    runner.setPosition({at.x, at.y, runner.position().z});
    runner.setEulerAngles({angles.x, runner.eulerAngles().y, angles.z});
}

void PlayerMoveAlongSpline::Fields(engine::FieldVisitor& v) {
    v.Reference("splineController", splineController);
    v.Range("totalTime", totalTime, 0.0f, 600.0f);
}

}  // namespace rr

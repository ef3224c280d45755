#pragma once
// The runner's components as object templates name them, with the fields each declares (its Fields):
//   PlayerEntity          no fields; puts the runner on the layer "Player"
//   PlayerSensor          no fields; gives the runner its rigid body and box collider if it has none
//                         (list those before the sensor in a template to write them out)
//   PlayerController, PlayerForce, PlayerDeath, PlayerWin, NoteCatcher: no fields
//   PlayerDance           no fields; gives the runner its AnimationPlayer if it has none (root motion
//                         off, advanced in physics steps, always animated)
//   PlayerMoveAlongSpline splineController (a SplineTraveller's object), totalTime (seconds, 0 to
//                         600)
// The set-up happens here, once, when a template is read; nothing repeats it at run time.

namespace engine {
class ComponentRegistry;
}

namespace rr {

void RegisterPlayerComponents(engine::ComponentRegistry& registry);

}  // namespace rr

/*
 * Registers the runner's component types with the registry, so that templates can name them. Three
 * of them carry a set-up callback that prepares the object they sit on: its layer, its physics
 * body or its animation player. The others are registered without one.
 */
#include "game/player/PlayerComponents.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/ComponentRegistry.h"
#include "game/gameplay/IParticleWrapper.h"  // completes the dance's particle pools
#include "game/player/NoteCatcher.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDance.h"
#include "game/player/PlayerDeath.h"
#include "game/player/PlayerEntity.h"
#include "game/player/PlayerForce.h"
#include "game/player/PlayerMoveAlongSpline.h"
#include "game/player/PlayerScoreSystem.h"
#include "game/player/PlayerSensor.h"
#include "game/player/PlayerWin.h"


namespace rr {
namespace {

// The dance plays the runner's clips in step with the physics that moves it.
void SetUpRunnerAnimation(engine::GameObject& runner) {
    // A player already on the object is left as it is, so settings written in a template win over
    // the ones below.
    if (runner.GetComponent<engine::AnimationPlayer>()) return;
    auto& animation = runner.AddComponent<engine::AnimationPlayer>();
    // Clips then pose the runner without shifting its object, which leaves its position to the
    // other components.
    animation.applyRootMotion = false;
    animation.updateInFixedStep = true;
    animation.alwaysAnimate = true;
}

}  // namespace

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
    registry.Register<PlayerEntity>([](PlayerEntity& e, engine::ComponentFields&) {
        PlayerEntity::SetUpRunnerLayer(e.gameObject());
    });
    // The callback works on the sensor's whole object, not on the sensor alone.
    registry.Register<PlayerSensor>([](PlayerSensor& s, engine::ComponentFields&) {
        PlayerSensor::SetUpRunnerBody(s.gameObject());
    });
    registry.Register<PlayerController>();
    // The dance brings its own AnimationPlayer, so a template need not list one.
    registry.Register<PlayerDance>([](PlayerDance& d, engine::ComponentFields&) { SetUpRunnerAnimation(d.gameObject()); });
    registry.Register<PlayerForce>();
    registry.Register<PlayerDeath>();
    registry.Register<PlayerWin>();
    registry.Register<PlayerMoveAlongSpline>();
    registry.Register<NoteCatcher>();
    registry.Register<PlayerScoreSystem>();
}

}  // namespace rr

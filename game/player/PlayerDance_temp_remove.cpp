// Temporary stand-ins so that the runner's templates and registrations link before the animation
// player and the dance land. Only what the linker asks for; remove this file when they arrive.

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/IParticleWrapper.h"
#include "game/player/PlayerDance.h"



namespace rr {

PlayerDance::PlayerDance(const PlayerDance& other)
    : Component(other),
      mapGeneratorTransform(other.mapGeneratorTransform),
      mainCamera(other.mainCamera),
      mapSetting(other.mapSetting),
      themeSetting(other.themeSetting),
      firstNoteIndex(other.firstNoteIndex) {}
void PlayerDance::Awake() { animationComponent = gameObject().GetComponent<engine::AnimationPlayer>(); }

}  // namespace rr

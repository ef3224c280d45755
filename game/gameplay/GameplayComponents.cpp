/*
 * Hands the component registry the type of each track and level component, one call per type, so
 * that object templates and the gameplay scene can name them; no component is made here.
 */
#include "game/gameplay/GameplayComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/LookAtTarget.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MusicSystem.h"
#include "game/gameplay/NoFogCamera.h"
#include "game/gameplay/ParticleWrapper.h"
#include "game/gameplay/PubSubManager.h"
#include "game/gameplay/map/BouncingMove.h"
#include "game/gameplay/map/DebugLabel.h"
#include "game/gameplay/map/FlatMapPlatform.h"
#include "game/gameplay/map/GemObject.h"
#include "game/gameplay/map/MapDecorator.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/gameplay/map/RoundedMapPlatform.h"
#include "game/gameplay/map/TwistedMapPlatform.h"
#include "game/gameplay/map/VFXPlatformShockwave.h"
#include "game/gameplay/pool/SimpleReusableObject.h"

namespace rr {

// Each component's template members are its declared Fields.
void RegisterGameplayComponents(engine::ComponentRegistry& registry) {
    registry.Register<FlatMapPlatform>();
    // Goes together with VFXPlatformShockwave below: the vfxTemplate field refers to an object
    // carrying one, so dropping either registration affects both.
    registry.Register<RoundedMapPlatform>();
    registry.Register<TwistedMapPlatform>();
    // Its debugTime field refers to a DebugLabel's object, which ties it to that registration too.
    registry.Register<MusicNote>();
    registry.Register<MapDecorator>();
    registry.Register<VFXPlatformShockwave>();
    registry.Register<GemObject>();
    registry.Register<DebugLabel>();
    registry.Register<BouncingMove>();
    registry.Register<SimpleReusableObject>();
    registry.Register<ParticleWrapper>();
    // The level's own parts, which the gameplay scene puts together.
    registry.Register<GameplayComposer>();
    // GameplayComposer holds references to this and MusicSystem and uses both unconditionally
    // while composing the level.
    registry.Register<MapGenerator>();
    registry.Register<MusicSystem>();
    registry.Register<PubSubManager>();
    // Optional to the composer, which gives it the runner as target only when its cameraFollow
    // reference is set.
    registry.Register<CameraFollow>();
    registry.Register<LookAtTarget>();
    registry.Register<NoFogCamera>();
}

}  // namespace rr

#include "game/gameplay/GameplayComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/gameplay/ParticleWrapper.h"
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
    registry.Register<RoundedMapPlatform>();
    registry.Register<TwistedMapPlatform>();
    registry.Register<MusicNote>();
    registry.Register<MapDecorator>();
    registry.Register<VFXPlatformShockwave>();
    registry.Register<GemObject>();
    registry.Register<DebugLabel>();
    registry.Register<BouncingMove>();
    registry.Register<SimpleReusableObject>();
    registry.Register<ParticleWrapper>();
}

}  // namespace rr

/*
 * Fills the caller's registry with component kinds, the engine's first and then the game's. Most
 * come through one function per area, each given the same registry; nothing is kept here.
 */
#include "game/scenes/GameComponents.h"

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "game/app/AppComponents.h"
#include "game/audio/LevelSounds.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/scenes/GameplaySceneBindings.h"
#include "game/scenes/SceneTheme.h"
#include "game/settings/SettingsService.h"
#include "game/settings/SettingsVolume.h"
#include "game/ui/character/CharacterShopComponents.h"
#include "game/ui/gameplay/GameplayScreenComponents.h"
#include "game/ui/gems/GemComponents.h"
#include "game/ui/home/HomeScreenComponents.h"
#include "game/ui/home/HomeStageComponents.h"
#include "game/ui/shared/SharedUiComponents.h"

namespace rr::scenes {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterGameplayComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterGameplayScreenComponents(registry);
    RegisterAppComponents(registry);
    // These five are registered by type, one by one, rather than through an area's function. A new
    // kind belonging to an area with its own function goes there; a kind without one needs its own
    // line here, with its header included above.
    registry.Register<GameplaySceneBindings>();
    registry.Register<SceneTheme>();
    registry.Register<LevelSounds>();
    registry.Register<SettingsService>();
    registry.Register<SettingsVolume>();
    RegisterSharedUiComponents(registry);
    RegisterGemComponents(registry);
    RegisterHomeStageComponents(registry);
    RegisterHomeScreenComponents(registry);
    RegisterCharacterShopComponents(registry);
}

}  // namespace rr::scenes

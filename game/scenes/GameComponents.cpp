#include "game/scenes/GameComponents.h"

#include "engine/EngineComponents.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/player/PlayerComponents.h"

namespace rr::scenes {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    RegisterGameplayComponents(registry);
    RegisterPlayerComponents(registry);
}

}  // namespace rr::scenes

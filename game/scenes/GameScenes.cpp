/*
 * Registers the loading, home and gameplay scenes with the engine it is given, building none of
 * them.
 */
#include "game/scenes/GameScenes.h"

#include "game/scenes/GameplayScene.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LoadingScene.h"

namespace rr::scenes {

void RegisterGameScenes(engine::Engine& engine) {
    RegisterLoadingScene(engine);
    RegisterHomeScene(engine);
    RegisterGameplayScene(engine);
}

}  // namespace rr::scenes

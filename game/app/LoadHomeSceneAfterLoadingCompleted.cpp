#include "game/app/LoadHomeSceneAfterLoadingCompleted.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/app/DependenciesAwaitor.h"
#include "game/app/SimpleSceneLoader.h"
#include "game/data/PlayerData.h"

namespace rr {

SceneName LoadHomeSceneAfterLoadingCompleted::FirstScene() {
    const PlayerData* data = SingletonMono<PlayerData>::Instance();
    const bool returning = data && data->playerRecord.numberOfSongCompleted >= 1;
    // A build without the home scene (the headless game) takes every player into the level.
    const bool hasHome = engine::Engine::current().scenes().IsRegistered(std::string(ToString(SceneName::Home)));
    return returning && hasHome ? SceneName::Home : SceneName::Gameplay;
}

void LoadHomeSceneAfterLoadingCompleted::Awake() {
    DependenciesAwaitor* awaitor = gameObject().GetComponent<DependenciesAwaitor>();
    if (!awaitor) {
        engine::Log::Error("LoadHomeSceneAfterLoadingCompleted on '" + gameObject().name() +
                           "' has no DependenciesAwaitor beside it: the loading would never leave.");
        return;
    }
    _completed = awaitor->OnAllDependenciesCompleted.AddListener([this] {
        OnLoadingCompleted.Invoke();
        const SceneName first = FirstScene();
        // Tools that run the loading scene on its own register no scene to go on to.
        if (!engine::Engine::current().scenes().IsRegistered(std::string(ToString(first)))) return;
        if (SimpleSceneLoader* loader = SimpleSceneLoader::Instance()) loader->LoadSceneAsync(first, false);
    });
}

}  // namespace rr

#include "game/app/LoadHomeSceneAfterLoadingCompleted.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/app/DependenciesAwaitor.h"
#include "game/app/SimpleSceneLoader.h"
#include "game/data/PlayerData.h"

namespace rr {

SceneName LoadHomeSceneAfterLoadingCompleted::FirstScene() {
    const PlayerData* data = SingletonMono<PlayerData>::Instance();
    return data && data->playerRecord.numberOfSongCompleted >= 1 ? SceneName::Home : SceneName::Gameplay;
}

void LoadHomeSceneAfterLoadingCompleted::Awake() {
    DependenciesAwaitor* awaitor = gameObject().GetComponent<DependenciesAwaitor>();
    if (!awaitor) {
        engine::Log::Error("LoadHomeSceneAfterLoadingCompleted on '" + gameObject().name() +
                           "' has no DependenciesAwaitor beside it: the loading would never leave.");
        return;
    }
    _completed = awaitor->OnAllDependenciesCompleted.AddListener([] {
        if (SimpleSceneLoader* loader = SimpleSceneLoader::Instance()) loader->LoadSceneAsync(FirstScene(), false);
    });
}

}  // namespace rr

#pragma once
// SimpleSceneLoader: switches to the home or the gameplay scene, asynchronously, optionally behind
// the loading cover (faded in before the switch, faded out once the new scene is loaded), and
// reports every change of the active scene to analytics as "scene_<name>" with "prev" and "now".
// It serves the whole run; it must exist before the first scene change to report it.
// A scene that is not in this build (a test may register only some) is refused before any cover
// goes up: the error goes to the log and the current scene carries on, usable.
// Does not: restart a level (the composer reloads the active scene itself).

#include "game/app/SceneName.h"
#include "game/core/OwnedConnection.h"
#include "game/core/SingletonMono.h"

namespace engine {
struct Scene;
}

namespace rr {

class SimpleSceneLoader final : public SingletonMono<SimpleSceneLoader> {
    RR_COMPONENT(SimpleSceneLoader)
public:
    void LoadSceneAsync(SceneName sceneName, bool showLoadingCover);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartLoad(SceneName sceneName, std::function<void()> onLoaded);
    void OnActiveSceneChanged(const engine::Scene& previous, const engine::Scene& now);

    OwnedConnection _sceneChanged;
};

}  // namespace rr

#pragma once
// LoadHomeSceneAfterLoadingCompleted: makes the first scene switch once the loading is done. It
// sits on the object of the loading scene's DependenciesAwaitor; when every loader has finished it
// opens the home scene, or, for a player who has never completed a song, the gameplay scene at
// once. No cover: the loading screen is still up. Just before it chooses, it raises
// OnLoadingCompleted, where the start-up applies its options to the freshly loaded data.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/app/SceneName.h"
#include "game/core/OwnedConnection.h"

namespace rr {

class LoadHomeSceneAfterLoadingCompleted final : public engine::Component {
    RR_COMPONENT(LoadHomeSceneAfterLoadingCompleted)
public:
    /// Home once the player record counts a completed song, else Gameplay.
    static SceneName FirstScene();

    /// Raised once every loader is done, before the first scene is chosen.
    engine::Event<> OnLoadingCompleted;

protected:
    void Awake() override;
    void OnDestroy() override { _completed.Disconnect(); }

private:
    OwnedConnection _completed;
};

}  // namespace rr

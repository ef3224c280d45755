#pragma once
// LoadHomeSceneAfterLoadingCompleted: makes the first scene switch once the loading is done. It
// sits on the object of the loading scene's DependenciesAwaitor; when every loader has finished it
// opens the home scene, or, for a player who has never completed a song, the gameplay scene at
// once. No cover: the loading screen is still up.

#include "engine/core/Component.h"
#include "game/app/SceneName.h"
#include "game/core/OwnedConnection.h"

namespace rr {

class LoadHomeSceneAfterLoadingCompleted final : public engine::Component {
    RR_COMPONENT(LoadHomeSceneAfterLoadingCompleted)
public:
    /// Home once the player record counts a completed song, else Gameplay.
    static SceneName FirstScene();

protected:
    void Awake() override;
    void OnDestroy() override { _completed.Disconnect(); }

private:
    OwnedConnection _completed;
};

}  // namespace rr

#pragma once
// GameplayReloader: rebuilds the gameplay object. It lives in the gameplay scene outside the
// gameplay object, so it survives what it destroys: revive asks it to destroy the gameplay object
// and, once that is gone, to create a fresh one from the template.
// Does not: keep anything of the old level (the scene storage does).

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/SingletonMono.h"

namespace engine {
class GameObject;
}

namespace rr {

class GameplayReloader final : public SingletonMono<GameplayReloader> {
    RR_COMPONENT(GameplayReloader)
public:
    /// The gameplay object template, supplied by the scene.
    engine::Ref<engine::GameObject> gameplayTemplate;
    /// The scene made the template for this reloader alone: it goes when the reloader goes
    /// (templates belong to no scene, so nothing else would destroy it).
    bool ownsTemplate = false;

    void ReloadGameplay(engine::GameObject& caller);
    /// Destroys `caller`, waits (a frame at a time) until it is gone, then instantiates the template.
    engine::Routine ReloadGameplayDelayed(engine::Ref<engine::GameObject> caller);

    /// The gameplay object made last, or null.
    engine::GameObject* current() const { return current_.get(); }
    /// Makes the first gameplay object of the scene.
    engine::GameObject& CreateGameplay();

protected:
    void OnDestroy() override;

private:
    engine::Ref<engine::GameObject> current_;
};

}  // namespace rr

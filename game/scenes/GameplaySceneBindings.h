#pragma once
// GameplaySceneBindings: the scene's own links between the gameplay object's buttons and screens
// and the composer's operations (the developer jump, the home button, the result screen shown).
// The revive offer binds its own buttons.
// They are bound listeners: the wiring's clean-up at destruction leaves them alone, and each copy
// of the gameplay template binds its own.

#include "engine/core/Component.h"

namespace engine {
class Button;
}

namespace rr {

class EndGamePresenter;
class GameplayComposer;
class RevivePresenter;

namespace scenes {

class GameplaySceneBindings final : public engine::Component {
    RR_COMPONENT(GameplaySceneBindings)
public:
    GameplayComposer* composer = nullptr;
    engine::Button* fastForwardButton = nullptr;
    engine::Button* goHomeButton = nullptr;
    EndGamePresenter* endGamePresenter = nullptr;
    RevivePresenter* revivePresenter = nullptr;  ///< the revive offer, for tools and tests to find

protected:
    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scenes
}  // namespace rr

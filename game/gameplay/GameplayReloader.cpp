/*
 * Swaps the gameplay object for a fresh copy in a coroutine, so that the old one is gone before
 * its replacement is instantiated; current_ then refers to the newest copy.
 */
#include "game/gameplay/GameplayReloader.h"

#include "engine/core/GameObject.h"

#include <stdexcept>

namespace rr {

void GameplayReloader::ReloadGameplay(engine::GameObject& caller) {
    StartCoroutine(ReloadGameplayDelayed(engine::Ref<engine::GameObject>(&caller)));
}

engine::Routine GameplayReloader::ReloadGameplayDelayed(engine::Ref<engine::GameObject> caller) {
    if (caller) engine::Destroy(*caller);
    // The lambda keeps its own Ref, which reads as null once the object is gone; a null caller
    // meets the condition from the start.
    engine::WaitUntil gone{[caller] { return !caller; }};
    co_await gone;
    CreateGameplay();
}

engine::GameObject& GameplayReloader::CreateGameplay() {
    if (!gameplayTemplate) throw std::runtime_error("the gameplay reloader has no gameplay template");
    engine::GameObject& copy = engine::Instantiate(*gameplayTemplate);
    current_ = &copy;
    return copy;
}

void GameplayReloader::OnDestroy() {
    if (ownsTemplate && gameplayTemplate) engine::Destroy(*gameplayTemplate);
    SingletonMono<GameplayReloader>::OnDestroy();
}

}  // namespace rr

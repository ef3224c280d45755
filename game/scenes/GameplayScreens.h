#pragma once
// The level's screens in the gameplay object template: the HUD (score, progress bar with its stars),
// the pause overlay, the revive offer, the reward wheel and the result screen under one canvas,
// with the presenters referring to their elements, and the developer note-index field. The layout
// (on the 1080 x 1920 reference canvas) and the presenters' references are the screen family
// "GameplayScreens" (see ScreenTemplates.h); this gives them the theme and names the parts the
// scene's bindings need.

#include <glm/glm.hpp>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace rr {

class GameUIPresenter;

namespace scenes {

struct GameplayScreens {
    GameUIPresenter* gameUIPresenter = nullptr;
    engine::Text* inputNoteIndex = nullptr;   ///< the developer field showing the start note
    engine::GameObject* fastForwardButton = nullptr;  ///< the developer jump button
    engine::GameObject* goHomeButton = nullptr;       ///< the HUD's home button
};

/// Builds the screens under `gameplay` (a template); `accent` colours the progress bar and the stars.
GameplayScreens BuildGameplayScreens(engine::GameObject& gameplay, glm::vec4 accent);

}  // namespace scenes
}  // namespace rr

/*
 * Connects the level's buttons and end screen to its composer when the object wakes. The visited
 * references let each copy of the template bind to its own composer.
 */
#include "game/scenes/GameplaySceneBindings.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"

namespace rr::scenes {

void GameplaySceneBindings::Fields(engine::FieldVisitor& v) {
    v.Reference("composer", composer);
    v.Reference("fastForwardButton", fastForwardButton);
    v.Reference("goHomeButton", goHomeButton);
    v.Reference("endGamePresenter", endGamePresenter);
    v.Reference("revivePresenter", revivePresenter);
}

void GameplaySceneBindings::Awake() {
    if (!composer) return;
    // The handlers capture this pointer, not the component, so the composer must live as long as
    // they can fire.
    GameplayComposer* c = composer;
    if (fastForwardButton) fastForwardButton->onClick.Bind([c] { c->FastFoward(); });
    if (goHomeButton) goHomeButton->onClick.Bind([c] { c->ActionBtnGoHome(); });
    if (endGamePresenter) endGamePresenter->OnShown.Bind([c] { c->OnEndGameScreenShown(); });
}

}  // namespace rr::scenes

#include "game/scenes/GameplaySceneBindings.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"

namespace rr::scenes {

void GameplaySceneBindings::RemapReferences(const engine::CloneMap& map) {
    composer = map.Find(composer);
    fastForwardButton = map.Find(fastForwardButton);
    goHomeButton = map.Find(goHomeButton);
    endGamePresenter = map.Find(endGamePresenter);
    revivePresenter = map.Find(revivePresenter);
    reviveButton = map.Find(reviveButton);
    giveUpButton = map.Find(giveUpButton);
}

void GameplaySceneBindings::Awake() {
    if (revivePresenter) {
        RevivePresenter* revive = revivePresenter;
        if (reviveButton) reviveButton->onClick.Bind([revive] { revive->Revive(); });
        if (giveUpButton) giveUpButton->onClick.Bind([revive] { revive->Cancel(); });
    }
    if (!composer) return;
    GameplayComposer* c = composer;
    if (fastForwardButton) fastForwardButton->onClick.Bind([c] { c->FastFoward(); });
    if (goHomeButton) goHomeButton->onClick.Bind([c] { c->ActionBtnGoHome(); });
    if (endGamePresenter) endGamePresenter->OnShown.Bind([c] { c->OnEndGameScreenShown(); });
}

}  // namespace rr::scenes

#include "game/ui/gameplay/EndGamePresenter.h"

#include "engine/core/Fields.h"

#include "engine/ui/Button.h"
#include "game/app/SimpleSceneLoader.h"

namespace rr {

void EndGamePresenter::OnEnable() { OnShown.Invoke(); }

void EndGamePresenter::Awake() {
    if (btnPlayAgain) _playAgain = btnPlayAgain->onClick.AddListener([this] { ActionBtnPlayAgain(); });
    if (btnMainMenu) _goHome = btnMainMenu->onClick.AddListener([this] { ActionBtnGoHome(); });
}

void EndGamePresenter::OnDestroy() {
    _playAgain.Disconnect();
    _goHome.Disconnect();
}

void EndGamePresenter::ActionBtnGoHome() {
    if (SimpleSceneLoader* loader = SimpleSceneLoader::Instance()) loader->LoadSceneAsync(SceneName::Home, true);
}

void EndGamePresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("btnPlayAgain", btnPlayAgain);
    v.Reference("btnMainMenu", btnMainMenu);
}

}  // namespace rr

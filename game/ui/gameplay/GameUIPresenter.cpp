#include "game/ui/gameplay/GameUIPresenter.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "game/core/SingletonMono.h"
#include "game/services/AdsSystem.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GachaPresenter.h"
#include "game/ui/gameplay/GameplayPresenter.h"
#include "game/ui/gameplay/PausePresenter.h"
#include "game/ui/gameplay/ProgressPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"

namespace rr {
namespace {

template <class T>
void SetShown(const engine::Ref<T>& presenter, bool shown) {
    if (presenter && presenter->gameObject().activeSelf() != shown) presenter->gameObject().SetActive(shown);
}

}  // namespace

void GameUIPresenter::PrepareUI() {
    SetShown(gameplayPresenter, true);
    SetShown(progressPresenter, true);
    if (revivePresenter) revivePresenter->Hide();
    if (pausePresenter) pausePresenter->HideIfNeeded();
    SetShown(gachaPresenter, false);
    SetShown(endGamePresenter, false);
    if (progressPresenter) progressPresenter->ResetUI();
}

void GameUIPresenter::OnPlayerDeath(PlayerDeath::Type /*deathType*/) {
    if (revivePresenter) revivePresenter->Show();
}

void GameUIPresenter::OnGameEnded() {
    // The won level's banner first, so the player sees the win before any ad or the wheel.
    engine::Ref<GameUIPresenter> self(this);
    if (endGamePresenter)
        endGamePresenter->ShowLevelComplete([self] {
            if (self) self->ShowInterstitialThenGacha();
        });
    else
        ShowInterstitialThenGacha();
}

void GameUIPresenter::ShowInterstitialThenGacha() {
    AdsSystem* ads = SingletonMono<AdsSystem>::Instance();
    if (!ads) {
        ShowGachaScreen();
        return;
    }
    // The ad may report back after the level's objects are gone (a slow network, a scene switch).
    engine::Ref<GameUIPresenter> self(this);
    ads->DoWatchInterstialAds([self](bool /*shown*/) {
        if (self) self->ShowGachaScreen();
    });
}

void GameUIPresenter::ShowGachaScreen() {
    // The running score goes with the HUD: the wheel and the result have titles of their own.
    SetShown(gameplayPresenter, false);
    SetShown(progressPresenter, false);
    SetShown(gachaPresenter, true);
    if (gachaPresenter) gachaPresenter->Show();
}

void GameUIPresenter::ShowEndGameScreen() {
    SetShown(gameplayPresenter, false);
    SetShown(progressPresenter, false);
    SetShown(gachaPresenter, false);
    SetShown(endGamePresenter, true);
}

void GameUIPresenter::OnPlayerRefuseToRevive() {
    if (revivePresenter) revivePresenter->Hide();
    ShowEndGameScreen();
}

void GameUIPresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("gameplayPresenter", gameplayPresenter);
    v.Reference("progressPresenter", progressPresenter);
    v.Reference("revivePresenter", revivePresenter);
    v.Reference("pausePresenter", pausePresenter);
    v.Reference("gachaPresenter", gachaPresenter);
    v.Reference("endGamePresenter", endGamePresenter);
}

}  // namespace rr
